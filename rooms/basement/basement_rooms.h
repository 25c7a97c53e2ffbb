#pragma once
// The basement and the elevator down to it as rooms. The elevator room holds the shaft, the
// lever and the car, and starts the shaft at the end the player came from.
#include "core/game/room.h"
#include "engine/base/text.h"
#include "rooms/basement/elevator_shaft.h"

namespace zanthe {

class Elevator;
class ElevatorControllBox;

class Basement : public Room {
  ENGINE_OBJECT(Basement, Room)
};

class BasementElevator : public Room {
  ENGINE_OBJECT(BasementElevator, Room)

 public:
  // The doors at the lobby end and the basement end of the shaft: any door of the door family
  // (an IRoomDoor), or none.
  engine::Handle<engine::Component> topElevatorDoor;
  engine::Handle<engine::Component> bottomElevatorDoor;
  engine::Handle<Elevator> elevator;
  engine::Handle<ElevatorControllBox> controllBox;
  engine::Handle<ElevatorShaft> shaft;
  ElevatorStatus startPos = ElevatorStatus::atTop;  // coming from neither the lobby nor the basement

  template <class V>
  void Visit(V& v) {
    Room::Visit(v);
    v("topElevatorDoor", topElevatorDoor);
    v("bottomElevatorDoor", bottomElevatorDoor);
    v("elevator", elevator);
    v("controllBox", controllBox);
    v("shaft", shaft);
    v("startPos", startPos);
  }

  void Setup() override;
};

// The scene's elevator room; none outside the elevator scene.
BasementElevator* CurrentElevatorRoom();
// The elevator lever's deflection (-1..1); 0 without a room or a lever.
float ElevatorLeverDeflection();

void RegisterBasementTypes();

}  // namespace zanthe
