#pragma once
// Takes the touches that start on the big monster's screen before every other room listener,
// follows them to their end and hands them to the monster's parts; a flick that no part claimed
// swipes the kitchen camera back.
#include <array>
#include <vector>

#include "engine/math/geometry.h"
#include "kits/touch/simply_touch.h"
#include "kits/touch/touch_registration.h"
#include "rooms/kitchen/kitchen_big_monster_sub_component.h"

namespace zanthe {

class KitchenBigMonsterTouchController : public KitchenBigMonsterSubComponent {
 public:
  static constexpr int kMaxTouchPositions = 20;
  static constexpr int kPriority = STTouchPriority::GUI - 1;

  std::vector<STTouch*> touches;
  std::array<engine::Vector3, kMaxTouchPositions> touchPositions{};

  template <class V>
  void Visit(V&) {}

  void Setup() override;
  void Tick() override;
  void Unsetup() override;
  void OnTouch(SimplyTouch::TouchList& list);

  bool HasTouches() const { return !touches.empty(); }
  engine::Vector3 averagedTouchPosition() const { return _averagedTouchPosition; }
  float pressedWeight() const { return _pressedWeight; }

 private:
  void PassToCamera(const STTouch& touch) const;
  void UpdateTouchPositions();

  TouchRegistration _registration;
  engine::Plane _interactionPlane;
  engine::Vector3 _averagedTouchPosition;
  float _pressedWeight = 0.0f;
  bool _subComponentTookTouch = false;
};

}  // namespace zanthe
