/*
 * Checks the order in which one frame reaches gestures, systems, updates, rendering, the GUI pass
 * and routines waiting for the end of the frame. The system, the probe and the gesture handler
 * write to one recorder, so the order of its entries is the order of the calls.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/loop/routine.h"
#include "engine/loop/system.h"
#include "tests/engine/gui/gui_test_support.h"
#include "tests/support/recorder.h"

namespace engine {
namespace {

using testing_support::Recorder;
using Events = std::vector<std::string>;

class StepSystem : public EngineSystem {
 public:
  explicit StepSystem(Recorder& r) : rec(r) {}
  Recorder& rec;
  void FrameStart() override { rec.Add("systems: frame start"); }
  void Render() override { rec.Add("systems: render"); }
  void FrameEnd() override { rec.Add("systems: frame end"); }
};

class StepProbe : public GuiBehaviour {
  ENGINE_OBJECT(StepProbe, GuiBehaviour)

 public:
  explicit StepProbe(Recorder* r) : rec(r) {}
  Recorder* rec;

 protected:
  void Start() override { StartRoutine(AtEndOfFrame()); }
  void Update() override { rec->Add("update"); }
  void OnGUI() override { rec->Add("gui"); }
  Routine AtEndOfFrame() {
    for (;;) {
      co_await WaitForEndOfFrame{};
      rec->Add("end of frame");
    }
  }
};

class FrameSteps : public gui_test::GuiFixture {};

TEST_F(FrameSteps, GesturesFollowTheTouchesAndTheGuiPassFollowsRendering) {
  Recorder rec;
  StepSystem system(rec);
  runtime.AddSystem(&system);
  GameObject::Create("probe")->AddComponent<StepProbe>(&rec);
  GestureRecognizer::fingerDown().Add([&](const FingerDownEvent&) { rec.Add("gesture"); });
  // The probe starts and its routine reaches its first wait in this step; clearing the recorder
  // leaves just the next frame to compare.
  Step();
  rec.Clear();
  Input::Queue(TouchEvent{0, TouchPhase::Began, Vector2(1, 1)});
  Step();
  EXPECT_EQ(rec.events, (Events{"gesture", "systems: frame start", "update", "systems: render", "gui", "end of frame",
                                "systems: frame end"}));
  // The system is a local and is destroyed before the fixture's runtime, so it must be
  // unregistered here.
  runtime.RemoveSystem(&system);
}

}  // namespace
}  // namespace engine
