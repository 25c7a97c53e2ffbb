/*
 * Checks the order of the phases within a frame and the limits at which a headless driver stops.
 * PhaseRun connects a recording system and a recording probe to one event list, runs a first frame
 * so that start-up is over, and clears the list. A test then steps one more frame and compares
 * what was written.
 */
#include <gtest/gtest.h>

#include "engine/base/time.h"
#include "engine/loop/headless_driver.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/platform/host_callbacks.h"
#include "tests/support/recorder.h"

using namespace engine;
using testing_support::Probe;
using testing_support::Recorder;
using Events = std::vector<std::string>;

namespace {

class PhaseSystem : public EngineSystem {
 public:
  explicit PhaseSystem(Recorder& r) : rec(r) {}
  Recorder& rec;
  void FrameStart() override { rec.Add("sys:start"); }
  void FixedStep(float) override { rec.Add("sys:physics"); }
  void Animate(float) override { rec.Add("sys:animate"); }
  void Particles(float) override { rec.Add("sys:particles"); }
  void AudioSync(float) override { rec.Add("sys:audio"); }
  void Render() override { rec.Add("sys:render"); }
  void FrameEnd() override { rec.Add("sys:end"); }
};

class RoutineProbe : public Probe {
  ENGINE_OBJECT(RoutineProbe, Probe)
 public:
  using Probe::Probe;

 protected:
  void Start() override {
    // The base class has its own start step, which the override would otherwise replace.
    Probe::Start();
    StartRoutine(Loop());
  }
  // Each pass waits twice, so a frame logs one entry after the updates and one after rendering.
  // The next pass cannot resume before the following frame.
  Routine Loop() {
    for (;;) {
      co_await WaitForNextFrame{};
      Say("routine");
      co_await WaitForEndOfFrame{};
      Say("end-of-frame");
    }
  }
};

class CallbackProbe : public Probe {
  ENGINE_OBJECT(CallbackProbe, Probe)
 public:
  using Probe::Probe;
  // Registers the method under the name that the test posts, so that a callback can find it by
  // text.
  static void DeclareMethods(MethodTable<CallbackProbe>& t) { t.Add("Ping", &CallbackProbe::Ping); }
  void Ping(std::string text) { Say(("callback " + text).c_str()); }
};

}  // namespace

// A runtime whose phases are recorded, with one object "a" carrying probe P, past its first frame.
template <class P>
struct PhaseRun {
  PhaseRun() {
    runtime.AddSystem(&system);
    GameObject::Create("a")->AddComponent<P>(&rec, "a");
    runtime.Frame(0.02f);
    rec.Clear();
  }
  // Members are destroyed in reverse order, the system before the runtime, so the runtime must let
  // go of it first.
  ~PhaseRun() { runtime.RemoveSystem(&system); }
  Recorder rec;
  // The fixed step equals the frame time the tests use, so each expected list holds a single fixed
  // step.
  Runtime runtime{RuntimeOptions{0.02f}};
  PhaseSystem system{rec};
};

TEST(FrameOrder, PhasesRunInTheDocumentedOrder) {
  PhaseRun<RoutineProbe> run;
  run.runtime.Frame(0.02f);
  EXPECT_EQ(run.rec.events, (Events{"sys:start", "a:fixed", "sys:physics", "a:update", "a:routine", "sys:animate",
                                    "a:late", "sys:particles", "sys:audio", "sys:render", "a:end-of-frame", "sys:end"}));
}

TEST(FrameOrder, HostCallbacksArriveAfterPauseDeliveryAndBeforeTheSystemsFrameStart) {
  HostCallbacks::Clear();
  PhaseRun<CallbackProbe> run;
  // Posted before the pause but expected after it: the frame's own order decides, not the order of
  // posting.
  HostCallbacks::Post("a", "Ping", "1");
  run.runtime.PostApplicationPause(true);
  run.runtime.Frame(0.02f);
  const Events& e = run.rec.events;
  ASSERT_GE(e.size(), 4u);
  EXPECT_EQ(Events(e.begin(), e.begin() + 4), (Events{"a:pause", "a:callback 1", "sys:start", "a:fixed"}));
}

TEST(HeadlessDriver, RunsFixedFramesUntilItsLimit) {
  Runtime runtime;
  // A limit of -1 is off, so this driver stops on frames alone, after 7 * 0.05 = 0.35 s.
  HeadlessDriver byFrames(runtime, DriverOptions{0.05f, false, 7, -1});
  EXPECT_EQ(byFrames.Run(), 7);
  EXPECT_FLOAT_EQ(Time::time(), 0.35f);
}

TEST(HeadlessDriver, RunsForSecondsOfGameTime) {
  Runtime runtime;
  HeadlessDriver bySeconds(runtime, DriverOptions{0.1f, false, -1, 1.0f});
  EXPECT_EQ(bySeconds.Run(), 10);
}
