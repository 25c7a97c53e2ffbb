#pragma once
// A touch listener for a part that is not an engine object: a small behaviour on the part's
// object carries the call, and leaving clears it, so nothing reaches a part that is gone.
#include <functional>

#include "engine/object/behaviour.h"
#include "engine/object/game_object.h"
#include "kits/touch/simply_touch.h"
#include "kits/touch/touch_registration.h"

namespace zanthe {

class MonsterTouchListener : public engine::Behaviour {
  ENGINE_OBJECT(MonsterTouchListener, engine::Behaviour)

 public:
  std::function<void(SimplyTouch::TouchList&)> onTouch;
  TouchRegistration registration;

  void OnTouch(SimplyTouch::TouchList& touches) {
    if (onTouch) onTouch(touches);
  }
};

class MonsterTouchRelay {
 public:
  MonsterTouchRelay() = default;
  MonsterTouchRelay(const MonsterTouchRelay&) = delete;
  MonsterTouchRelay& operator=(const MonsterTouchRelay&) = delete;
  ~MonsterTouchRelay() { Leave(); }

  // False without a dispatcher.
  bool Join(engine::GameObject* on, std::function<void(SimplyTouch::TouchList&)> listener, int priority);
  void Leave();

 private:
  engine::Handle<MonsterTouchListener> listener_;
};

}  // namespace zanthe
