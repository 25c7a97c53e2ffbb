/*
 * Ties one listener to one dispatcher, and undoes the old tie before making a new one.
 */
#include "kits/touch/touch_registration.h"

namespace zanthe {

bool TouchRegistration::Join(const SimplyTouch::OnTouchDelegate& listener, int priority) {
  SimplyTouch* st = SimplyTouch::Instance();
  // Runs first because Leave needs the old joined_ and listener_.
  if (st != joined_.Get() || !(listener == listener_)) Leave();
  if (st == nullptr) return false;
  st->AddTouchDelegate(listener, priority);
  joined_ = st;
  listener_ = listener;
  return true;
}

void TouchRegistration::Leave() {
  if (SimplyTouch* st = joined_.Get()) st->RemoveTouchDelegate(listener_);
  joined_.Reset();
  listener_ = {};
}

}  // namespace zanthe
