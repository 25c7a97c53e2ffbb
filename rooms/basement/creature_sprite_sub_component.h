#pragma once
// A part of a creature-sprite master that knows its master as its own type.
#include "framework/behaviour/master_behaviour.h"

namespace zanthe {

template <class T>
class CreatureSpriteSubComponent : public SubComponent {
 public:
  T* spriteManager = nullptr;

  void Init() override {
    MasterBehaviour* m = master.Get();
    spriteManager = m != nullptr ? m->gameObject()->GetComponent<T>() : nullptr;
  }
};

}  // namespace zanthe
