/*
 * Sends clicks and code changes through Set, which updates the graphic before raising the event.
 */
#include "engine/ui/toggle.h"

namespace engine {

void Toggle::SetIsOn(bool on) { Set(on, true); }
void Toggle::SetIsOnWithoutNotify(bool on) { Set(on, false); }

void Toggle::Set(bool on, bool notify) {
  const bool changed = on != isOn_;
  isOn_ = on;
  ShowState();
  if (changed && notify) onValueChanged.Invoke(on);
}

void Toggle::ShowState() const {
  if (Graphic* g = graphic.Get()) g->SetEnabled(isOn_);
}

// Visit can write isOn_ directly, so the graphic is matched to it here.
void Toggle::OnEnable() { ShowState(); }

void Toggle::OnPointerClick(const PointerEventData&) {
  if (interactable) SetIsOn(!isOn_);
}

}  // namespace engine
