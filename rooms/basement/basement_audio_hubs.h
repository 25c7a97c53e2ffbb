#pragma once
// The sound banks of the basement and the elevator. The elevator bank holds the shaft's engine,
// strain and crash sounds and the car's shaking; the doors' bells live in the general bank.
#include "kits/audio/audio_hub.h"

namespace zanthe {

// The music cave's sounds: the head waking, its parts grabbed and let go, the top of the head,
// the eyes and nose snapping back, and the loops of the dragged mouth and the cave's creatures.
class BasementAudioHub : public SceneAudioHub {
  ENGINE_OBJECT(BasementAudioHub, SceneAudioHub)

 public:
  engine::Handle<SAEffect> wakeupGrunt;
  engine::Handle<SAEffect> wakeupScream;
  engine::Handle<SAEffect> bodyPartGeneralGrab;
  engine::Handle<SAEffect> bodyPartGeneralRelease;
  engine::Handle<SAEffect> openTopHead;
  engine::Handle<SAEffect> closeTopHead;
  engine::Handle<SAEffect> eyePopOut;
  engine::Handle<SAEffect> eyeSnapBack;
  engine::Handle<SAEffect> noseSnapBack;
  engine::Handle<SALoop> mouthDraggingLoop;
  engine::Handle<SALoop> caveSpriteVoiceFemale;
  engine::Handle<SALoop> caveSpriteVoiceMale;

  template <class V>
  void Visit(V& v) {
    SceneAudioHub::Visit(v);
    v("wakeupGrunt", wakeupGrunt);
    v("wakeupScream", wakeupScream);
    v("bodyPartGeneralGrab", bodyPartGeneralGrab);
    v("bodyPartGeneralRelease", bodyPartGeneralRelease);
    v("openTopHead", openTopHead);
    v("closeTopHead", closeTopHead);
    v("eyePopOut", eyePopOut);
    v("eyeSnapBack", eyeSnapBack);
    v("noseSnapBack", noseSnapBack);
    v("mouthDraggingLoop", mouthDraggingLoop);
    v("caveSpriteVoiceFemale", caveSpriteVoiceFemale);
    v("caveSpriteVoiceMale", caveSpriteVoiceMale);
  }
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
