#pragma once
// Small room helpers: the starting-position marker and its setter, and the bounds of a room's
// 2D colliders as boxes for closest-point and ray tests.
#include <vector>

#include "engine/math/geometry.h"
#include "engine/physics2d/collider2d.h"
#include "framework/behaviour/master_behaviour.h"

namespace zanthe {

// Only marks a place.
class StartingPosition : public engine::Behaviour {
  ENGINE_OBJECT(StartingPosition, engine::Behaviour)
};

// Moves the player character's object to the marker when it wakes.
class StartingPositionSetter : public engine::Behaviour {
  ENGINE_OBJECT(StartingPositionSetter, engine::Behaviour)

 public:
  engine::Handle<StartingPosition> startingPosition;
  template <class V>
  void Visit(V& v) {
    v("startingPosition", startingPosition);
  }

 protected:
  void Awake() override;
};

class RoomCollidersController : public MasterBehaviour {
  ENGINE_OBJECT(RoomCollidersController, MasterBehaviour)

 public:
  std::vector<engine::Handle<engine::Collider2D>> colliders;
  template <class V>
  void Visit(V& v) {
    v("colliders", colliders);
  }

  // Copies every collider's world bounds, one unit deep.
  void LateSetup() override;
  // The closest point on any box (ties keep the earlier box); zero without boxes.
  engine::Vector3 GetClosestPosition(const engine::Vector3& position) const;
  // The nearest box hit along the ray.
  bool Raycast(const engine::Ray& ray, engine::Vector3& hitPoint) const;

 private:
  std::vector<engine::Bounds> _bounds;
};

}  // namespace zanthe
