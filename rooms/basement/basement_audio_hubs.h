#pragma once
// The sound banks of the basement and the elevator. The elevator bank holds the shaft's engine,
// strain and crash sounds and the car's shaking; the doors' bells live in the general bank.
#include "kits/audio/audio_hub.h"

namespace zanthe {

class BasementAudioHub : public SceneAudioHub {
  ENGINE_OBJECT(BasementAudioHub, SceneAudioHub)
};

class BasementElevatorAudioHub : public SceneAudioHub {
  ENGINE_OBJECT(BasementElevatorAudioHub, SceneAudioHub)

 public:
  engine::Handle<SALoop> elevatorMoving;
  engine::Handle<SALoop> elevatorBoosting;
  engine::Handle<SALoop> elevatorPushingLimits;
  engine::Handle<SALoop> elevatorShaking;
  engine::Handle<SALoop> elevatorAmbienceLoop;
  engine::Handle<SAEffect> elevatorEngineStarting;
  engine::Handle<SAEffect> elevatorEngineStoping;
  engine::Handle<SAEffect> elevatorEngineStopingFromBoost;
  engine::Handle<SAEffect> elevatorCrashOnFloor;
  engine::Handle<SAEffect> elevatorHitObjectMidMovement;

  template <class V>
  void Visit(V& v) {
    SceneAudioHub::Visit(v);
    v("elevatorMoving", elevatorMoving);
    v("elevatorBoosting", elevatorBoosting);
    v("elevatorPushingLimits", elevatorPushingLimits);
    v("elevatorShaking", elevatorShaking);
    v("elevatorAmbienceLoop", elevatorAmbienceLoop);
    v("elevatorEngineStarting", elevatorEngineStarting);
    v("elevatorEngineStoping", elevatorEngineStoping);
    v("elevatorEngineStopingFromBoost", elevatorEngineStopingFromBoost);
    v("elevatorCrashOnFloor", elevatorCrashOnFloor);
    v("elevatorHitObjectMidMovement", elevatorHitObjectMidMovement);
  }
};

}  // namespace zanthe
