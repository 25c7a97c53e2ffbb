#pragma once
// The kitchen's audio controller: brightens the music away while the screen fades for a level
// change, keeps the big monster's body noise alive while the camera is level with its screen,
// and plays its burp with a camera shake.
#include <string>

#include "core/audio_controllers/audio_controller.h"
#include "core/camera/camera_target_controller.h"
#include "kits/audio/sa_source.h"

namespace zanthe {

class KitchenAudioHub;

class KitchenAudioController : public AudioController {
  ENGINE_OBJECT(KitchenAudioController, AudioController)

 public:
  static constexpr float TRANSITION_HIGHPASS = 0.1f;
  static constexpr float SCREEN_LEVEL_TOLERANCE = 5.0f;

  template <class V>
  void Visit(V&) {}

  void Setup() override;
  void Tick() override;
  void PlayMonsterBodyNoiseSoundLoop();
  // Called by the big monster's burp animation event.
  void PlayBlurp();
  // An animation-event receiver of the node faces; nothing to do.
  void PlaySlimeAnimation(const std::string&) {}

 private:
  engine::Handle<CameraTargetController> _cameraController;
  SASourceHandle _monsterBodyNoiseSource;
};

}  // namespace zanthe
