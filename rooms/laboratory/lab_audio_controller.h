#pragma once
// The laboratory's sound around the music: the music thins during a level transition, and the
// lab's ambience plays loud on the table screen and softer elsewhere.
#include "core/audio_controllers/audio_controller.h"
#include <cmath>

#include "kits/audio/sa_source.h"

namespace zanthe {

class LabAudioHub;
class LevelData;

class LabAudioController : public AudioController {
  ENGINE_OBJECT(LabAudioController, AudioController)

 public:
  template <class V>
  void Visit(V& v) {
    AudioController::Visit(v);
  }

  void Setup() override;
  void Tick() override;

  // The ambience's volume factor for the main camera's x and the screen camera's first target.
  static float AmbienceVolume(float cameraX, float firstTargetX) { return std::abs(cameraX - firstTargetX) <= 5.0f ? 1.0f : 0.5f; }

 private:
  engine::Handle<LabAudioHub> _audioHub;
  engine::Handle<LevelData> _currentLevelData;
  SASourceHandle _ambienceLabSource;
};

}  // namespace zanthe
