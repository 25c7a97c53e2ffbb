#pragma once
// Component lookup that adds the component when it is missing.
#include "engine/object/game_object.h"

namespace zanthe {

struct ObjectExtensions {
  template <class T>
  static T* GetComponentOrCreate(engine::GameObject& gameObject) {
    if (T* existing = gameObject.GetComponent<T>()) return existing;
    return gameObject.AddComponent<T>();
  }
};

}  // namespace zanthe
