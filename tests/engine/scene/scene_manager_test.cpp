/*
 * Drives SceneManager frame by frame and checks when a load takes effect. A request only queues;
 * at the start of a later frame the old scene is torn down, then the new one wakes, and its starts
 * follow in that same frame. The fixture gives the manager three scenes, numbered by their place
 * in the list, and a pool of one worker for the async loads. The static calls in the tests work on
 * that manager, and the probe events in rec show the order.
 */
#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/loop/runtime.h"
#include "engine/object/scene.h"
#include "engine/platform/worker_pool.h"
#include "engine/scene/scene_manager.h"
#include "tests/engine/scene/scene_test_support.h"

using namespace engine;
using namespace scene_test;
using Events = std::vector<std::string>;

namespace {

// Used for both the runtime's options and the frame length, so a frame covers exactly one step.
constexpr float kStep = 0.02f;

class SceneManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterTestTypes();
    SceneProbe::recorder = &rec;
  }
  void TearDown() override {
    SceneProbe::recorder = nullptr;
    SceneProbe::hook = nullptr;
  }
  void Frame() { runtime.Frame(kStep); }

  testing_support::Recorder rec;
  Runtime runtime{RuntimeOptions{kStep}};
  WorkerPool pool{1};
  // Declared last and so destroyed first, because it refers to both runtime and pool. By position
  // in the list, A is 0, B is 1 and Broken is 2.
  SceneManager scenes{runtime,
                      {{"A", "scenes/a.scene.json"}, {"B", "scenes/b.scene.json"}, {"Broken", "scenes/broken.scene.json"}},
                      &pool};
};

TEST_F(SceneManagerTest, SynchronousLoadWaitsForTheNextFrameStart) {
  ASSERT_TRUE(SceneManager::LoadScene("A"));
  EXPECT_TRUE(rec.events.empty());
  // The scene the runtime began with is not in the list, hence -1.
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), -1);
  Frame();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "A");
  EXPECT_EQ(SceneManager::GetActiveScene().buildIndex(), 0);
  // One frame carries the scene from its load to its starts.
  EXPECT_EQ(rec.With("a1:"), (Events{"a1:awake", "a1:enable", "a1:start"}));
}

TEST_F(SceneManagerTest, UnknownScenesAreRefused) {
  Debug::SetEcho(false, false);
  EXPECT_FALSE(SceneManager::LoadScene("Nowhere"));
  // Past the end of the three listed scenes; the -1 below lies before the beginning.
  EXPECT_FALSE(SceneManager::LoadScene(7));
  EXPECT_EQ(SceneManager::LoadSceneAsync(-1), nullptr);
  Debug::SetEcho(false, true);
}

TEST_F(SceneManagerTest, OldSceneIsTornDownBeforeTheNewOneWakes) {
  SceneManager::LoadScene("A");
  Frame();
  rec.Clear();
  SceneManager::LoadScene(1);
  Frame();
  // Last root first, children before parents, then the whole new scene wakes before any start.
  EXPECT_EQ(rec.events, (Events{"a2:disable", "a2:destroy", "a1c:disable", "a1c:destroy", "a1:disable",
                                "a1:destroy", "b1:awake", "b1:enable", "b2:awake", "b2:enable", "b1:start",
                                "b2:start"}));
  EXPECT_EQ(runtime.FindGameObject("A1"), nullptr);
}

TEST_F(SceneManagerTest, AsyncLoadHoldsAtNinetyPercentUntilAllowed) {
  SceneManager::LoadScene("A");
  Frame();
  rec.Clear();
  auto op = SceneManager::LoadSceneAsync(1);
  ASSERT_NE(op, nullptr);
  op->SetAllowSceneActivation(false);
  // With the background work finished, progress can stop at 0.9 only because activation is held
  // back.
  pool.WaitAll();
  for (int i = 0; i < 5; ++i) {
    Frame();
    EXPECT_EQ(op->progress(), 0.9f);
    EXPECT_FALSE(op->isDone());
  }
  EXPECT_TRUE(rec.events.empty());  // frames went on; nothing was torn down
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "A");
  op->SetAllowSceneActivation(true);
  EXPECT_FALSE(op->isDone());  // activation waits for the frame start
  Frame();
  EXPECT_TRUE(op->isDone());
  EXPECT_EQ(op->progress(), 1.0f);
  EXPECT_EQ(op->error(), "");
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "B");
  const auto events = rec.events;
  const auto lastDestroy = std::find(events.begin(), events.end(), "a1:destroy");
  const auto firstWake = std::find(events.begin(), events.end(), "b1:awake");
  // A wake that was never recorded would be end(), which any found destroy precedes, so both must
  // exist before they are compared.
  ASSERT_NE(lastDestroy, events.end());
  ASSERT_NE(firstWake, events.end());
  EXPECT_LT(lastDestroy, firstWake);
}

TEST_F(SceneManagerTest, ObjectsKeptAcrossLoadsSurviveAndKeepRunning) {
  SceneManager::LoadScene("A");
  Frame();
  GameObject* keeper = GameObject::Create("Keeper");
  keeper->AddComponent<SceneProbe>()->label = "keep";
  runtime.DontDestroyOnLoad(keeper);
  // Lets the keeper's start happen now; otherwise it would appear in the record after the clear.
  Frame();
  rec.Clear();
  SceneManager::LoadScene("B");
  Frame();
  // Silence means that the keeper was neither disabled and destroyed nor woken a second time.
  EXPECT_TRUE(rec.With("keep").empty());
  EXPECT_EQ(runtime.FindGameObject("Keeper"), keeper);
  EXPECT_EQ(keeper->scene(), &runtime.dontDestroyOnLoadScene());
}

TEST_F(SceneManagerTest, LoadAskedForInsideAWakeIsDeferredAndNotRepeated) {
  // Runs inside a1's Awake, while A is still being activated. That activation has to finish before
  // B gets its turn.
  SceneProbe::hook = [](SceneProbe& p) {
    if (p.label == "a1") {
      SceneManager::LoadScene("B");
      SceneManager::LoadScene("B");  // the same scene while pending: dropped
    }
  };
  SceneManager::LoadScene("A");
  Frame();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "A");
  SceneProbe::hook = nullptr;
  rec.Clear();
  Frame();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "B");
  EXPECT_EQ(rec.With("b1:awake").size(), 1u);
  rec.Clear();
  // One more frame, in which a second queued request for B would load it again.
  Frame();
  EXPECT_TRUE(rec.With("b1:awake").empty());
}

TEST_F(SceneManagerTest, LevelClockRestartsAtActivationAndListenersHearIt) {
  int loaded = 0;
  scenes.sceneLoaded.Add([&](Scene& s) { loaded += s.name() == "B" ? 1 : 0; });
  // Ten frames of 0.02 bring the level clock to about 0.2, so the zero below can only come from a
  // restart.
  for (int i = 0; i < 10; ++i) Frame();
  SceneManager::LoadScene("B");
  Frame();
  EXPECT_EQ(loaded, 1);
  EXPECT_FLOAT_EQ(Time::timeSinceLevelLoad(), 0.0f);
}

TEST_F(SceneManagerTest, ABrokenSceneFailsItsOperationAndLeavesTheCurrentOne) {
  SceneManager::LoadScene("A");
  Frame();
  Debug::SetEcho(false, false);
  auto op = SceneManager::LoadSceneAsync("Broken");
  // The file has been dealt with before the frame, so that one frame is enough to settle the
  // operation.
  pool.WaitAll();
  Frame();
  Debug::SetEcho(false, true);
  EXPECT_TRUE(op->isDone());
  EXPECT_NE(op->error().find("unknown component type"), std::string::npos) << op->error();
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "A");
  EXPECT_NE(runtime.FindGameObject("A1"), nullptr);
}

}  // namespace
