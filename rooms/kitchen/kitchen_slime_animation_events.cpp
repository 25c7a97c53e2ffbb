/*
 * Forwards named animation events to the kitchen's audio controller, looked up once at Start;
 * events are dropped when there is no kitchen or its controller is of another type.
 */
#include "rooms/kitchen/kitchen_slime_animation_events.h"

#include "rooms/kitchen/kitchen_audio_controller.h"
#include "rooms/kitchen/kitchen_rooms.h"

namespace zanthe {

void KitchenSlimeAnimationEvents::Start() {
  const Kitchen* kitchen = Kitchen::Current();
  _audioController = kitchen != nullptr ? dynamic_cast<KitchenAudioController*>(kitchen->audioController.Get()) : nullptr;
}

void KitchenSlimeAnimationEvents::PlaySlimeAnimation(const std::string& e) {
  if (KitchenAudioController* controller = _audioController.Get()) controller->PlaySlimeAnimation(e);
}

}  // namespace zanthe
