/*
 * Keeps the sign's tunable values, which Visit exposes by name, apart from the swing state that
 * Setup and Tick maintain. The door is only read, through its handle.
 */
#pragma once
// A sign hanging on a door that swings like a pendulum when the door moves, kicked harder when
// the door opens or shuts.
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/object/transform.h"
#include "framework/behaviour/master_behaviour.h"
#include "rooms/frontend/door.h"

namespace zanthe {

class DoorSign : public MasterBehaviour {
  ENGINE_OBJECT(DoorSign, MasterBehaviour)

 public:
  engine::Handle<Door> doorRef;
  engine::Handle<engine::Transform> shadowRef;
  engine::Vector3 rotationAxis{0.0f, 0.0f, 1.0f};
  // Radians per second inside the sine: 10 gives a full swing about every 0.63 seconds.
  float pendulumSpeed = 10.0f;
  float directionMultiplier = 1.0f;
  // Rate at which the swing strength decays; higher values settle the sign sooner.
  float dampening = 1.0f;
  float maxVelocity = 4.0f;

  template <class V>
  void Visit(V& v) {
    v("doorRef", doorRef);
    v("shadowRef", shadowRef);
    v("rotationAxis", rotationAxis);
    v("pendulumSpeed", pendulumSpeed);
    v("directionMultiplier", directionMultiplier);
    v("dampening", dampening);
    v("maxVelocity", maxVelocity);
  }

  void Setup() override;
  void Tick() override;

  engine::Quaternion _initLocalRot = engine::Quaternion::Identity();
  engine::Quaternion _initShadowLocalRot = engine::Quaternion::Identity();
  // Time of the door's last reversal, where the sine wave starts from 0.
  float _timeOnDoorOpenDiff = 0.0f;
  // Swing strength, not the sign's own speed.
  float _vel = 0.0f;
  float _currentRotationAngle = 0.0f;
  float _prevDoorVelocity = 0.0f;
  bool _doorIsClosed = true;

 private:
  void Kick(float doorVelocity, bool closed);
};

}  // namespace zanthe
