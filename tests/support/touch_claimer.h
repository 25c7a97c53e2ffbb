#pragma once
// A touch listener for tests that claims every new finger it sees, standing for another
// listener that takes a finger first.
#include "engine/object/behaviour.h"
#include "kits/touch/simply_touch.h"

namespace testing_support {

class TouchClaimer : public engine::Behaviour {
  ENGINE_OBJECT(TouchClaimer, engine::Behaviour)

 public:
  void OnTouch(zanthe::SimplyTouch::TouchList& touches) {
    for (zanthe::STTouch* t : touches) {
      if (t->State == zanthe::STTouchState::Press) t->Used = true;
    }
  }

  // A new claimer listening to `dispatcher` at `priority`.
  static TouchClaimer* Listen(zanthe::SimplyTouch& dispatcher, int priority) {
    auto* claimer = engine::GameObject::Create("claimer")->AddComponent<TouchClaimer>();
    dispatcher.AddTouchDelegate(engine::Bind<&TouchClaimer::OnTouch>(claimer), priority);
    return claimer;
  }
};

}  // namespace testing_support
