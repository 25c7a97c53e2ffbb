#pragma once
// The frame's rule for callbacks into game code (lifecycle hooks, contacts, animation events,
// particle steps): an exception escaping one is logged as an exception and goes no further, so
// a failing callback costs only itself and the frame goes on.
#include <exception>
#include <string>
#include <type_traits>
#include <utility>

#include "engine/base/log.h"
#include "engine/object/game_object.h"

namespace engine {

// Runs `call`. `where` names it in the log ("<where>: <reason>", or "<where> failed" for a throw
// that is not a std::exception); when it is a function, it is asked only on failure.
template <class Where, class F>
void CallGuarded(Where&& where, F&& call) {
  auto name = [&]() -> std::string {
    if constexpr (std::is_invocable_v<Where&>) {
      return where();
    } else {
      return std::string(where);
    }
  };
  try {
    std::forward<F>(call)();
  } catch (const std::exception& e) {
    Debug::LogException(name() + ": " + e.what());
  } catch (...) {
    Debug::LogException(name() + " failed");
  }
}

// A callback on a component, named "<Type>.<callback> on '<object>'".
template <class F>
void CallGuarded(const Component& target, const char* callback, F&& call) {
  CallGuarded([&] { return std::string(target.GetType().name()) + "." + callback + " on '" + target.gameObject()->name() + "'"; },
              std::forward<F>(call));
}

// `call(handler)` for every live component of `target` that is a Handler, in component order
// (components added by a call are reached too); nothing when the object is gone or inactive.
template <class Handler, class Call>
void CallEachHandler(GameObject* target, const char* callback, Call&& call) {
  if (target == nullptr || target->IsDestroyed() || !target->activeInHierarchy()) return;
  for (std::size_t i = 0; i < target->components().size(); ++i) {
    Component* comp = target->components()[i].get();
    if (comp->IsDestroyed()) continue;
    if (auto* handler = dynamic_cast<Handler*>(comp)) CallGuarded(*comp, callback, [&] { call(*handler); });
  }
}

}  // namespace engine
