#pragma once
// The basement and the elevator down to it as rooms. The elevator room holds the shaft, the
// lever and the car, and starts the shaft at the end the player came from.
#include "core/game/room.h"
#include "engine/base/text.h"
#include "rooms/basement/elevator_shaft.h"

namespace zanthe {

class Elevator;
class ElevatorControllBox;
class BasementSongSequencer;
class BasementBackground;
class BasementCamera;
class BoneControlManager;
class BasementSpriteManager;
class IBasementHead;

// The music cave: every basement part reaches the others through it.
class Basement : public Room {
  ENGINE_OBJECT(Basement, Room)

 public:
  engine::Handle<engine::Component> basementMonster;  // the singing head (an IBasementHead), or none
  engine::Handle<BasementSongSequencer> songSequencer;
  engine::Handle<BoneControlManager> boneControlManager;
  engine::Handle<BasementBackground> backgroundManager;
  engine::Handle<BasementCamera> basementCamera;
  engine::Handle<engine::Component> touchMusicalParticles;
  engine::Handle<engine::Component> teethMusicalParticles;
  engine::Handle<engine::Component> brainMukusParticles;
  engine::Handle<BasementSpriteManager> spriteManager;

  template <class V>
  void Visit(V& v) {
    Room::Visit(v);
    v("basementMonster", basementMonster);
    v("songSequencer", songSequencer);
    v("boneControlManager", boneControlManager);
    v("backgroundManager", backgroundManager);
    v("basementCamera", basementCamera);
    v("touchMusicalParticles", touchMusicalParticles);
    v("teethMusicalParticles", teethMusicalParticles);
    v("brainMukusParticles", brainMukusParticles);
    v("spriteManager", spriteManager);
  }

  // The head tints back and the song winds down.
  void OnRoomLeave() override;
};

// The scene's basement and its parts; none outside the basement scene.
Basement* CurrentBasement();
IBasementHead* CurrentBasementHead();
BasementSongSequencer* CurrentSongSequencer();
BasementBackground* CurrentBasementBackground();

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
