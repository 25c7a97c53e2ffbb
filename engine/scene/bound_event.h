#pragma once
// Events bound in scene files: a list of calls, each a target (an object or a component), a
// method registered by name on the target's type (DeclareMethods), and how its argument is
// made: none, a constant (bool, int, float, text, object), or "dynamic" (the argument the event
// is invoked with). Code may add listeners too; they run after the bound calls.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/event.h"
#include "engine/base/object.h"
#include "engine/base/text.h"

namespace engine {

enum class BoundArgumentMode { None, Bool, Int, Float, Text, Object, Dynamic };
ENGINE_ENUM_NAMES(BoundArgumentMode, {BoundArgumentMode::None, "none"},
                  {BoundArgumentMode::Bool, "bool"}, {BoundArgumentMode::Int, "int"},
                  {BoundArgumentMode::Float, "float"}, {BoundArgumentMode::Text, "text"},
                  {BoundArgumentMode::Object, "object"}, {BoundArgumentMode::Dynamic, "dynamic"})

struct BoundCall {
  Handle<Object> target;  // a GameObject or a component
  std::string method;
  BoundArgumentMode mode = BoundArgumentMode::None;
  bool boolArgument = false;
  int intArgument = 0;
  float floatArgument = 0.0f;
  std::string textArgument;
  Handle<Object> objectArgument;

  // The argument this call passes, given the event's own argument.
  MessageArg Argument(const MessageArg& dynamicArgument) const;
};

class BoundEvent {
 public:
  std::vector<BoundCall> calls;

  // Runs every bound call whose target is alive, then the listeners. A call whose method is
  // unknown on the target or refuses the argument logs an error and the others still run.
  // Returns how many bound calls ran.
  int Invoke(const MessageArg& argument = {});

  Event<const MessageArg&>::Id AddListener(std::function<void(const MessageArg&)> listener) {
    return listeners_.Add(std::move(listener));
  }
  bool RemoveListener(Event<const MessageArg&>::Id id) { return listeners_.Remove(id); }
  void RemoveAllListeners() { listeners_.Clear(); }
  std::size_t listenerCount() const { return listeners_.Count(); }

  // Copies take the bound calls only: listeners belong to the code that added them.
  BoundEvent() = default;
  BoundEvent(const BoundEvent& other) : calls(other.calls) {}
  BoundEvent& operator=(const BoundEvent& other) {
    calls = other.calls;
    return *this;
  }

 private:
  Event<const MessageArg&> listeners_;
};

// Calls `method` by name on target (for a GameObject: its own methods, then "SetActive").
// False, with *error set, when the method is unknown or refuses the argument.
bool CallByName(Object* target, std::string_view method, const MessageArg& argument,
                std::string* error);

}  // namespace engine
