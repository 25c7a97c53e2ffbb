/*
 * Checks the frame rate readout, its formatting and colours, the frame graph's ring of samples and
 * the table of test scenes. The component tests add a component to an empty scene and feed it
 * frames of a known length, so the expected rates follow from the step. The formatting, colour and
 * table tests call static functions and need no frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "devtools/stats/fps_counter.h"
#include "devtools/stats/test_scenes_gui.h"
#include "devtools/stats/vert_graph_updater.h"
#include "engine/base/time.h"
#include "tests/devtools/devtools_fixture.h"

namespace devtools_test {
namespace {

using zanthe::FPSCounter;

class FpsCounterTest : public DevtoolsTest {};

TEST_F(FpsCounterTest, ASteady60FramesASecondReads60And16Point7MsInGreen) {
  auto* counter = engine::GameObject::Create("FPS")->AddComponent<FPSCounter>();
  // 31 frames of 1/60 s are 0.517 s, just past the sampling interval. Each lasts 16.67 ms, shown
  // as 16.7, and 1 / 0.02 s gives 50 fixed steps a second.
  Frames(31);  // the first sample after half a second
  EXPECT_EQ(counter->FirstLine(), "60.0 FPS 16.7 ms");
  EXPECT_EQ(counter->SecondLine(), "50.0 Fixed Q: 0") << "fixed steps of 0.02 s";
  EXPECT_EQ(counter->color(), engine::Color::Green());
}

TEST_F(FpsCounterTest, ASlowRunSamplesItsOwnRateAndColour) {
  auto* counter = engine::GameObject::Create("FPS")->AddComponent<FPSCounter>();
  counter->nbDecimal = 12;  // used as 10
  // 0.125 s is exact in binary and 1 / 0.125 is 8, so all ten decimals are zero. The decimals
  // setting leaves the milliseconds at one place.
  for (int i = 0; i < 6; ++i) Frame(0.125f);
  EXPECT_EQ(counter->sFPS(), "8.0000000000");
  EXPECT_EQ(counter->sMS(), "125.0");
  EXPECT_EQ(counter->color(), engine::Color::Yellow());
}

TEST(FpsColourTest, GreenFrom30RedAbove10YellowAt10AndBelow) {
  struct Case {
    float rate;
    engine::Color colour;
  } cases[] = {{60.0f, engine::Color::Green()}, {30.0f, engine::Color::Green()}, {29.9f, engine::Color::Red()},
               {10.01f, engine::Color::Red()},  {10.0f, engine::Color::Yellow()}, {0.0f, engine::Color::Yellow()}};
  for (const Case& c : cases) EXPECT_EQ(FPSCounter::RateColor(c.rate), c.colour) << c.rate;
}

TEST(FpsFormatTest, FixedPointWithTheDecimalsClampedTo0Through10) {
  EXPECT_EQ(FPSCounter::Format(59.96f, 1), "60.0");
  EXPECT_EQ(FPSCounter::Format(59.96f, -3), "60");
  EXPECT_EQ(FPSCounter::Format(1.5f, 20), "1.5000000000");
}

class FrameGraphTest : public DevtoolsTest {};

TEST_F(FrameGraphTest, TheGraphWritesIndex98ThenWrapsToIndex0) {
  auto* graph = engine::GameObject::Create("Graph")->AddComponent<zanthe::VertGraphUpdater>();
  // graphIndex is the next place to write: 99 means that index 98 has just been filled, and the
  // next sample wraps to index 0 and leaves it at 1.
  ASSERT_TRUE(RunUntil([&] { return graph->graphIndex() == 99; }, 1000));
  ASSERT_EQ(graph->arrayValues().size(), 99u);
  EXPECT_NEAR(graph->arrayValues()[98], 60.0f, 0.01f);
  // Slower frames now: the next sample goes to index 0.
  for (int i = 0; i < 200 && graph->graphIndex() != 1; ++i) Frame(1.0f / 30.0f);
  EXPECT_EQ(graph->graphIndex(), 1);
  EXPECT_NEAR(graph->arrayValues()[0], 30.0f, 0.5f);
  EXPECT_NEAR(graph->arrayValues()[1], 60.0f, 0.01f) << "the rest of the ring is unchanged";
}

TEST(TestScenesTest, TheEightTestScenesByTheirOwnNumbers) {
  EXPECT_EQ(zanthe::TestScenesGUI::GetTestSceneNamesAsList(),
            (std::vector<std::string>{"Lobby", "Laboratory-Corridor", "Laboratory", "Kitchen-Corridor", "Kitchen",
                                      "TopFloor-Corridor", "TopFloor", "Basement"}));
  // These numbers are not build indices: Kitchen is 4 here but 7 in the HUD's level list. 8 is one
  // past the last and gives null.
  ASSERT_NE(zanthe::TestScenesGUI::GetTestScene(4), nullptr);
  EXPECT_EQ(zanthe::TestScenesGUI::GetTestScene(4)->name, "Kitchen");
  EXPECT_EQ(zanthe::TestScenesGUI::GetTestScene(8), nullptr);
}

}  // namespace
}  // namespace devtools_test
