#include "rooms/topfloor_puzzles/topfloor_rythm_cube.h"
#include "tests/rooms/topfloor_puzzles/cube_scene.h"

namespace cube_tests {
namespace {

using State = TopFloorRythmCubeBeatState;

class RhythmTest : public CubeScene {
 protected:
  TopFloorRythmCube* Rhythm() const { return Puzzle<TopFloorRythmCube>(); }
  TopFloorRythmCubeBeat* Beat(int i) const { return Rhythm()->cubeBeats[static_cast<std::size_t>(i)]; }
  // Any press reaches the chain: there is no hit test on the cubes.
  void Press() { Tap(OnTable(0.0f, 0.3f, -0.9f)); }
};

TEST_F(RhythmTest, ALatePressLetsTheBallsDownAndTheFirstCubeRingsForEveryCubeThatPoppedUpAndOnce) {
  Load();
  StartAt(3);
  Seconds(0.5f);
  Press();
  Seconds(0.9f);
  EXPECT_EQ(Beat(1)->state(), State::Appearing);
  Seconds(2.5f);  // the second cube finished appearing unpressed and vanished
  EXPECT_EQ(Beat(1)->state(), State::None);
  EXPECT_EQ(Count("topfloor: sound rythmCube_callNotAnsweredBeepEffect"), 2);
  EXPECT_EQ(Beat(0)->state(), State::Idle);
  EXPECT_EQ(Rhythm()->maxBeatCount, 0);
}

TEST_F(RhythmTest, PressingAgainWhileTheBallRisesSendsItDownWithTheCancelledTone) {
  Load();
  StartAt(3);
  Seconds(0.5f);
  Press();
  Seconds(0.3f);
  Press();  // before the next cube pops up
  EXPECT_EQ(Beat(0)->state(), State::BallGoingDown);
  Seconds(1.5f);
  EXPECT_EQ(Count("topfloor: sound rythmCube_cancelledCallBeepEffect"), 1);
  EXPECT_EQ(Count("topfloor: sound rythmCube_callNotAnsweredBeepEffect"), 0);
  EXPECT_EQ(Beat(1)->state(), State::None);
}

TEST_F(RhythmTest, OnceTheChainIsClosedNoCubeTakesAPressAndThePuzzleIsSolved) {
  Load();
  StartAt(3);
  Seconds(0.5f);
  for (int i = 0; i < 4; ++i) {
    Press();
    Seconds(1.0f - 2 * kFrame);
  }
  EXPECT_TRUE(Logged("topfloor: rhythm cube 0 closes the chain"));
  Press();
  for (int i = 0; i < 4; ++i) EXPECT_FALSE(Beat(i)->HoldsTouch()) << i;
  Seconds(8.0f);
  EXPECT_EQ(Step(), 4);
}

// A chain of three: with every cube waiting, a press walks round it once and stops.
TEST_F(RhythmTest, APressOnAShortChainWhereEveryCubeWaitsEndsItsWalk) {
  auto beat = [](int id, float x) {
    return R"({"id": )" + std::to_string(id) + R"(, "name": "Beat", "position": [)" + std::to_string(x) +
           R"(, 1.03, 5.6], "components": [{"type": "TopFloorRythmCubeBeat"}]})";
  };
  Build(R"({"id": 100, "name": "Cube", "components": [{"type": "TopFloorCube", "magicObjectType": "Cube",
      "shadowSize": [0, 0, 0], "rythmCube": {"puzzleBase": {"ref": 111}}}],
      "children": [{"id": 110, "name": "Rhythm Table", "children": [{"id": 112, "name": "Rhythm", "components": [
        {"type": "TopFloorRythmCube", "id": 111, "sequences": [{"sequencePivot": {"ref": 113}}],
         "jumpOffCurve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]},
         "appearScaleCurve": {"x": {"keys": [{"time": 0, "value": 1}, {"time": 20, "value": 1}]},
                              "y": {"keys": [{"time": 0, "value": 1}, {"time": 20, "value": 1}]}},
         "endJumpOffCurve": {"keys": [{"time": 0, "value": 0}, {"time": 20, "value": 0.1}]}}],
        "children": [{"id": 113, "name": "Chain", "children": [)" +
        beat(120, 0.5f) + "," + beat(121, 1.0f) + "," + beat(122, 1.5f) + "]}]}]}]}");
  StartAt(3);
  ASSERT_EQ(Rhythm()->cubeBeats.size(), 3u);
  // Each press takes the cube that has just popped up; the third throws its ball back into the
  // first, which closes the chain, so every cube now waits on its next.
  for (int i = 0; i < 3; ++i) {
    Press();
    Seconds(1.0f - 2 * kFrame);
  }
  for (int i = 0; i < 3; ++i) ASSERT_EQ(Beat(i)->state(), State::WaitingForNextCube) << i;
  Press();  // walks round once and returns
  for (int i = 0; i < 3; ++i) EXPECT_FALSE(Beat(i)->HoldsTouch()) << i;
}

}  // namespace
}  // namespace cube_tests
