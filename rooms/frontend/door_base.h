#pragma once
// What every door of the house adds to the open/close touch behaviour: its kind, the level
// loader of the level behind it and the first step the player takes after coming through it.
#include "core/game/room.h"
#include "core/level/level_loader_collider.h"
#include "core/rails/first_step_move_direction.h"
#include "kits/interactibles/open_close_interactible.h"

namespace zanthe {

class DoorBase : public OpenCloseInteractible, public IRoomDoor, public IRequiredDoor {
  ENGINE_OBJECT(DoorBase, OpenCloseInteractible)

 public:
  enum class DoorType : int { LEVELDOOR = 0, FRIDGEDOOR = 1, ENTRANCEDOOR = 2 };

  engine::Handle<LevelLoaderCollider> connectedLevelLoader;
  DoorType doorType = DoorType::LEVELDOOR;
  FirstStepMoveDirection firstStepMoveDirection = FirstStepMoveDirection::None;

  template <class V>
  void Visit(V& v) {
    OpenCloseInteractible::Visit(v);
    v("connectedLevelLoader", connectedLevelLoader);
    v("doorType", doorType);
    v("firstStepMoveDirection", firstStepMoveDirection);
  }

  // The opening curve at the smoothed amount is above 0.
  bool IsOpen() const override;
  virtual bool IsClosed() const;
  // Lets go of the finger and sets the wish; the timed motion then moves the door.
  void Open() override;
  virtual void Close();

  LevelLoaderCollider* ConnectedLevelLoader() const override { return connectedLevelLoader.Get(); }
  FirstStepMoveDirection GetFirstStepMoveDirection() const override { return firstStepMoveDirection; }

 protected:
  void SetWish(bool open);
};

ENGINE_ENUM_NAMES(DoorBase::DoorType, {DoorBase::DoorType::LEVELDOOR, "LEVELDOOR"},
                  {DoorBase::DoorType::FRIDGEDOOR, "FRIDGEDOOR"}, {DoorBase::DoorType::ENTRANCEDOOR, "ENTRANCEDOOR"})

}  // namespace zanthe
