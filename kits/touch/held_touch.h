#pragma once
// A touch record a listener keeps across frames. Records are pooled: after its release a record
// may stand for another finger, and when its dispatcher goes its records go with it. A holder
// that missed the release (it was disabled, or did not look) reads its record through this,
// which then answers null instead of another finger's record or freed memory.
#include "engine/base/object.h"
#include "kits/touch/simply_touch.h"
#include "kits/touch/st_touch.h"

namespace zanthe {

class HeldTouch {
 public:
  HeldTouch() = default;
  explicit HeldTouch(STTouch* touch) { Hold(touch); }

  // Remembers the record as it is now (null lets go).
  void Hold(STTouch* touch);
  void Reset() { Hold(nullptr); }
  // The held record while it still stands for the finger it was held for; else null.
  STTouch* Get() const;
  STTouch* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  // Whether `touch` is the held record, still standing for its finger.
  bool Is(const STTouch* touch) const { return touch != nullptr && Get() == touch; }

 private:
  STTouch* touch_ = nullptr;
  unsigned generation_ = 0;
  // The dispatcher whose source owns the record, when there was one at Hold.
  engine::Handle<SimplyTouch> source_;
  bool hadSource_ = false;
};

}  // namespace zanthe
