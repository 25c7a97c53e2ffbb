#pragma once
// Sound banks. SceneAudioHub is the bank of one room (its music and its link to the general
// bank); room banks derive from it and add their own slots. AudioHub is the general bank shared
// by all rooms, and its class-wide references give typed access to the current room's bank.
#include <functional>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/scene/data_asset.h"
#include "kits/audio/sa_effect.h"
#include "kits/audio/sa_loop.h"

namespace zanthe {

class AudioHub;
// Room bank types, defined with their rooms.
class TopFloorAudioHub;
class LabAudioHub;
class KitchenAudioHub;
class KitchenCorridorAudioHub;
class LabCorridorAudioHub;
class BasementAudioHub;
class BasementElevatorAudioHub;
class LobbyAudioHub;
class TitleAudioHub;
class TopFloorCorridorAudioHub;

class SceneAudioHub : public engine::DataAsset {
  ENGINE_OBJECT(SceneAudioHub, engine::DataAsset)

 public:
  engine::Handle<AudioHub> general;
  engine::Handle<engine::AudioClip> music;
  std::vector<engine::Handle<engine::AudioClip>> musicTracks;

  // The current room's bank when it is the top floor's, else empty.
  static inline engine::Handle<TopFloorAudioHub> topFloorAudioHub;

  template <class V>
  void Visit(V& v) {
    v("general", general);
    v("music", music);
    v("musicTracks", musicTracks);
  }

  // Called when the game root wakes, with the current room's bank (null: no room).
  static void SetAudioHub(SceneAudioHub* hub);
  static SceneAudioHub* current() { return current_.Get(); }

  // A typed reference filled by SetAudioHub: the bank when it is a T, else empty. Room code
  // binds its bank types once at registration; binding the same reference again is ignored.
  template <class T>
  static void BindBankRef(engine::Handle<T>& ref) {
    AddBinder(sceneBinders_, &ref, MakeBinder(ref));
  }

 protected:
  using Binder = std::function<void(SceneAudioHub*)>;
  struct BinderEntry {
    const void* ref;
    Binder bind;
  };
  template <class T>
  static Binder MakeBinder(engine::Handle<T>& ref) {
    return [&ref](SceneAudioHub* hub) { ref = dynamic_cast<T*>(hub); };
  }
  static void AddBinder(std::vector<BinderEntry>& list, const void* ref, Binder bind);
  static void RunBinders(const std::vector<BinderEntry>& list, SceneAudioHub* hub);

 private:
  static inline engine::Handle<SceneAudioHub> current_;
  static inline std::vector<BinderEntry> sceneBinders_;
};

class AudioHub : public SceneAudioHub {
  ENGINE_OBJECT(AudioHub, SceneAudioHub)

 public:
  // Set by SetRefs from the current room's bank.
  static inline engine::Handle<AudioHub> generalHub;
  static inline engine::Handle<LabAudioHub> lab;
  static inline engine::Handle<KitchenAudioHub> kitchen;
  static inline engine::Handle<KitchenCorridorAudioHub> kitchenCorridor;
  static inline engine::Handle<LabCorridorAudioHub> labCorridor;
  static inline engine::Handle<BasementAudioHub> basementAudioHub;
  static inline engine::Handle<BasementElevatorAudioHub> basementElevator;
  static inline engine::Handle<LobbyAudioHub> lobby;
  static inline engine::Handle<TitleAudioHub> title;
  static inline engine::Handle<TopFloorCorridorAudioHub> topFloorCorridorAudioHub;

  engine::Handle<SALoop> windowAmbienceLoop;
  engine::Handle<SALoop> lampAmbience;
  engine::Handle<SAEffect> floorSqueakGroup;
  engine::Handle<SAEffect> stairsCreakingGroup;
  engine::Handle<SAEffect> doorOpenInit;
  engine::Handle<SAEffect> doorClose;
  engine::Handle<SAEffect> pipeDoIt;
  engine::Handle<SAEffect> windowSlideEnd;
  engine::Handle<SALoop> windowSlideTovvi;
  engine::Handle<SAEffect> lampTap;
  engine::Handle<SAEffect> wallEyes;
  engine::Handle<SALoop> lurkerRun;
  engine::Handle<SAEffect> lurkerSpiderHide;
  engine::Handle<SAEffect> elevatorDoorBell;
  engine::Handle<SAEffect> elevatorDoorOpen;
  engine::Handle<SAEffect> elevatorDoorClose;
  engine::Handle<SAEffect> elevatorDoorBellInElevator;
  engine::Handle<SAEffect> elevatorDoorOpenInElevator;
  engine::Handle<SAEffect> elevatorDoorCloseInElevator;
  engine::Handle<engine::AudioClip> doorSqueakOpenClip;
  engine::Handle<engine::AudioClip> doorSqueakCloseClip;

  template <class V>
  void Visit(V& v) {
    SceneAudioHub::Visit(v);
    v("windowAmbienceLoop", windowAmbienceLoop);
    v("lampAmbience", lampAmbience);
    v("floorSqueakGroup", floorSqueakGroup);
    v("stairsCreakingGroup", stairsCreakingGroup);
    v("doorOpenInit", doorOpenInit);
    v("doorClose", doorClose);
    v("pipeDoIt", pipeDoIt);
    v("windowSlideEnd", windowSlideEnd);
    v("windowSlideTovvi", windowSlideTovvi);
    v("lampTap", lampTap);
    v("wallEyes", wallEyes);
    v("lurkerRun", lurkerRun);
    v("lurkerSpiderHide", lurkerSpiderHide);
    v("elevatorDoorBell", elevatorDoorBell);
    v("elevatorDoorOpen", elevatorDoorOpen);
    v("elevatorDoorClose", elevatorDoorClose);
    v("elevatorDoorBellInElevator", elevatorDoorBellInElevator);
    v("elevatorDoorOpenInElevator", elevatorDoorOpenInElevator);
    v("elevatorDoorCloseInElevator", elevatorDoorCloseInElevator);
    v("doorSqueakOpenClip", doorSqueakOpenClip);
    v("doorSqueakCloseClip", doorSqueakCloseClip);
  }

  // Called in the game root's setup with the current room's bank: generalHub = its general
  // bank, each typed reference = the bank when it is of that type. Null leaves all empty.
  static void SetRefs(SceneAudioHub* hub);
  static SceneAudioHub* sceneHub() { return sceneHub_.Get(); }

  // A typed room-bank reference filled by SetRefs (see SceneAudioHub::BindBankRef).
  template <class T>
  static void BindRoomBankRef(engine::Handle<T>& ref) {
    AddBinder(refBinders_, &ref, MakeBinder(ref));
  }

 private:
  static inline engine::Handle<SceneAudioHub> sceneHub_;
  static inline std::vector<BinderEntry> refBinders_;
};

}  // namespace zanthe
