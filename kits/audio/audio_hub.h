#pragma once
// Sound banks. SceneAudioHub is the bank of one room (its music and its link to the general
// bank); room banks derive from it and add their own slots. AudioHub is the general bank shared
// by all rooms, and its class-wide references give typed access to the current room's bank.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/base/log.h"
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

class SceneAudioHub;

// A class-wide reference to the current room's bank of one room's bank type (defined with its
// room). The game root points every such reference at the room's bank when it fills them; a
// read answers the bank when it is of this type, else null with one error line in that scene,
// so that a room asking for a bank its scene lacks is told so.
template <class T>
class RoomBankRef {
 public:
  explicit RoomBankRef(const char* name) : name_(name) {}

  T* Get() const {
    T* bank = dynamic_cast<T*>(bank_.Get());
    if (bank == nullptr && !reported_) {
      reported_ = true;
      engine::Debug::LogError(std::string(name_) + ": this scene has no " + T::StaticType().name() + " sound bank");
    }
    return bank;
  }
  T* operator->() const { return Get(); }
  // The room's bank of any type (null: none); the next missing read is reported again.
  void Set(SceneAudioHub* hub) {
    bank_ = hub;
    reported_ = false;
  }

 private:
  engine::Handle<SceneAudioHub> bank_;
  const char* name_;
  mutable bool reported_ = false;
};

class SceneAudioHub : public engine::DataAsset {
  ENGINE_OBJECT(SceneAudioHub, engine::DataAsset)

 public:
  engine::Handle<AudioHub> general;
  engine::Handle<engine::AudioClip> music;
  std::vector<engine::Handle<engine::AudioClip>> musicTracks;

  // The current room's bank when it is the top floor's.
  static inline RoomBankRef<TopFloorAudioHub> topFloorAudioHub{"SceneAudioHub.topFloorAudioHub"};

  template <class V>
  void Visit(V& v) {
    v("general", general);
    v("music", music);
    v("musicTracks", musicTracks);
  }

  // Called when the game root wakes, with the current room's bank (null: no room).
  static void SetAudioHub(SceneAudioHub* hub);
  static SceneAudioHub* current() { return current_.Get(); }

 private:
  static inline engine::Handle<SceneAudioHub> current_;
};

class AudioHub : public SceneAudioHub {
  ENGINE_OBJECT(AudioHub, SceneAudioHub)

 public:
  // Set by SetRefs from the current room's bank.
  static inline engine::Handle<AudioHub> generalHub;
  static inline RoomBankRef<LabAudioHub> lab{"AudioHub.lab"};
  static inline RoomBankRef<KitchenAudioHub> kitchen{"AudioHub.kitchen"};
  static inline RoomBankRef<KitchenCorridorAudioHub> kitchenCorridor{"AudioHub.kitchenCorridor"};
  static inline RoomBankRef<LabCorridorAudioHub> labCorridor{"AudioHub.labCorridor"};
  static inline RoomBankRef<BasementAudioHub> basementAudioHub{"AudioHub.basementAudioHub"};
  static inline RoomBankRef<BasementElevatorAudioHub> basementElevator{"AudioHub.basementElevator"};
  static inline RoomBankRef<LobbyAudioHub> lobby{"AudioHub.lobby"};
  static inline RoomBankRef<TitleAudioHub> title{"AudioHub.title"};
  static inline RoomBankRef<TopFloorCorridorAudioHub> topFloorCorridorAudioHub{"AudioHub.topFloorCorridorAudioHub"};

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

 private:
  static inline engine::Handle<SceneAudioHub> sceneHub_;
};

}  // namespace zanthe
