#pragma once
// The process's one instance of a system that lives with a Runtime (a physics world): made and
// joined to the current Runtime's frame on first use, dropped when that Runtime quits; the next
// use after that makes a new one. Holders share it, so components still in a dropped world let
// go of it as they are torn down.
#include <memory>

#include "engine/loop/runtime.h"

namespace engine::detail {

template <class System>
class RuntimeSystemSlot {
 public:
  static std::shared_ptr<System> Acquire() {
    std::shared_ptr<System>& system = Slot();
    if (!system) {
      system = std::make_shared<System>();
      Runtime& runtime = Runtime::Current();
      runtime.AddSystem(system.get());
      runtime.applicationQuitting.Add([] {
        std::shared_ptr<System>& s = Slot();
        if (s && Runtime::Exists()) Runtime::Current().RemoveSystem(s.get());
        s.reset();
      });
    }
    return system;
  }
  // The live instance, or null when nothing has used it since the last Runtime quit.
  static System* Current() { return Slot().get(); }

 private:
  static std::shared_ptr<System>& Slot() {
    static std::shared_ptr<System> system;
    return system;
  }
};

}  // namespace engine::detail
