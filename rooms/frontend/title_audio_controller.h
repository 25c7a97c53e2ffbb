#pragma once
// The title's sound: the outdoor ambience, and the music dulled and damped by curves over the
// fade toward the lobby.
#include "core/audio_controllers/audio_controller.h"
#include "engine/math/animation_curve.h"

namespace zanthe {

class TitleAudioController : public AudioController {
  ENGINE_OBJECT(TitleAudioController, AudioController)

 public:
  // Over the transition's alpha, 0 to 1.
  engine::AnimationCurve musicVolumeCurve = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
  engine::AnimationCurve audioReverbCurve = engine::AnimationCurve::Constant(0.0f, 1.0f, 0.0f);
  engine::AnimationCurve lowpassCutoffCurve = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);

  template <class V>
  void Visit(V& v) {
    v("musicVolumeCurve", musicVolumeCurve);
    v("audioReverbCurve", audioReverbCurve);
    v("lowpassCutoffCurve", lowpassCutoffCurve);
  }

  void Setup() override;
  void Tick() override;

 private:
  bool _isMusicEnabled = true;  // kept with the data; the music player has its own switch
  SASourceHandle _outdoorAmbienceLoopSource;
  engine::Handle<LevelData> _levelData;
};

}  // namespace zanthe
