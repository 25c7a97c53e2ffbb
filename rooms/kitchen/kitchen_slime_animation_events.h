#pragma once
// On an animated slime object: its clips' events reach the kitchen's audio controller.
#include <string>

#include "engine/object/behaviour.h"
#include "rooms/kitchen/kitchen_audio_controller.h"

namespace zanthe {

class KitchenSlimeAnimationEvents : public engine::Behaviour {
  ENGINE_OBJECT(KitchenSlimeAnimationEvents, engine::Behaviour)

 public:
  void Start() override;
  void PlaySlimeAnimation(const std::string& e);
  KitchenAudioController* audioController() const { return _audioController.Get(); }

  static void DeclareMethods(engine::MethodTable<KitchenSlimeAnimationEvents>& t) {
    t.Add("PlaySlimeAnimation", &KitchenSlimeAnimationEvents::PlaySlimeAnimation);
  }

 private:
  engine::Handle<KitchenAudioController> _audioController;
};

}  // namespace zanthe
