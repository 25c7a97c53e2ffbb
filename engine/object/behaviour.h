#pragma once
// Behaviours get the lifecycle callbacks. Contracts, in call order:
//  Awake      once, when the object is first active in the hierarchy (inside Instantiate or
//             AddComponent when it already is); the other components of the object exist.
//  OnEnable   after Awake and on every change to enabled-and-active-in-hierarchy.
//  Start      once, before the first Update, at the next start flush; only when enabled and active.
//  FixedUpdate / Update / LateUpdate   per physics step / per frame; only when enabled and active.
//  OnDisable  when leaving enabled-and-active, also before OnDestroy.
//  OnDestroy  when destroyed (end of the phase that asked for it), if Awake ran.
// The default Update/LateUpdate/FixedUpdate bodies opt the behaviour out of that list.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/object/component.h"
#include "engine/loop/routine.h"

namespace engine {

class Behaviour : public Component {
  ENGINE_OBJECT(Behaviour, Component)

 public:
  bool enabled() const { return enabled_; }
  void SetEnabled(bool enabled);
  bool isActiveAndEnabled() const;

  // Runs the routine at once up to its first wait. Refused (empty handle, error logged) when the
  // object is not active in the hierarchy. Routines end with the object's destruction or
  // deactivation; disabling the behaviour alone does not stop them.
  RoutineHandle StartRoutine(Routine routine, std::string name = {});
  // Starts the routine method registered under this name (see DeclareMethods).
  RoutineHandle StartRoutine(std::string_view methodName, MessageArg arg = {});
  void StopRoutine(RoutineHandle handle);
  void StopRoutine(std::string_view name);
  void StopAllRoutines();
  bool IsRoutineRunning(RoutineHandle handle) const;

 protected:
  Behaviour() { isBehaviour_ = true; }

  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void FixedUpdate() { flags_ |= kNoFixedUpdate; }
  virtual void Update() { flags_ |= kNoUpdate; }
  virtual void LateUpdate() { flags_ |= kNoLateUpdate; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}
  virtual void OnApplicationPause(bool /*paused*/) {}
  virtual void OnApplicationQuit() {}

  bool IsEnabledComponent() const override { return enabled_; }

 private:
  friend class Runtime;
  friend class GameObject;
  friend class BehaviourList;

  enum Flags : std::uint16_t {
    kAwoken = 1 << 0,
    kLive = 1 << 1,  // OnEnable called, OnDisable not yet
    kStarted = 1 << 2,
    kStartQueued = 1 << 3,
    kNoUpdate = 1 << 4,
    kNoLateUpdate = 1 << 5,
    kNoFixedUpdate = 1 << 6,
  };

  bool enabled_ = true;
  std::uint16_t flags_ = 0;
  int listIndex_[3] = {-1, -1, -1};  // position in the runtime's fixed/update/late lists
  std::int64_t listKey_ = 0;         // execution order, then creation order
};

}  // namespace engine
