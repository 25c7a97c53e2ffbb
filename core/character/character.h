#pragma once
// The player object of every gameplay scene: its movement controller (the rail walk) and the
// camera that turns towards points of interest. Rooms place the player through it. A touch
// handed over by a door or prop goes on to the movement controller.
#include "core/character/character_camera.h"
#include "core/level/level_loader_collider.h"
#include "core/rails/first_step_move_direction.h"
#include "core/rails/movement_controller.h"
#include "engine/base/text.h"
#include "engine/object/behaviour.h"

namespace zanthe {

class MovementControllerRail;

class Character : public engine::Behaviour, public ITouchHandOver {
  ENGINE_OBJECT(Character, engine::Behaviour)

 public:
  enum class State : int { ExploreWorld = 0, SolvePuzzle = 1 };

  engine::Handle<MovementController> movement;
  engine::Handle<CharacterCamera> characterCamera;

  template <class V>
  void Visit(V& v) {
    v("movement", movement);
    v("characterCamera", characterCamera);
  }

  // Places the character's object and the rail walk's record at the given pose.
  void SetRailMovementInfo(float time, const engine::Vector3& position, const engine::Quaternion& rotation);
  void SetFirstStepMovement(FirstStepMoveDirection direction);
  void LookAt(const engine::Vector3& position);
  // The state stays: only the camera's locked view ends.
  void StopLookAt();
  void LockToPosition(const engine::Vector3& position, const engine::Quaternion& lookRotation);
  bool IsLockedInPosition() const;
  void StartTouchFromElsewhere(STTouch* touch) override;

  State state() const { return _state; }
  MovementControllerRail* RailMovement() const;

 private:
  State _state = State::ExploreWorld;
};

ENGINE_ENUM_NAMES(Character::State, {Character::State::ExploreWorld, "ExploreWorld"},
                  {Character::State::SolvePuzzle, "SolvePuzzle"})

}  // namespace zanthe
