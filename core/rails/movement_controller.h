#pragma once
// The base of the player's movement controllers. Its look and lock operations do nothing here;
// a touch handed over by a door or prop is ignored unless a controller takes it.
#include "core/level/level_loader_collider.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "framework/behaviour/master_behaviour.h"

namespace zanthe {

class STTouch;

class MovementController : public MasterBehaviour, public ITouchHandOver {
  ENGINE_OBJECT(MovementController, MasterBehaviour)

 public:
  virtual void LookAt(const engine::Vector3&) {}
  virtual void LockToPosition(const engine::Vector3&, const engine::Quaternion&) {}
  virtual bool IsLockedInPosition() const { return _lockedInPuzzle; }
  void StartTouchFromElsewhere(STTouch*) override {}

 protected:
  bool _lockedInPuzzle = false;
  engine::Vector3 _lockInPuzzlePosition;
  engine::Quaternion _lockInPuzzleLookRotation = engine::Quaternion::Identity();
  bool _lockCharacter = false;
};

}  // namespace zanthe
