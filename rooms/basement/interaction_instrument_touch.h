#pragma once
// A part that plays while a finger rests on it: its value rises over `timeLength` seconds of
// holding and falls back as fast once let go.
#include "rooms/basement/interaction_instrument.h"

namespace zanthe {

class InteractionInstrumentTouch : public InteractionInstrument {
  ENGINE_OBJECT(InteractionInstrumentTouch, InteractionInstrument)

 public:
  float timeLength = 1.0f;

  template <class V>
  void Visit(V& v) {
    InteractionInstrument::Visit(v);
    v("timeLength", timeLength);
  }

  void FrameLateUpdate() override;

  float _currentTime = 0.0f;  // 0..1
};

}  // namespace zanthe
