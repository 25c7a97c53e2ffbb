#pragma once
// The base of every room's audio controller: it shapes a room's ambience and music from the
// player's place and the level transition. It caches the music player, the level manager and
// the current room and level at setup, and offers the two shared operations room controllers
// call every frame: the window sounds and the music heard through a door.
#include "framework/behaviour/master_behaviour.h"
#include "kits/audio/sa_source.h"

namespace zanthe {

class LevelData;
class LevelManager;
class MovementControllerRail;
class MusicPlayer;
class OpenCloseInteractible;
class Room;
class SplineExtensionValueCurve;

class AudioController : public MasterBehaviour {
  ENGINE_OBJECT(AudioController, MasterBehaviour)

 public:
  template <class V>
  void Visit(V&) {}

  engine::Handle<MusicPlayer> musicPlayer;
  engine::Handle<LevelManager> levelManager;
  engine::Handle<Room> _baseCurrentRoom;
  engine::Handle<LevelData> _baseCurrentLevelData;
  SASourceHandle _baseDragSource;
  SASourceHandle _baseAmbienceSource;
  // The level a transition heads for, once the manager prepares a load; kept until the scene ends.
  engine::Handle<LevelData> _baseLoadingLevelData;

  void Setup() override;
  void Tick() override {}

  // Outdoor ambience while the window is open, a slide loop while it moves (backwards while
  // it opens) and one slam as it shuts. Returns the new slam state: set by the slam, cleared
  // as soon as the window opens again. No window: slamState unchanged.
  bool PlayWindowAudio(OpenCloseInteractible* window, bool slamState, const SplineExtensionValueCurve* ambienceCurve,
                       const MovementControllerRail* playerMovement);
  // The music of the room behind a door: louder and brighter as the door opens, panned and
  // shaped by the player's place on the rail, blended toward the next level during a
  // transition. door and musicVolumeValueCurve are required; without them nothing is sent.
  void MusicDoorLowPassFilter(OpenCloseInteractible* door, float playerSplineTime,
                              const SplineExtensionValueCurve* musicVolumeValueCurve,
                              const SplineExtensionValueCurve* musicPanValueCurve,
                              const SplineExtensionValueCurve* musicLowpassFreqValueCurve, bool panLeft);
};

}  // namespace zanthe
