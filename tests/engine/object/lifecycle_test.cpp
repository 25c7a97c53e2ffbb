/*
 * Drives a runtime frame by frame and compares the callbacks that behaviours receive, in order,
 * with a list of expected strings. A Probe reports its callbacks to the recorder as name:event,
 * and an Actor runs a lambda in the middle of a pass to change the world there. Within a frame,
 * start comes first, then fixed, update and late. Many tests run one frame to get start out of the
 * way and then clear the recorder, so that just the events in question are compared.
 */
#include <gtest/gtest.h>

#include "engine/base/time.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"
#include "engine/object/transform.h"
#include "engine/render/mesh_renderer.h"
#include "tests/engine/platform/test_support.h"
#include "tests/support/recorder.h"

using namespace engine;
using testing_support::Probe;
using testing_support::Recorder;
using Events = std::vector<std::string>;

namespace {

constexpr float kStep = 0.02f;

// Gives each test its own runtime and recorder. Members are destroyed in reverse order of
// declaration, so swapping rec and runtime would let the teardown report to a dead recorder.
class LifecycleTest : public ::testing::Test {
 protected:
  Recorder rec;  // outlives the runtime, whose teardown still reports
  Runtime runtime{RuntimeOptions{kStep}};
  // Advances by exactly one fixed step, so a frame brings one fixed callback.
  void Frame() { runtime.Frame(kStep); }
};

// A behaviour that runs an action from one of its callbacks, to change the world mid-pass.
class Actor : public Behaviour {
  ENGINE_OBJECT(Actor, Behaviour)
 public:
  std::function<void()> onUpdate;
  // On an active object Awake runs inside AddComponent, before the caller can set this, so the
  // hook needs an object that is inactive when the component is added.
  std::function<void()> onAwake;

 protected:
  void Awake() override {
    if (onAwake) onAwake();
  }
  // Hooks below clear onUpdate while they run. Calling the member directly would destroy the
  // lambda during its own execution.
  void Update() override {
    if (auto f = onUpdate) f();  // a copy: the hook may replace itself
  }
};

}  // namespace

TEST_F(LifecycleTest, AddedToActiveObjectWakesAtOnceAndStartsAtTheNextFlush) {
  GameObject* g = GameObject::Create("a");
  g->AddComponent<Probe>(&rec, "a");
  // Both events arrive before AddComponent returns; no frame has run yet.
  EXPECT_EQ(rec.events, (Events{"a:awake", "a:enable"}));
  rec.Clear();
  Frame();
  EXPECT_EQ(rec.events, (Events{"a:start", "a:fixed", "a:update", "a:late"}));
}

TEST_F(LifecycleTest, InactiveObjectDefersWakeUntilFirstActivation) {
  GameObject* g = GameObject::Create("a");
  // Has to come before AddComponent, or the probe would wake at once.
  g->SetActive(false);
  g->AddComponent<Probe>(&rec, "a");
  Frame();
  EXPECT_TRUE(rec.events.empty());
  g->SetActive(true);
  EXPECT_EQ(rec.events, (Events{"a:awake", "a:enable"}));
  rec.Clear();
  g->SetActive(false);
  g->SetActive(true);
  EXPECT_EQ(rec.events, (Events{"a:disable", "a:enable"})) << "wake runs once";
}

TEST_F(LifecycleTest, DisabledBehaviourWakesButNeitherEnablesNorStarts) {
  GameObject* g = GameObject::Create("a");
  g->SetActive(false);
  Probe* p = g->AddComponent<Probe>(&rec, "a");
  p->SetEnabled(false);
  g->SetActive(true);
  Frame();
  // Waking depends on the object being active, not on the behaviour being enabled.
  EXPECT_EQ(rec.events, (Events{"a:awake"}));
  rec.Clear();
  p->SetEnabled(true);
  Frame();
  // Enable is sent by SetEnabled itself, and the start that was held back follows in the next
  // frame.
  EXPECT_EQ(rec.events, (Events{"a:enable", "a:start", "a:fixed", "a:update", "a:late"}));
}

TEST_F(LifecycleTest, ParentDeactivationReachesChildrenButKeepsTheirOwnFlag) {
  GameObject* parent = GameObject::Create("parent");
  GameObject* child = GameObject::Create("child", parent->transform());
  child->AddComponent<Probe>(&rec, "c");
  Frame();
  rec.Clear();
  parent->SetActive(false);
  // The child's own flag stays set; its effective state combines that flag with those of its
  // parents.
  EXPECT_TRUE(child->activeSelf());
  EXPECT_FALSE(child->activeInHierarchy());
  Frame();
  EXPECT_EQ(rec.events, (Events{"c:disable"}));
  rec.Clear();
  // Clearing the child's flag before the parent returns means the child's effective state stays
  // off, so no enable is sent.
  child->SetActive(false);
  parent->SetActive(true);
  EXPECT_TRUE(rec.events.empty()) << "own flag still off";
}

TEST_F(LifecycleTest, DestroyDuringUpdateIsDeferredToTheEndOfThePhase) {
  GameObject* victim = GameObject::Create("victim");
  victim->AddComponent<Probe>(&rec, "v");
  GameObject* killer = GameObject::Create("killer");
  Actor* actor = killer->AddComponent<Actor>();
  // Made while the victim is alive, to show that a handle notices the destroy before the object is
  // torn down.
  Handle<GameObject> handle(victim);
  Frame();
  rec.Clear();

  // The killer updates after the victim (creation order) and destroys it mid-pass.
  actor->onUpdate = [&] {
    Object::Destroy(victim);
    EXPECT_FALSE(handle) << "a handle reads empty at once";
    rec.Add("killer:destroyed-victim");
    actor->onUpdate = nullptr;
  };
  Frame();
  // The victim had already updated in this pass. It is torn down before late update, so no v:late
  // appears.
  EXPECT_EQ(rec.events, (Events{"v:fixed", "v:update", "killer:destroyed-victim", "v:disable", "v:destroy"}));
  EXPECT_EQ(handle.Get(), nullptr);
}

TEST_F(LifecycleTest, DestroyRunsChildrenBeforeParents) {
  GameObject* parent = GameObject::Create("parent");
  parent->AddComponent<Probe>(&rec, "p");
  GameObject* child = GameObject::Create("child", parent->transform());
  child->AddComponent<Probe>(&rec, "c");
  Frame();
  rec.Clear();
  Object::Destroy(parent);
  Frame();
  // The child is disabled and destroyed completely before its parent is touched, and neither gets
  // another fixed or update callback.
  EXPECT_EQ(rec.events, (Events{"c:disable", "c:destroy", "p:disable", "p:destroy"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringUpdateWakesInsideTheCallAndStartsBeforeLateUpdate) {
  GameObject* spawner = GameObject::Create("spawner");
  Actor* actor = spawner->AddComponent<Actor>();
  Frame();
  actor->onUpdate = [&] {
    rec.Add("spawn");
    GameObject::Create("new")->AddComponent<Probe>(&rec, "n");
    rec.Add("spawned");
    actor->onUpdate = nullptr;
  };
  Frame();
  // Awake and enable fall between the two markers, so they ran inside AddComponent. The new probe
  // joins too late for this frame's fixed and update passes but starts in time for late.
  EXPECT_EQ(rec.events, (Events{"spawn", "n:awake", "n:enable", "spawned", "n:start", "n:late"}));
  rec.Clear();
  Frame();
  EXPECT_EQ(rec.events, (Events{"n:fixed", "n:update", "n:late"}));
}

TEST_F(LifecycleTest, ExecutionOrderComesBeforeCreationOrder) {
  // Lower numbers run earlier. The probe is created first and would otherwise update first, so the
  // order seen below comes from this setting.
  runtime.SetExecutionOrder("Actor", -200);
  GameObject::Create("late")->AddComponent<Probe>(&rec, "probe");
  Actor* early = GameObject::Create("early")->AddComponent<Actor>();
  early->onUpdate = [&] { rec.Add("actor:update"); };
  Frame();
  rec.Clear();
  Frame();
  EXPECT_EQ(rec.events, (Events{"probe:fixed", "actor:update", "probe:update", "probe:late"}));
}

TEST_F(LifecycleTest, AFrameWithoutElapsedTimeRunsNoTick) {
  GameObject::Create("a")->AddComponent<Probe>(&rec, "a");
  Frame();
  rec.Clear();
  const auto frames = Time::frameCount();
  // NaN fails ordinary comparisons, so a plain test for dt at or below zero would let it through.
  // Infinity would ask for endless fixed steps.
  for (float dt : {0.0f, -1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
    runtime.Frame(dt);
  }
  EXPECT_TRUE(rec.events.empty());
  EXPECT_EQ(Time::frameCount(), frames);
}

TEST_F(LifecycleTest, FixedStepsFollowTheAccumulatedTimeAndReadTheFixedClock) {
  Actor* a = GameObject::Create("a")->AddComponent<Actor>();
  (void)a;
  struct Counter : Behaviour {
    int steps = 0;
    float seenDelta = 0;
    void FixedUpdate() override {
      ++steps;
      // Read inside the step, where the clock must show 0.02 and not the 0.05 of the whole frame.
      seenDelta = Time::deltaTime();
    }
  };
  Counter* c = GameObject::Create("c")->AddComponent<Counter>();
  runtime.Frame(0.05f);  // 2 steps, 0.01 carried
  EXPECT_EQ(c->steps, 2);
  EXPECT_FLOAT_EQ(c->seenDelta, kStep);
  runtime.Frame(0.01f);  // carried 0.01 + 0.01 = one more step
  EXPECT_EQ(c->steps, 3);
  runtime.Frame(10.0f);  // cut to a third of a second: at most 17 steps
  // The frame before left nothing over, so 0.333 / 0.02 = 16.7 gives 16 steps. A seventeenth would
  // need a carry of about 0.007.
  EXPECT_EQ(c->steps, 3 + 16);
}

TEST_F(LifecycleTest, PauseAndQuitReachActiveBehaviours) {
  GameObject::Create("a")->AddComponent<Probe>(&rec, "a");
  GameObject* off = GameObject::Create("off");
  off->AddComponent<Probe>(&rec, "off");
  // Switched off after it has woken, so it still owes a destroy. Its disable is recorded here and
  // cleared below.
  off->SetActive(false);
  Frame();
  rec.Clear();
  runtime.PostApplicationPause(true);
  EXPECT_TRUE(rec.events.empty()) << "delivered at the next frame start";
  Frame();
  // Looks just at the first event, because the normal callbacks of the frame follow the pause.
  EXPECT_EQ(rec.events.front(), "a:pause");
  rec.Clear();
  runtime.Shutdown();
  EXPECT_EQ(rec.events, (Events{"a:quit", "off:destroy", "a:disable", "a:destroy"}))
      << "no quit for inactive objects; a woken object gets its destroy even while inactive";
}

TEST_F(LifecycleTest, ExceptionInACallbackIsLoggedAndTheFrameGoesOn) {
  test_support::LogRecorder logs;
  Actor* bad = GameObject::Create("bad")->AddComponent<Actor>();
  Actor* odd = GameObject::Create("odd")->AddComponent<Actor>();
  GameObject::Create("good")->AddComponent<Probe>(&rec, "good");
  // An exception with a text has it added to the log line. The thrown int has none, so its line
  // just says that the call failed.
  bad->onUpdate = [] { throw std::runtime_error("boom"); };
  odd->onUpdate = [] { throw 7; };
  Frame();
  // The good probe was created last, so its late event shows that both the update pass and the
  // frame went on after the two throws.
  EXPECT_EQ(rec.events.back(), "good:late");
  EXPECT_EQ(logs.errors(), (std::vector<std::string>{"Actor.Update on 'bad': boom", "Actor.Update on 'odd' failed"}));
}

TEST_F(LifecycleTest, DestroyingSomeObjectsKeepsTheOrderOfTheRest) {
  std::vector<GameObject*> made;
  for (const char* name : {"a", "b", "c", "d", "e"}) {
    made.push_back(GameObject::Create(name));
    made.back()->AddComponent<MeshRenderer>();
  }
  runtime.Frame(kStep);
  // Removes two that are not neighbours. Filling a gap with the last entry would give an order
  // such as aec, which the checks below would catch. These two pointers must not be used after the
  // next frame.
  Object::Destroy(made[1]);
  Object::Destroy(made[3]);
  runtime.Frame(kStep);
  std::string roots, renderers;
  for (GameObject* g : runtime.activeScene().GetRootGameObjects()) roots += g->name();
  for (const Renderer* r : Renderer::All()) renderers += r->gameObject()->name();
  EXPECT_EQ(roots, "ace");
  EXPECT_EQ(renderers, "ace");
  // The last object had index 4 and moves down by one for each removed sibling before it.
  EXPECT_EQ(made[4]->transform()->GetSiblingIndex(), 2);
  // A new renderer goes to the end of the list, not into a freed place.
  GameObject::Create("f")->AddComponent<MeshRenderer>();
  renderers.clear();
  for (const Renderer* r : Renderer::All()) renderers += r->gameObject()->name();
  EXPECT_EQ(renderers, "acef");
}
