#include "engine/scene/bound_event.h"

#include "engine/base/log.h"
#include "engine/object/game_object.h"

namespace engine {

MessageArg BoundCall::Argument(const MessageArg& dynamicArgument) const {
  switch (mode) {
    case BoundArgumentMode::None: return {};
    case BoundArgumentMode::Bool: return boolArgument;
    case BoundArgumentMode::Int: return intArgument;
    case BoundArgumentMode::Float: return floatArgument;
    case BoundArgumentMode::Text: return textArgument;
    case BoundArgumentMode::Object: return objectArgument.Get();
    case BoundArgumentMode::Dynamic: return dynamicArgument;
  }
  return {};
}

bool CallByName(Object* target, std::string_view method, const MessageArg& argument,
                std::string* error) {
  if (!IsAlive(target)) {
    if (error) *error = "the target is gone";
    return false;
  }
  if (const MethodEntry* entry = target->GetType().FindMethod(method)) {
    if (entry->call(target, argument)) return true;
    if (error) *error = "the argument does not fit " + std::string(target->GetType().name()) + "." +
                        std::string(method);
    return false;
  }
  if (auto* g = dynamic_cast<GameObject*>(target); g != nullptr && method == "SetActive") {
    if (const bool* b = std::get_if<bool>(&argument)) {
      g->SetActive(*b);
      return true;
    }
    if (error) *error = "GameObject.SetActive takes a bool";
    return false;
  }
  if (error) *error = std::string(target->GetType().name()) + " has no method '" + std::string(method) + "'";
  return false;
}

int BoundEvent::Invoke(const MessageArg& argument) {
  int ran = 0;
  // Copy: a call may change this event's own list.
  const std::vector<BoundCall> snapshot = calls;
  for (const BoundCall& call : snapshot) {
    Object* target = call.target.Get();
    if (target == nullptr) continue;
    std::string error;
    if (CallByName(target, call.method, call.Argument(argument), &error)) {
      ++ran;
    } else {
      Debug::LogError("Bound event call failed on '" + target->name() + "': " + error);
    }
  }
  listeners_.Invoke(argument);
  return ran;
}

}  // namespace engine
