/*
 * Passes a behaviour's enabled switch and routine requests to the current Runtime, whose routine
 * store does the running and stopping. Starting by name builds a Routine from the type's method
 * table, then goes through the same activity check as a direct start. The awaiters at the end let
 * one routine wait for another through that store.
 */
#include "engine/object/behaviour.h"

#include "engine/base/log.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"

namespace engine {

void Behaviour::SetEnabled(bool enabled) {
  if (enabled_ == enabled) return;
  // Stored before the runtime is told, so isActiveAndEnabled already gives the new answer during
  // the notification.
  enabled_ = enabled;
  Runtime::Current().OnBehaviourEnabledChanged(*this);
}

bool Behaviour::isActiveAndEnabled() const {
  return enabled_ && !IsDestroyed() && gameObject()->activeInHierarchy();
}

RoutineHandle Behaviour::StartRoutine(Routine routine, std::string name) {
  if (IsDestroyed() || !gameObject()->activeInHierarchy()) {
    Debug::LogError("Routine '" + name + "' couldn't be started because '" + gameObject()->name() + "' is inactive");
    return {};
  }
  return Runtime::Current().routines().Start(this, std::move(routine), std::move(name));
}

RoutineHandle Behaviour::StartRoutine(std::string_view methodName, MessageArg arg) {
  const MethodEntry* entry = GetType().FindMethod(methodName);
  Routine routine;
  // An unknown name, a method without a start function and a start that returns false all end in
  // the same error and an empty handle.
  if (entry == nullptr || !entry->start || !entry->start(this, arg, routine)) {
    Debug::LogError("No routine named '" + std::string(methodName) + "' on " + GetType().name());
    return {};
  }
  return StartRoutine(std::move(routine), std::string(methodName));
}

void Behaviour::StopRoutine(RoutineHandle handle) { Runtime::Current().routines().Stop(handle); }
void Behaviour::StopRoutine(std::string_view name) { Runtime::Current().routines().Stop(this, name); }
void Behaviour::StopAllRoutines() { Runtime::Current().routines().StopAll(this); }
bool Behaviour::IsRoutineRunning(RoutineHandle handle) const { return Runtime::Current().routines().IsRunning(handle); }

}  // namespace engine

namespace engine {

bool Routine::await_suspend(CoHandle parent) {
  // True keeps the parent suspended until the nested routine ends.
  return !Runtime::Current().routines().StartNested(parent.promise().recordId, std::move(*this));
}

// A routine that is no longer running makes the await complete without suspending.
bool WaitForRoutine::await_ready() const noexcept { return !Runtime::Current().routines().IsRunning(routine); }

}  // namespace engine
