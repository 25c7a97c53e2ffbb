#pragma once
// The base of every room's monster: a master behaviour with nothing of its own. Its parts are
// sub-components that know it by their monster's concrete type.
#include "framework/behaviour/master_behaviour.h"

namespace zanthe {

class Monster : public MasterBehaviour {
  ENGINE_OBJECT(Monster, MasterBehaviour)
};

// A part of a monster of type T; `monster` is resolved when the part initialises.
template <class T>
class MonsterSubComponent : public SubComponent {
 public:
  engine::Handle<T> monster;

  // Overriders call this first.
  void Init() override {
    MasterBehaviour* owner = master.Get();
    monster = owner != nullptr ? owner->gameObject()->template GetComponent<T>() : nullptr;
  }
};

}  // namespace zanthe
