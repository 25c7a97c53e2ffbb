#pragma once
// A listener's place in the dispatcher's list. It remembers the dispatcher it joined, so that
// leaving reaches that one even while it is disabled and no longer the instance; otherwise a
// listener that left while the dispatcher was off would stay listed and be called again once it
// is back on.
#include "engine/base/object.h"
#include "kits/touch/simply_touch.h"

namespace zanthe {

class TouchRegistration {
 public:
  TouchRegistration() = default;
  TouchRegistration(const TouchRegistration&) = delete;
  TouchRegistration& operator=(const TouchRegistration&) = delete;
  ~TouchRegistration() { Leave(); }

  // Joins the current dispatcher at `priority`, leaving any other one first. Without a
  // dispatcher nothing is joined; false then.
  bool Join(const SimplyTouch::OnTouchDelegate& listener, int priority);
  // Leaves the dispatcher joined last, if it still exists; safe to call when not joined.
  void Leave();
  // The dispatcher joined; null when none is joined or it is gone.
  SimplyTouch* dispatcher() const { return joined_.Get(); }

 private:
  engine::Handle<SimplyTouch> joined_;
  SimplyTouch::OnTouchDelegate listener_;
};

}  // namespace zanthe
