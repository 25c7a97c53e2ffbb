#pragma once
// The elevator's music: the basement's song fades in, muffled, as the car nears the bottom and as
// the bottom door opens, and during a level transition it hands over to the next level's music
// (or stops, back toward the lobby).
#include "core/audio_controllers/audio_controller.h"
#include "core/level/level_data.h"
#include "engine/math/animation_curve.h"
#include "kits/audio/sa_source.h"

namespace zanthe {

class BasementElevatorAudioHub;
class ElevatorShaft;

class BasementElevatorAudioController : public AudioController {
  ENGINE_OBJECT(BasementElevatorAudioController, AudioController)

 public:
  static constexpr float MUSIC_VOLUME = 0.3f;
  static constexpr float LOWPAS_FREQUENCY = 0.01f;

  engine::Handle<ElevatorShaft> shaft;
  engine::AnimationCurve basementMusicVolume;
  engine::AnimationCurve basementMusicLowpass;

  template <class V>
  void Visit(V& v) {
    AudioController::Visit(v);
    v("shaft", shaft);
    v("basementMusicVolume", basementMusicVolume);
    v("basementMusicLowpass", basementMusicLowpass);
  }

  // What the music gets in one frame.
  struct Mix {
    float volume = 0.0f;
    float lowpass = 0.0f;
    float highpass = 0.0f;
    bool stopMusic = false;  // heading back to the lobby
  };
  // From the normalised height, the bottom door's open amount, the transition's alpha, the
  // current level, the level a load heads for (none: no load prepared) and whether the scene is
  // already loading.
  Mix MixFor(float height, float doorOpen, float alpha, const LevelData* current, const LevelData* target,
             bool sceneLoading) const;

  void Setup() override;
  void Tick() override;

 private:
  engine::Handle<engine::Component> _basementElevatorDoor;
  engine::Handle<BasementElevatorAudioHub> _audioHub;
  SASourceHandle _elevatorAmbienceLoopSource;
  engine::Handle<LevelData> _currentLevelData;
  engine::Handle<LevelData> _loadingLevelData;
};

}  // namespace zanthe
