#pragma once
// The engine's heart: scenes, lifecycle dispatch, the frame order and routines.
// One Runtime exists at a time (tests make their own); Runtime::Current() reaches it.
//
// Frame order (Frame):
//   1 frame start: clocks, input, gestures, pause/quit delivery, host call-backs, web requests
//     polled, systems' FrameStart
//   2 start flush (again before 3, 4, 5 and 7)
//   3 fixed steps: FixedUpdate callbacks, then systems' FixedStep (physics), per step
//   4 Update, by execution order then creation order
//   5 routines: next-frame, timed, predicate and async waits
//   6 animation
//   7 LateUpdate
//   8 particles and trails
//   9 audio sync
//  10 render, then the GUI pass: widgets, then immediate-mode drawers by depth
//  11 end of frame: end-of-frame routines, systems' FrameEnd
// Destroys asked for during a phase are carried out at its end.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/base/event.h"
#include "engine/base/object.h"
#include "engine/loop/behaviour_list.h"
#include "engine/loop/routine_scheduler.h"
#include "engine/loop/system.h"

namespace engine {

class Asset;
class Behaviour;
class Component;
class GameObject;
class Scene;

struct RuntimeOptions {
  float fixedDeltaTime = 0.02f;
};

class Runtime {
 public:
  explicit Runtime(RuntimeOptions options = {});
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  static Runtime& Current();
  static bool Exists();

  // One frame with `deltaTime` seconds elapsed (cut to Time::kMaximumDeltaTime). A frame with no
  // elapsed time (zero, negative or NaN) runs no tick at all.
  void Frame(float deltaTime);

  // Scenes.
  Scene& activeScene() const { return *activeScene_; }
  Scene& CreateScene(std::string name, int buildIndex = -1);
  void SetActiveScene(Scene& scene);
  // Destroys every object of the scene now (disable and destroy callbacks, children first).
  void UnloadScene(Scene& scene);
  Scene& dontDestroyOnLoadScene() const { return *keepScene_; }
  void DontDestroyOnLoad(GameObject* object);
  std::vector<Scene*> loadedScenes() const;

  // Every component of type T on objects active in the hierarchy, in scene order.
  template <class T>
  std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
  GameObject* FindGameObject(std::string_view name) const;

  // Lifecycle entry points used by GameObject and Behaviour.
  void Destroy(Object* object);
  void DestroyComponentImmediate(Component* component);
  void OnObjectActivated(GameObject& object);
  void OnObjectDeactivated(GameObject& object);
  void OnComponentAdded(Component& component);
  void OnBehaviourEnabledChanged(Behaviour& behaviour);
  // Turns on objects built while held inactive (scene activation, instantiation): each root
  // takes its own active flag, then every behaviour now active in the hierarchy wakes and is
  // enabled, by execution order and then in the order given (depth-first), before any Start.
  void ActivateBuilt(const std::vector<std::pair<GameObject*, bool>>& roots);

  // Execution order by type name (inherited by derived types unless they have their own).
  void SetExecutionOrder(std::string typeName, int order);
  int ExecutionOrderOf(const TypeInfo& type) const;

  RoutineScheduler& routines() { return routines_; }
  void AddSystem(EngineSystem* system);
  void RemoveSystem(EngineSystem* system);

  // Application events, delivered at the next frame start.
  void PostApplicationPause(bool paused);
  // Delivers the quit callback to every behaviour and tears every scene down.
  void Shutdown();
  bool isShutDown() const { return shutDown_; }

  Event<bool> applicationPaused;  // raised after the behaviours' OnApplicationPause
  Event<> applicationQuitting;    // raised after the behaviours' OnApplicationQuit

 private:
  void BeginFrame(float dt);
  void FlushStarts();
  void RunFixedSteps();
  void RunUpdate();
  void RunLateUpdate();
  void EndPhase();
  void FlushDestroys();
  void DeliverPause(bool paused);
  void DeliverHostCallbacks();

  void AwakeAndEnable(Behaviour& b);
  void EnableBehaviour(Behaviour& b);
  void DisableBehaviour(Behaviour& b);
  void StartBehaviour(Behaviour& b);
  void AddToLists(Behaviour& b);
  void RemoveFromLists(Behaviour& b);
  void MarkDestroyed(GameObject& object);
  static Behaviour* AsBehaviour(Component* component);
  static void RefuseAssetDestroy(const Asset& asset);
  void SetActiveSilently(GameObject& object, bool parentActive, std::vector<Behaviour*>& woken);
  void RunDestroyCallbacks(GameObject& object);
  void DestroyGameObjectNow(GameObject& object);
  void DestroyComponentNow(Component& component);

  template <class F>
  void ForEachObject(bool includeInactive, F&& f) const;
  template <class F>
  void ForEachSystem(F&& f);

  RuntimeOptions options_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  Scene* activeScene_ = nullptr;
  Scene* keepScene_ = nullptr;

  BehaviourList fixedList_{0};
  BehaviourList updateList_{1};
  BehaviourList lateList_{2};
  std::vector<Handle<Behaviour>> startQueue_;
  struct PendingDestroy {
    std::uint32_t slot;
    std::uint32_t generation;
  };
  std::vector<PendingDestroy> destroyQueue_;
  std::vector<PendingDestroy> spareDestroyQueue_;
  RoutineScheduler routines_;
  std::vector<EngineSystem*> systems_;
  std::unordered_map<std::string, int> executionOrder_;
  std::vector<bool> pauseQueue_;
  float fixedAccumulator_ = 0.0f;
  bool shutDown_ = false;
};

}  // namespace engine

#include "engine/loop/runtime_inl.h"
