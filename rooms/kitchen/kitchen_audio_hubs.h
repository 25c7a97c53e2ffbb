#pragma once
// The sound banks of the kitchen and the kitchen corridor. Only their identity is here yet, so that
// the rooms' code finds its bank through the audio front's typed references; their sound slots come
// with the rooms.
#include "kits/audio/audio_hub.h"
#include "rooms/frontend/kitchen_corridor_sounds.h"

namespace zanthe {

class KitchenAudioHub : public SceneAudioHub {
  ENGINE_OBJECT(KitchenAudioHub, SceneAudioHub)
};

// The fridge door's sounds and the hanging utensils' clatter.
class KitchenCorridorAudioHub : public SceneAudioHub, public KitchenCorridorSounds {
  ENGINE_OBJECT(KitchenCorridorAudioHub, SceneAudioHub)

 public:
  engine::Handle<SAEffect> fridgeOpen;
  engine::Handle<SAEffect> fridgeClose;
  engine::Handle<SAEffect> cuttleryEffect;

  template <class V>
  void Visit(V& v) {
    SceneAudioHub::Visit(v);
    v("fridgeOpen", fridgeOpen);
    v("fridgeClose", fridgeClose);
    v("cuttleryEffect", cuttleryEffect);
  }

  SAEffect* FridgeOpen() const override { return fridgeOpen.Get(); }
  SAEffect* FridgeClose() const override { return fridgeClose.Get(); }
  SAEffect* CuttleryEffect() const override { return cuttleryEffect.Get(); }
};

}  // namespace zanthe
