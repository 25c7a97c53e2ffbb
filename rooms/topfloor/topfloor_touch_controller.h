#pragma once
// Hands the player's touches to every part of a puzzle object: new presses are taken while the
// object accepts touches, and every held finger is updated and ended even after it stopped.
#include <array>
#include <cstdint>
#include <vector>

#include "engine/math/geometry.h"
#include "kits/touch/touch_registration.h"
#include "rooms/topfloor/topfloor_magic_object_parts.h"

namespace zanthe {

class TopFloorMagicObjectTouchController : public TopFloorMagicObjectSubComponent<TopFloorMagicObject> {
 public:
  static constexpr int kPositionCount = 20;

  std::vector<STTouch*> touches;
  std::array<engine::Vector3, kPositionCount> touchPositions{};

  // Joins the dispatcher just below the interface; the plane goes through the object's
  // position at this moment, facing the world forward.
  void Setup() override;
  void Unsetup() override;
  // In a frame the dispatcher had no touches for, the average is the zero vector.
  void Tick() override;

  bool HasTouches() const { return !touches.empty(); }
  const engine::Vector3& averagedTouchPosition() const { return averagedTouchPosition_; }

  // The dispatcher's call through the object (listeners bind to engine objects), every frame
  // with touches.
  void OnTouch(SimplyTouch::TouchList& list);

 private:
  void TakeNewTouches(const SimplyTouch::TouchList& list);
  void RouteHeldTouches();
  void AverageTouches(const SimplyTouch::TouchList& list);

  engine::Vector3 averagedTouchPosition_;
  engine::Plane _interactionPlane;
  std::int64_t lastDispatchFrame_ = -1;
  TouchRegistration registration_;
};

}  // namespace zanthe
