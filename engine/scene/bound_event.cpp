/*
 * Runs the calls bound to an event and finds methods by name on their targets. Each Invoke wraps
 * its arguments in a span and hands it to InvokeWith, which picks the constant or the event's own
 * arguments for each call and passes them to CallByName. Listeners run last, with the event's
 * arguments. The spans only view their arguments, so these must stay alive until the calls return.
 */
#include "engine/scene/bound_event.h"

#include "engine/base/log.h"
#include "engine/object/game_object.h"

namespace engine {

MessageArg BoundCall::Argument() const {
  switch (mode) {
    case BoundArgumentMode::None: return {};
    case BoundArgumentMode::Bool: return boolArgument;
    case BoundArgumentMode::Int: return intArgument;
    case BoundArgumentMode::Float: return floatArgument;
    case BoundArgumentMode::Text: return textArgument;
    case BoundArgumentMode::Object: return objectArgument.Get();
    case BoundArgumentMode::Vector3: return vector3Argument;
    case BoundArgumentMode::Dynamic: return {};
  }
  return {};
}

namespace {

// Despite the name this is no dry test: true means that the method has run, false that the entry
// refused the arguments. With no arguments an empty MessageArg is passed, which gives methods of
// one parameter a chance to accept it.
bool Fits(const MethodEntry& entry, Object* target, BoundArguments arguments) {
  switch (arguments.size()) {
    case 0: return entry.call(target, MessageArg{});
    case 1: return entry.call(target, arguments[0]);
    case 2: return entry.call2 && entry.call2(target, arguments[0], arguments[1]);
    default: return false;
  }
}

// Of several methods of one name, those whose parameter count matches go first, so that an
// argument reaches the overload that takes it rather than one that ignores it, and a call
// without one the overload without parameters.
bool CallMethod(Object* target, std::string_view method, BoundArguments arguments) {
  const TypeInfo& type = target->GetType();
  const int count = static_cast<int>(arguments.size());
  const bool exact = type.AnyMethod(method, [&](const MethodEntry& e) {
    return e.parameters == count && Fits(e, target, arguments);
  });
  return exact || type.AnyMethod(method, [&](const MethodEntry& e) {
           return e.parameters != count && Fits(e, target, arguments);
         });
}

}  // namespace

bool CallByName(Object* target, std::string_view method, BoundArguments arguments, std::string* error) {
  // Must come before GetType, which needs a live object.
  if (!IsAlive(target)) {
    if (error) *error = "the target is gone";
    return false;
  }
  // Looking the name up first separates an unknown method from one that refused its arguments, so
  // that the error can say which it was.
  if (target->GetType().FindMethod(method) != nullptr) {
    if (CallMethod(target, method, arguments)) return true;
    if (error) *error = "the argument does not fit " + std::string(target->GetType().name()) + "." +
                        std::string(method);
    return false;
  }
  // Reached only when the type registers no method of that name, so a registered SetActive would
  // take precedence.
  if (auto* g = dynamic_cast<GameObject*>(target); g != nullptr && method == "SetActive") {
    if (const bool* b = arguments.size() == 1 ? std::get_if<bool>(arguments.data()) : nullptr) {
      g->SetActive(*b);
      return true;
    }
    if (error) *error = "GameObject.SetActive takes a bool";
    return false;
  }
  if (error) *error = std::string(target->GetType().name()) + " has no method '" + std::string(method) + "'";
  return false;
}

int BoundEvent::Invoke(const MessageArg& argument) { return InvokeWith(BoundArguments(&argument, 1)); }

int BoundEvent::Invoke(const MessageArg& first, const MessageArg& second) {
  const MessageArg both[] = {first, second};
  return InvokeWith(both);
}

int BoundEvent::InvokeWith(BoundArguments arguments) {
  int ran = 0;
  // Copy: a call may change this event's own list.
  const std::vector<BoundCall> snapshot = calls;
  for (const BoundCall& call : snapshot) {
    // Resolved just before its own call, so a target destroyed by an earlier call in the list is
    // skipped without an error.
    Object* target = call.target.Get();
    if (target == nullptr) continue;
    std::string error;
    // Has to outlive the CallByName below, since `passed` may be a view of it.
    const MessageArg constant = call.Argument();
    BoundArguments passed = arguments;
    if (call.mode == BoundArgumentMode::None) passed = {};
    else if (call.mode != BoundArgumentMode::Dynamic) passed = BoundArguments(&constant, 1);
    if (CallByName(target, call.method, passed, &error)) {
      ++ran;
    } else {
      Debug::LogError("Bound event call failed on '" + target->name() + "': " + error);
    }
  }
  listeners_.Invoke(arguments);
  return ran;
}

}  // namespace engine
