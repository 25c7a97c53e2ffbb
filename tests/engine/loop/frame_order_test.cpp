#include <gtest/gtest.h>

#include "engine/base/time.h"
#include "engine/loop/headless_driver.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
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
    Probe::Start();
    StartRoutine(Loop());
  }
  Routine Loop() {
    for (;;) {
      co_await WaitForNextFrame{};
      Say("routine");
      co_await WaitForEndOfFrame{};
      Say("end-of-frame");
    }
  }
};

}  // namespace

TEST(FrameOrder, PhasesRunInTheDocumentedOrder) {
  Recorder rec;
  Runtime runtime{RuntimeOptions{0.02f}};
  PhaseSystem system(rec);
  runtime.AddSystem(&system);
  GameObject::Create("a")->AddComponent<RoutineProbe>(&rec, "a");
  runtime.Frame(0.02f);
  rec.Clear();
  runtime.Frame(0.02f);
  EXPECT_EQ(rec.events, (Events{"sys:start", "a:fixed", "sys:physics", "a:update", "a:routine", "sys:animate",
                                "a:late", "sys:particles", "sys:audio", "sys:render", "a:end-of-frame", "sys:end"}));
  runtime.RemoveSystem(&system);
}

TEST(HeadlessDriver, RunsFixedFramesUntilItsLimit) {
  Runtime runtime;
  HeadlessDriver byFrames(runtime, DriverOptions{0.05f, false, 7, -1});
  EXPECT_EQ(byFrames.Run(), 7);
  EXPECT_FLOAT_EQ(Time::time(), 0.35f);
}

TEST(HeadlessDriver, RunsForSecondsOfGameTime) {
  Runtime runtime;
  HeadlessDriver bySeconds(runtime, DriverOptions{0.1f, false, -1, 1.0f});
  EXPECT_EQ(bySeconds.Run(), 10);
}
