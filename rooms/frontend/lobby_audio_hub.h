/*
 * Gathers the lobby's sound assets as handles that Visit exposes by name after the base hub's own.
 * The clock and the ambience code get the bank through AudioHub::lobby and read these fields
 * directly.
 */
#pragma once
// The lobby's sound bank: its ambience, the clock's sounds and the elevator's lobby side.
#include "kits/audio/audio_hub.h"

namespace zanthe {

class LobbyAudioHub : public SceneAudioHub {
  ENGINE_OBJECT(LobbyAudioHub, SceneAudioHub)

 public:
  engine::Handle<SALoop> lobbyAmbience;
  // Played at the low end of the pendulum's swing, with clockTock at the high end.
  engine::Handle<SAEffect> clockTick;
  engine::Handle<SAEffect> clockTock;
  engine::Handle<SAEffect> clockBell;
  engine::Handle<SAEffect> clockBellWindUp;
  // Played once per stroke at a pitch set by the hour, so one effect serves all twelve.
  engine::Handle<SAEffect> clockOneBell;
  engine::Handle<SAEffect> clockClose;
  engine::Handle<SALoop> basementElevatorEngineLoop;
  engine::Handle<SAEffect> basementElevatorButtonStart;
  engine::Handle<SAEffect> basementElevatorButtonStop;

  template <class V>
  void Visit(V& v) {
    SceneAudioHub::Visit(v);
    v("lobbyAmbience", lobbyAmbience);
    v("clockTick", clockTick);
    v("clockTock", clockTock);
    v("clockBell", clockBell);
    v("clockBellWindUp", clockBellWindUp);
    v("clockOneBell", clockOneBell);
    v("clockClose", clockClose);
    v("basementElevatorEngineLoop", basementElevatorEngineLoop);
    v("basementElevatorButtonStart", basementElevatorButtonStart);
    v("basementElevatorButtonStop", basementElevatorButtonStop);
  }
};

}  // namespace zanthe
