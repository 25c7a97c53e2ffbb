/*
 * Runs the game frame and owns the scenes, the behaviour lifecycle and deferred destruction. Frame
 * fixes the order of the phases; FlushStarts sits between them so that a new behaviour gets Start
 * before its first update, and EndPhase frees what the phase destroyed. Behaviours move through
 * flags: awoken once, live while enabled on an active object, started once, and then listed for
 * the updates they use. Destroy only marks and queues an object; FlushDestroys later runs
 * OnDisable and OnDestroy and releases the memory. User callbacks go through CallGuarded and may
 * change all this state, so it is checked again after them.
 */
#include "engine/loop/runtime.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <set>
#include <string>
#include <typeinfo>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/gui/gui_pass.h"
#include "engine/loop/guarded_call.h"
#include "engine/object/behaviour.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/object/transform.h"
#include "engine/platform/gesture_recognizer.h"
#include "engine/platform/host_callbacks.h"
#include "engine/platform/input.h"
#include "engine/platform/web_request.h"
#include "engine/scene/asset.h"

namespace engine {
namespace {

Runtime* gCurrent = nullptr;

// The order fills the high half, so it outweighs a 32-bit id, which only breaks ties. Order 1 with
// id 5 gives 4294967301; order -1 with id 5 gives -4294967291 and sorts before everything of order
// 0.
constexpr std::int64_t ListKey(int order, InstanceId id) {
  return (static_cast<std::int64_t>(order) << 32) + id;
}

// GameObject is final: its exact type says it, with no search through the class tree.
GameObject* AsGameObject(Object* o) { return typeid(*o) == typeid(GameObject) ? static_cast<GameObject*>(o) : nullptr; }

}  // namespace

// Reads a flag on the component instead of searching the class tree; c must not be null.
Behaviour* Runtime::AsBehaviour(Component* c) { return c->isBehaviour_ ? static_cast<Behaviour*>(c) : nullptr; }

namespace {

}  // namespace

namespace detail {
std::int64_t CurrentFrame() { return Time::frameCount(); }
float CurrentTime() { return Time::time(); }
}  // namespace detail

Runtime::Runtime(RuntimeOptions options) : options_(options) {
  if (gCurrent != nullptr) Debug::LogError("A second Runtime replaces the current one");
  gCurrent = this;
  Debug::SetMainThread();
  Time::SetFixedDeltaTime(options_.fixedDeltaTime);
  Time::Reset();
  // Created first, so it stands first in scenes_ and Shutdown, which walks backwards, reaches it
  // last.
  keepScene_ = &CreateScene("DontDestroyOnLoad", -1);
  activeScene_ = &CreateScene("Untitled", -1);
}

// Routine frames go before the scenes, since their locals may refer to objects there. gCurrent is
// cleared last so that destructors can still reach Current, and only if a later Runtime has not
// taken its place.
Runtime::~Runtime() {
  Shutdown();
  routines_.Clear();
  scenes_.clear();
  if (gCurrent == this) gCurrent = nullptr;
}

Runtime& Runtime::Current() {
  if (gCurrent == nullptr) {
    Debug::LogError("No engine Runtime exists: create one before any GameObject");
    std::terminate();
  }
  return *gCurrent;
}

bool Runtime::Exists() { return gCurrent != nullptr; }

// ---- frame ----------------------------------------------------------------------------------

template <class F>
void Runtime::ForEachSystem(F&& f) {
  // By index, length re-read: a system may join (or leave) while another runs its hook.
  for (std::size_t i = 0; i < systems_.size(); ++i) f(*systems_[i]);
}


void Runtime::Frame(float deltaTime) {
  // The negated comparison also turns away NaN, for which every ordered comparison is false; one
  // such value would spoil the clock and the accumulator for good.
  if (shutDown_ || !(deltaTime > 0.0f) || !std::isfinite(deltaTime)) return;
  BeginFrame(std::min(deltaTime, Time::kMaximumDeltaTime));
  FlushStarts();
  RunFixedSteps();
  FlushStarts();
  RunUpdate();
  FlushStarts();
  routines_.ResumeRoutinePhase();
  EndPhase();
  ForEachSystem([&](EngineSystem& s) { s.Animate(Time::deltaTime()); });
  EndPhase();
  FlushStarts();
  RunLateUpdate();
  ForEachSystem([&](EngineSystem& s) { s.Particles(Time::deltaTime()); });
  EndPhase();
  ForEachSystem([&](EngineSystem& s) { s.AudioSync(Time::deltaTime()); });
  ForEachSystem([&](EngineSystem& s) { s.Render(); });
  GuiPass::Run();
  ForEachSystem([&](EngineSystem& s) { s.GuiDrawn(); });
  EndPhase();
  routines_.ResumeEndOfFrame();
  ForEachSystem([&](EngineSystem& s) { s.FrameEnd(); });
  EndPhase();
}

void Runtime::BeginFrame(float dt) {
  // The count moves before any callback, because routine waits are recorded and tested against it.
  ++Time::frameCount_;
  Time::deltaTime_ = dt;
  Time::time_ += dt;
  // A new fixed step is taken over only here, so the length cannot change between the steps of one
  // frame.
  Time::fixedDeltaTime_ = Time::pendingFixedDeltaTime_;
  Debug::DispatchQueued();
  Input::BeginFrame(Time::time_);
  GestureRecognizer::Update(Time::time_);
  std::vector<bool> pauses;
  // Swapped out before delivery, so a pause posted by one of these callbacks waits for the next
  // frame.
  pauses.swap(pauseQueue_);
  for (bool p : pauses) DeliverPause(p);
  DeliverHostCallbacks();
  WebRequest::PollAll();
  ForEachSystem([&](EngineSystem& s) { s.FrameStart(); });
  EndPhase();
}

// Spends the frame's time in whole steps and carries the rest over. With a step of 0.02 and a
// frame of 0.05, two steps run and about 0.01 stays for the next frame. At most one step's worth
// is ever carried.
void Runtime::RunFixedSteps() {
  const float step = Time::fixedDeltaTime_;
  fixedAccumulator_ += Time::deltaTime_;
  // deltaTime_ is clamped to the same maximum, so this many steps cover the longest frame, rounded
  // up.
  const int maxSteps = static_cast<int>(std::ceil(Time::kMaximumDeltaTime / step));
  for (int i = 0; i < maxSteps && fixedAccumulator_ >= step; ++i) {
    fixedAccumulator_ -= step;
    Time::fixedTime_ += step;
    Time::inFixed_ = true;
    fixedList_.ForEach([this](Behaviour* b) {
      CallGuarded(*b, "FixedUpdate", [b] { b->FixedUpdate(); });
      // Tested after the call, because the flag may have been set by then. AddToLists checks it
      // too, so the behaviour stays out when it is enabled again.
      if (b->flags_ & Behaviour::kNoFixedUpdate) fixedList_.Remove(b);
    });
    ForEachSystem([&](EngineSystem& s) { s.FixedStep(step); });
    // Switched off before the phase ends, so Start and OnDestroy callbacks do not run with the
    // flag on.
    Time::inFixed_ = false;
    EndPhase();
    FlushStarts();
  }
  // Whatever the cap left over is dropped rather than replayed later.
  fixedAccumulator_ = std::min(fixedAccumulator_, step);
}

void Runtime::RunUpdate() {
  updateList_.ForEach([this](Behaviour* b) {
    CallGuarded(*b, "Update", [b] { b->Update(); });
    if (b->flags_ & Behaviour::kNoUpdate) updateList_.Remove(b);
  });
  EndPhase();
}

void Runtime::RunLateUpdate() {
  lateList_.ForEach([this](Behaviour* b) {
    CallGuarded(*b, "LateUpdate", [b] { b->LateUpdate(); });
    if (b->flags_ & Behaviour::kNoLateUpdate) lateList_.Remove(b);
  });
  EndPhase();
}

// Destroying first lets the routines stopped by it have their frames freed in the same call.
void Runtime::EndPhase() {
  FlushDestroys();
  routines_.Sweep();
}

void Runtime::FlushStarts() {
  while (!startQueue_.empty()) {
    std::vector<Handle<Behaviour>> batch;
    // Start may create or enable other behaviours. They land in the emptied queue, not in the
    // batch being walked, and the outer loop starts them in this same flush.
    batch.swap(startQueue_);
    for (const auto& h : batch) {
      if (Behaviour* b = h.Get()) StartBehaviour(*b);
    }
    EndPhase();
  }
}

void Runtime::StartBehaviour(Behaviour& b) {
  b.flags_ &= ~Behaviour::kStartQueued;
  // A behaviour disabled while queued is passed over. Its queued flag is already cleared, so
  // enabling it again queues it anew.
  if (!(b.flags_ & Behaviour::kLive) || (b.flags_ & Behaviour::kStarted)) return;
  // Set before the call, so a Start that throws is logged and not tried again.
  b.flags_ |= Behaviour::kStarted;
  CallGuarded(b, "Start", [&b] { b.Start(); });
  if ((b.flags_ & Behaviour::kLive) && !b.IsDestroyed()) AddToLists(b);
}

// ---- lifecycle ------------------------------------------------------------------------------

void Runtime::AddToLists(Behaviour& b) {
  const int order = ExecutionOrderOf(b.GetType());
  // Worked out on each listing, so a changed execution order reaches a behaviour the next time it
  // is enabled.
  b.listKey_ = ListKey(order, b.GetInstanceID());
  if (!(b.flags_ & Behaviour::kNoFixedUpdate)) fixedList_.Add(&b);
  if (!(b.flags_ & Behaviour::kNoUpdate)) updateList_.Add(&b);
  if (!(b.flags_ & Behaviour::kNoLateUpdate)) lateList_.Add(&b);
}

void Runtime::RemoveFromLists(Behaviour& b) {
  fixedList_.Remove(&b);
  updateList_.Remove(&b);
  lateList_.Remove(&b);
}

void Runtime::EnableBehaviour(Behaviour& b) {
  if (b.flags_ & Behaviour::kLive) return;
  // Set before OnEnable, so enabling again from inside the callback returns at once. The check
  // after it catches an OnEnable that disabled or destroyed the behaviour.
  b.flags_ |= Behaviour::kLive;
  CallGuarded(b, "OnEnable", [&b] { b.OnEnable(); });
  if (!(b.flags_ & Behaviour::kLive) || b.IsDestroyed()) return;
  if (b.flags_ & Behaviour::kStarted) {
    AddToLists(b);
  } else if (!(b.flags_ & Behaviour::kStartQueued)) {
    b.flags_ |= Behaviour::kStartQueued;
    startQueue_.push_back(&b);
  }
}

// The live flag pairs the callbacks: OnDisable runs only after an enable, and once for it. The
// behaviour leaves the lists first, so it gets no further updates even if OnDisable throws.
void Runtime::DisableBehaviour(Behaviour& b) {
  if (!(b.flags_ & Behaviour::kLive)) return;
  b.flags_ &= ~Behaviour::kLive;
  RemoveFromLists(b);
  CallGuarded(b, "OnDisable", [&b] { b.OnDisable(); });
}

// Awake runs once, even for a behaviour that is switched off. It may switch the behaviour off,
// deactivate the object or destroy it, so all three are tested before enabling.
void Runtime::AwakeAndEnable(Behaviour& b) {
  if (b.IsDestroyed()) return;
  if (!(b.flags_ & Behaviour::kAwoken)) {
    b.flags_ |= Behaviour::kAwoken;
    CallGuarded(b, "Awake", [&b] { b.Awake(); });
  }
  if (b.enabled_ && b.gameObject()->activeInHierarchy() && !b.IsDestroyed()) EnableBehaviour(b);
}

void Runtime::OnObjectActivated(GameObject& object) {
  // Goes by index and tests activity each time, since a callback may add components or deactivate
  // the object halfway.
  for (std::size_t i = 0; i < object.components_.size() && object.activeInHierarchy(); ++i) {
    if (auto* b = AsBehaviour(object.components_[i].get())) AwakeAndEnable(*b);
  }
}

void Runtime::OnObjectDeactivated(GameObject& object) {
  for (std::size_t i = 0; i < object.components_.size(); ++i) {
    if (auto* b = AsBehaviour(object.components_[i].get())) {
      DisableBehaviour(*b);
      // Routines end with deactivation, but not when only the enabled switch is turned off.
      routines_.StopAll(b);
    }
  }
}

void Runtime::OnComponentAdded(Component& component) {
  auto* b = AsBehaviour(&component);
  if (b != nullptr && component.gameObject()->activeInHierarchy()) AwakeAndEnable(*b);
}

void Runtime::OnBehaviourEnabledChanged(Behaviour& b) {
  // Before Awake, a change needs no action here: AwakeAndEnable reads enabled_ when the object
  // becomes active.
  if (!b.gameObject()->activeInHierarchy() || !(b.flags_ & Behaviour::kAwoken) || b.IsDestroyed()) return;
  if (b.enabled_) {
    EnableBehaviour(b);
  } else {
    DisableBehaviour(b);
  }
}

// Held roots are first marked active as a whole and only then woken, so an Awake sees the other
// objects already active. Orders 10, -5 and 0 wake as -5, 0, 10, and equal orders keep hierarchy
// order because the sort is stable.
void Runtime::ActivateBuilt(const std::vector<std::pair<GameObject*, bool>>& roots) {
  std::vector<Behaviour*> woken;
  for (const auto& [root, active] : roots) {
    if (!IsAlive(root)) continue;
    if (root->activeInHierarchy_) {  // not held inactive: the ordinary path
      root->SetActive(active);
      continue;
    }
    root->StoreActiveSelf(active);
    SetActiveSilently(*root, root->parent_ == nullptr || root->parent_->activeInHierarchy_, woken);
  }
  std::vector<std::pair<int, Handle<Behaviour>>> ordered;
  ordered.reserve(woken.size());
  for (Behaviour* b : woken) ordered.emplace_back(ExecutionOrderOf(b->GetType()), b);
  std::stable_sort(ordered.begin(), ordered.end(),
                   [](const auto& x, const auto& y) { return x.first < y.first; });
  // Earlier callbacks may deactivate, destroy or already wake later entries.
  for (const auto& [order, handle] : ordered) {
    // The handle gives null for a behaviour that is gone, where a plain pointer would dangle.
    Behaviour* b = handle.Get();
    if (b != nullptr && b->gameObject()->activeInHierarchy()) AwakeAndEnable(*b);
  }
}

// Lists an object's own behaviours before those of its children. A child switched off by itself
// stops the descent, and its subtree stays inactive.
void Runtime::SetActiveSilently(GameObject& g, bool parentActive, std::vector<Behaviour*>& woken) {
  if (!g.activeSelf_ || !parentActive || g.activeInHierarchy_ || g.IsDestroyed()) return;
  g.activeInHierarchy_ = true;
  for (const auto& c : g.components_) {
    if (auto* b = AsBehaviour(c.get())) woken.push_back(b);
  }
  for (const auto& child : g.children_) SetActiveSilently(*child, true, woken);
}

// ---- destruction ----------------------------------------------------------------------------

void Object::Destroy(Object* object) {
  if (object != nullptr && Runtime::Exists()) Runtime::Current().Destroy(object);
}

// Takes effect in two steps: the object is marked and leaves the update lists now, while its
// callbacks and release wait for FlushDestroys. Asking twice is harmless, because a marked object
// is not queued again.
void Runtime::Destroy(Object* object) {
  if (object == nullptr || object->IsDestroyed()) return;
  if (GameObject* g = AsGameObject(object)) {
    MarkDestroyed(*g);
  } else if (auto* c = dynamic_cast<Component*>(object)) {
    if (dynamic_cast<Transform*>(c) != nullptr) {
      Debug::LogError("A Transform cannot be destroyed on its own; destroy its GameObject");
      return;
    }
    c->MarkDestroyed();
    if (auto* b = AsBehaviour(c)) RemoveFromLists(*b);
  } else if (auto* a = dynamic_cast<Asset*>(object)) {
    if (!a->path().empty()) {
      RefuseAssetDestroy(*a);
      return;
    }
    a->MarkDestroyed();
  } else {
    return;
  }
  // Stored as slot and generation, not as a pointer, so an entry can outlast its object, as when a
  // queued child is freed with its parent.
  destroyQueue_.push_back({object->slotIndex(), object->slotGeneration()});
}

// Loaded assets are shared by everything that loads the path: destroying one would pull it from
// under the others. Said once per asset.
void Runtime::RefuseAssetDestroy(const Asset& asset) {
  static auto* told = new std::set<std::string>;
  if (!told->insert(asset.path()).second) return;
  Debug::LogError("Destroy on the asset '" + asset.path() +
                  "' is refused: assets from the assets folder live for the run; destroy a copy made from it instead");
}

// An object marked before has every component marked and out of the lists already (one added
// since is marked as it is attached); only children added since are new.
void Runtime::MarkDestroyed(GameObject& g) {
  if (!g.IsDestroyed()) {
    g.MarkDestroyed();
    for (auto& c : g.components_) {
      c->MarkDestroyed();
      if (auto* b = AsBehaviour(c.get())) RemoveFromLists(*b);
    }
  }
  // Runs for a marked object too, since children may have been attached after it was marked. No
  // callback is called here.
  for (auto& child : g.children_) MarkDestroyed(*child);
}

// The batch's storage goes back to the queue afterwards: a large teardown neither frees nor
// allocates it again (a nested flush takes whatever storage is spare then).
void Runtime::FlushDestroys() {
  while (!destroyQueue_.empty()) {
    std::vector<PendingDestroy> batch = std::move(spareDestroyQueue_);
    batch.clear();
    // Destroy calls made by the callbacks below go to the emptied queue, and the outer loop takes
    // them in the next round.
    batch.swap(destroyQueue_);
    for (const PendingDestroy& p : batch) {
      Object* o = detail::LookupObject(p.slot, p.generation);
      if (o == nullptr) continue;  // freed with its parent already
      if (GameObject* g = AsGameObject(o)) {
        DestroyGameObjectNow(*g);
      } else if (auto* c = dynamic_cast<Component*>(o)) {
        DestroyComponentNow(*c);
      } else if (auto* a = dynamic_cast<Asset*>(o); a != nullptr && a->release_) {
        // Moved out first, so it cannot run twice and the callable stays alive even if its own
        // call frees the asset.
        const auto release = std::move(a->release_);
        release();
      }
    }
    batch.clear();
    if (batch.capacity() > spareDestroyQueue_.capacity()) spareDestroyQueue_ = std::move(batch);
  }
}

// Children come before the object's own components. The loops re-read the sizes because a callback
// may add to either list.
void Runtime::RunDestroyCallbacks(GameObject& g) {
  for (std::size_t i = 0; i < g.children_.size(); ++i) RunDestroyCallbacks(*g.children_[i]);
  for (std::size_t i = 0; i < g.components_.size(); ++i) {
    auto* b = AsBehaviour(g.components_[i].get());
    if (b == nullptr) continue;
    DisableBehaviour(*b);
    routines_.StopAll(b);
    // A behaviour that never woke gets no OnDestroy. Clearing the flag before the call keeps it
    // from being called again.
    if (b->flags_ & Behaviour::kAwoken) {
      b->flags_ &= ~Behaviour::kAwoken;
      CallGuarded(*b, "OnDestroy", [b] { b->OnDestroy(); });
    }
  }
}

void Runtime::DestroyGameObjectNow(GameObject& g) {
  MarkDestroyed(g);  // children added during the callbacks go too
  RunDestroyCallbacks(g);
  std::unique_ptr<GameObject> owned;
  if (GameObject* parent = g.parent_) {
    auto& siblings = parent->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == &g; });
    if (it != siblings.end()) {
      // Ownership is taken out before the erase, so the object's destructor runs at the end of
      // this function, when the sibling list is whole again.
      owned = std::move(*it);
      siblings.erase(it);
    }
  } else if (g.scene_ != nullptr) {
    owned = g.scene_->Take(&g);
  }
}

// The callbacks run while the component is still attached, so OnDestroy can reach its object and
// siblings. The component is freed before this returns.
void Runtime::DestroyComponentNow(Component& c) {
  if (auto* b = AsBehaviour(&c)) {
    DisableBehaviour(*b);
    routines_.StopAll(b);
    if (b->flags_ & Behaviour::kAwoken) {
      b->flags_ &= ~Behaviour::kAwoken;
      CallGuarded(*b, "OnDestroy", [b] { b->OnDestroy(); });
    }
  }
  GameObject* g = c.gameObject();
  auto& list = g->components_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == &c; });
  if (it != list.end()) {
    std::unique_ptr<Component> owned = std::move(*it);
    list.erase(it);
  }
}

// Skips the queue: c is deleted on return and must not be used afterwards. An earlier queue entry
// for it then finds nothing.
void Runtime::DestroyComponentImmediate(Component* c) {
  if (c == nullptr || dynamic_cast<Transform*>(c) != nullptr) return;
  c->MarkDestroyed();
  if (auto* b = AsBehaviour(c)) RemoveFromLists(*b);
  DestroyComponentNow(*c);
}

// ---- scenes ---------------------------------------------------------------------------------

Scene& Runtime::CreateScene(std::string name, int buildIndex) {
  // Each scene has its own allocation, so references handed out stay valid when the vector grows.
  scenes_.push_back(std::make_unique<Scene>(std::move(name), buildIndex));
  return *scenes_.back();
}

void Runtime::SetActiveScene(Scene& scene) { activeScene_ = &scene; }

void Runtime::UnloadScene(Scene& scene) {
  // Reverse scene order, children before parents. Asking for a destroy calls nothing and leaves
  // the roots in place, so they are read where they are.
  for (auto it = scene.roots_.rbegin(); it != scene.roots_.rend(); ++it) Destroy(it->get());
  // This empties the whole queue, including objects of other scenes that were waiting for the end
  // of the phase.
  FlushDestroys();
  routines_.Sweep();
  // The keep scene loses its objects but stays, because keepScene_ must point to a scene for the
  // whole run. Any other scene is deleted below, so the caller's reference is dead afterwards.
  if (&scene == keepScene_) return;
  scene.loaded_ = false;
  if (activeScene_ == &scene) activeScene_ = nullptr;
  std::erase_if(scenes_, [&](const auto& s) { return s.get() == &scene; });
  // Leaves an empty scene as the active one, so activeScene_ is not null once this returns.
  if (activeScene_ == nullptr) activeScene_ = &CreateScene("Untitled", -1);
}

void Runtime::DontDestroyOnLoad(GameObject* object) {
  if (object == nullptr) return;
  // Scenes own root objects only, so the whole tree above and below the given object moves with
  // it.
  GameObject* root = object->transform()->root()->gameObject();
  if (root->scene_ == keepScene_) return;
  std::unique_ptr<GameObject> owned = root->scene_->Take(root);
  if (!owned) return;
  keepScene_->Adopt(std::move(owned));
}

// A copy of the list, keep scene included, so a caller can walk it while scenes are added or
// removed.
std::vector<Scene*> Runtime::loadedScenes() const {
  std::vector<Scene*> out;
  for (const auto& s : scenes_) out.push_back(s.get());
  return out;
}

GameObject* Runtime::FindGameObject(std::string_view name) const {
  GameObject* found = nullptr;
  ForEachObject(false, [&](GameObject& g) {
    // The visit is not cut short after a match; the null test is what makes the first one win.
    if (found == nullptr && g.name() == name) found = &g;
  });
  return found;
}

// ---- order, systems, application ------------------------------------------------------------

void Runtime::SetExecutionOrder(std::string typeName, int order) { executionOrder_[std::move(typeName)] = order; }

// The nearest type with an entry decides. If only a base is set to 10, a derived type gets 10;
// give the derived type -5 and it gets -5.
int Runtime::ExecutionOrderOf(const TypeInfo& type) const {
  for (const TypeInfo* t = &type; t != nullptr; t = t->base()) {
    auto it = executionOrder_.find(t->name());
    if (it != executionOrder_.end()) return it->second;
  }
  return 0;
}

// Adding twice has no effect. The pointer is not owned, so a system must be removed before it is
// destroyed, or the next frame would call into it.
void Runtime::AddSystem(EngineSystem* system) {
  if (std::find(systems_.begin(), systems_.end(), system) == systems_.end()) systems_.push_back(system);
}

void Runtime::RemoveSystem(EngineSystem* system) { std::erase(systems_, system); }

// A host call-back is a message by name to the named object's components (any scene).
void Runtime::DeliverHostCallbacks() {
  HostCallbacks::DeliverQueued([this](const HostCallback& c) {
    GameObject* target = FindGameObject(c.object);
    if (target == nullptr) return HostDelivery::NoObject;
    // Looked up before sending, so that the sender's queue can tell a missing method from a
    // missing object.
    const bool hasMethod = std::any_of(target->components().begin(), target->components().end(), [&](const auto& comp) {
      return !comp->IsDestroyed() && comp->GetType().FindMethod(c.method) != nullptr;
    });
    if (!hasMethod) return HostDelivery::NoMethod;
    target->SendMessage(c.method, c.argument ? MessageArg(*c.argument) : MessageArg());
    return HostDelivery::Delivered;
  });
}

void Runtime::PostApplicationPause(bool paused) { pauseQueue_.push_back(paused); }

void Runtime::DeliverPause(bool paused) {
  for (Behaviour* b : FindObjectsOfType<Behaviour>()) {
    // Tested at the moment of the call, because an earlier callback may have disabled this
    // behaviour.
    if (b->isActiveAndEnabled()) CallGuarded(*b, "OnApplicationPause", [b, paused] { b->OnApplicationPause(paused); });
  }
  applicationPaused.Invoke(paused);
}

// OnApplicationQuit and the quitting event come first, while every scene still stands. Then scenes
// and roots go in reverse order, with OnDisable and OnDestroy run by the flush. Frame does nothing
// from then on.
void Runtime::Shutdown() {
  if (shutDown_) return;
  for (Behaviour* b : FindObjectsOfType<Behaviour>()) {
    if (b->isActiveAndEnabled()) CallGuarded(*b, "OnApplicationQuit", [b] { b->OnApplicationQuit(); });
  }
  applicationQuitting.Invoke();
  shutDown_ = true;
  std::vector<Scene*> scenes = loadedScenes();
  for (auto it = scenes.rbegin(); it != scenes.rend(); ++it) {
    std::vector<GameObject*> roots = (*it)->GetRootGameObjects();
    for (auto r = roots.rbegin(); r != roots.rend(); ++r) Destroy(*r);
  }
  FlushDestroys();
  // Cleared after the flush, so routines started by the last OnDestroy callbacks end as well.
  routines_.Clear();
}

}  // namespace engine
