/*
 * Turns a pointer click into onClick, but only while interactable is true.
 */
#include "engine/ui/button.h"

namespace engine {

void Button::OnPointerClick(const PointerEventData&) {
  if (interactable) onClick.Invoke();
}

}  // namespace engine
