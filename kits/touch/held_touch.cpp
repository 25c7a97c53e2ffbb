/*
 * Pairs a record with its generation number and dispatcher; Get checks the dispatcher first,
 * because the generation can only be read while the record still exists.
 */
#include "kits/touch/held_touch.h"

namespace zanthe {

void HeldTouch::Hold(STTouch* touch) {
  touch_ = touch;
  generation_ = touch != nullptr ? touch->Generation : 0;
  SimplyTouch* source = touch != nullptr ? SimplyTouch::Instance() : nullptr;
  source_ = source;
  hadSource_ = source != nullptr;
}

STTouch* HeldTouch::Get() const {
  if (touch_ == nullptr) return nullptr;
  if (hadSource_ && !source_) return nullptr;  // freed with its dispatcher: not even readable
  return touch_->Generation == generation_ ? touch_ : nullptr;
}

}  // namespace zanthe
