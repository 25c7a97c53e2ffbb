#pragma once
// Events bound in scene files: a list of calls, each a target (an object or a component), a
// method registered by name on the target's type (DeclareMethods), and how its argument is
// made: none, a constant (bool, int, float, text, object, 3D vector), or "dynamic" (the
// arguments the event is invoked with: one, or two for events of two arguments, such as an area
// and its value). Code may add listeners too; they run after the bound calls.
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/event.h"
#include "engine/base/object.h"
#include "engine/base/text.h"

namespace engine {

enum class BoundArgumentMode { None, Bool, Int, Float, Text, Object, Vector3, Dynamic };
ENGINE_ENUM_NAMES(BoundArgumentMode, {BoundArgumentMode::None, "none"},
                  {BoundArgumentMode::Bool, "bool"}, {BoundArgumentMode::Int, "int"},
                  {BoundArgumentMode::Float, "float"}, {BoundArgumentMode::Text, "text"},
                  {BoundArgumentMode::Object, "object"}, {BoundArgumentMode::Vector3, "vector3"},
                  {BoundArgumentMode::Dynamic, "dynamic"})

// The arguments an event is invoked with.
using BoundArguments = std::span<const MessageArg>;

struct BoundCall {
  Handle<Object> target;  // a GameObject or a component
  std::string method;
  BoundArgumentMode mode = BoundArgumentMode::None;
  bool boolArgument = false;
  int intArgument = 0;
  float floatArgument = 0.0f;
  std::string textArgument;
  Handle<Object> objectArgument;
  engine::Vector3 vector3Argument;

  // The constant this call passes (none for a dynamic call, which passes the event's own).
  MessageArg Argument() const;
};

class BoundEvent {
 public:
  std::vector<BoundCall> calls;

  // Runs every bound call whose target is alive, then the listeners. A call whose method is
  // unknown on the target or refuses the arguments logs an error and the others still run.
  // Returns how many bound calls ran.
  int Invoke(const MessageArg& argument = {});
  // For events of two arguments: their dynamic calls take both (a method of two parameters).
  int Invoke(const MessageArg& first, const MessageArg& second);

  Event<BoundArguments>::Id AddListener(std::function<void(BoundArguments)> listener) {
    return listeners_.Add(std::move(listener));
  }
  bool RemoveListener(Event<BoundArguments>::Id id) { return listeners_.Remove(id); }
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
  int InvokeWith(BoundArguments arguments);

  Event<BoundArguments> listeners_;
};

// Calls `method` by name on target (for a GameObject: its own methods, then "SetActive"), with
// none, one or two arguments; of several methods of that name, the first whose parameters take
// the arguments (one argument also reaches a method without parameters, which ignores it, and
// none a method of one parameter that takes an empty argument). False, with *error set, when
// the method is unknown or refuses the arguments.
bool CallByName(Object* target, std::string_view method, BoundArguments arguments, std::string* error);
inline bool CallByName(Object* target, std::string_view method, const MessageArg& argument, std::string* error) {
  return CallByName(target, method, BoundArguments(&argument, 1), error);
}

}  // namespace engine
