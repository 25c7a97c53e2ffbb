// The selector above the table: which shape it starts on, which gestures choose the shown
// object, how the index holds still, the fly-in that starts the puzzle, and the return after
// the ceremony. Driven through the scene, touches and frames.
#include <gtest/gtest.h>

#include "engine/math/random.h"
#include "rooms/frontend/lobby.h"
#include "rooms/topfloor/topfloor_magic_object_selector.h"
#include "tests/rooms/topfloor/selector_scene.h"

using namespace topfloor_tests;
using engine::TouchPhase;
using Selector = TopFloorMagicObjectSelector;
using Type = TopFloorMagicObjectType;

namespace {


// With the cube and the fruit pot finished, only the tea machine is left to start on, so every
// seed has to give the same answer. The first load in a round is there to provide the record that
// Finish writes to.
TEST_F(SelectorTest, TheFirstVisitStartsOnAnUnfinishedShapeWhateverTheDraw) {
  for (int seed = 1; seed <= 12; ++seed) {
    SCOPED_TRACE(seed);
    Selector::_lastSelectedMagicObject = Type::None;
    LoadSelector(seed);
    Finish(Type::Cube);
    Finish(Type::FruitPot);
    LoadSelector(seed);
    // The load just above stored the shape it showed. Without this reset the next load would count
    // as a later visit and keep that shape, finished or not.
    Selector::_lastSelectedMagicObject = Type::None;
    LoadSelector(seed);
    EXPECT_EQ(Shown(), Type::TeaMachine);
    EXPECT_EQ(Selector::_lastSelectedMagicObject, Type::TeaMachine);
    // The record carries over from load to load, so the flags are taken back before the next
    // seed's round.
    Record()->GetInfo(Type::Cube)->isFinished = false;
    Record()->GetInfo(Type::FruitPot)->isFinished = false;
  }
}

// The two loads use different seeds, so an equal shape comes from the remembered type and not from
// a repeated draw.
TEST_F(SelectorTest, ALaterVisitKeepsTheLastShownShapeEvenWhenItIsFinished) {
  LoadSelector(3);
  const Type first = Shown();
  Finish(first);
  LoadSelector(4);
  EXPECT_EQ(Shown(), first);
  // A finished shape is spun away from at full speed; an unfinished one slowly at first.
  EXPECT_FLOAT_EQ(Sel()->indexSensibilityFactor(), 1.0f);
}

TEST_F(SelectorTest, EnteringWithoutTheIntroHoldsTheIndexOneOrTwoSeconds) {
  LoadSelector(5);
  // The hold is 2 s on an unfinished shape and 1 s on a finished one. One frame of it has already
  // run down when LoadSelector returns, which leaves 1.98 s here and 0.98 s after the second load.
  EXPECT_NEAR(Sel()->touchReleasedTimer(), 2.0f - kFrame, 1e-4f);
  EXPECT_FLOAT_EQ(Sel()->indexSensibilityFactor(), 0.5f);
  Finish(Shown());
  LoadSelector(5);
  EXPECT_NEAR(Sel()->touchReleasedTimer(), 1.0f - kFrame, 1e-4f);
  const float held = Sel()->index();
  // 40 frames are 0.8 s, still inside the remaining 0.98 s; 20 more make 1.2 s, and the index is
  // drifting again.
  Frames(40);
  EXPECT_FLOAT_EQ(Sel()->index(), held);
  Frames(20);
  EXPECT_NE(Sel()->index(), held);
}

struct GestureCase {
  const char* name;
  float dx, dy;  // pixels a frame
  int steps;
  bool selects;
};

class SelectorGestureTest : public SelectorTest, public ::testing::WithParamInterface<GestureCase> {};

// A gesture that chooses nothing still restarts the hold on the index, at 0.5 s. The shown type is
// read before the gesture, so the chosen object is compared with what was on display when the
// finger came down.
TEST_P(SelectorGestureTest, OnlyTapsAndVerticalFlicksChoose) {
  const GestureCase& c = GetParam();
  LoadSelector(7);
  Frames(110);  // past the entry hold
  const Type shown = Shown();
  Gesture(0, c.dx, c.dy, c.steps);
  EXPECT_EQ(Sel()->state() == Selector::State::GoingDown, c.selects);
  if (c.selects) {
    EXPECT_EQ(Sel()->GetSelectedObject()->magicObjectType, shown);
  } else {
    EXPECT_NEAR(Sel()->touchReleasedTimer(), 0.5f, 1e-4f);
  }
}

// Distance alone does not decide: the flick covers 100 pixels upwards in 4 frames and chooses,
// while the slow drag covers 150 pixels in 15 frames and does not. The diagonal drag climbs as
// fast as the flick but goes just as far sideways, and that rules it out.
INSTANTIATE_TEST_SUITE_P(Gestures, SelectorGestureTest,
                         ::testing::Values(GestureCase{"Tap", 0, 0, 2, true},
                                           GestureCase{"SmallWobble", 5, 5, 3, true},
                                           GestureCase{"VerticalFlick", 0, 25, 4, true},
                                           GestureCase{"HorizontalDrag", 40, 0, 5, false},
                                           GestureCase{"DiagonalDragBothWays", 25, 25, 4, false},
                                           GestureCase{"SlowVerticalDrag", 0, 10, 15, false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SelectorTest, TwoPressesInOneFrameAreBothClaimedAndTheLaterSteers) {
  LoadSelector(8);
  Frames(110);
  // Both presses are queued before the frame runs, so the selector meets them in the same update.
  Touch(0, TouchPhase::Began, 500, 500);
  Touch(1, TouchPhase::Began, 510, 500);
  Frames(1);
  // The first finger lifting is not the held one: nothing is chosen.
  Touch(0, TouchPhase::Ended, 500, 500);
  Frames(1);
  EXPECT_EQ(Sel()->state(), Selector::State::Selecting);
  Touch(1, TouchPhase::Ended, 510, 500);
  Frames(1);
  EXPECT_EQ(Sel()->state(), Selector::State::GoingDown);
}

TEST_F(SelectorTest, APressAwayFromTheSelectorAndTheTableIsLeftAlone) {
  LoadSelector(8);
  Frames(110);
  Touch(0, TouchPhase::Began, 950, 950);
  Frames(2);
  Touch(0, TouchPhase::Ended, 950, 950);
  Frames(1);
  EXPECT_EQ(Sel()->state(), Selector::State::Selecting);
}

// The release frame is the first of the flight, so the checks fall at 19 frames (0.38 s), 22
// frames (0.44 s) and 57 frames (1.14 s), on either side of the 0.4 s appearance and past the 1 s
// end.
TEST_F(SelectorTest, TheChosenObjectAppearsAtPointFourSecondsAndItsPuzzleStartsAfterTheFlight) {
  LoadSelector(9);
  Frames(110);
  RecordingPuzzle* chosen = dynamic_cast<RecordingPuzzle*>(Sel()->options[static_cast<std::size_t>(Sel()->GetSelectedIndex())].targetMagicObject.Get());
  ASSERT_NE(chosen, nullptr);
  EXPECT_FALSE(chosen->gameObject()->activeSelf());
  Gesture(0, 0, 0, 1);
  Journal().clear();
  Frames(18);  // 0.38 s of flight
  EXPECT_FALSE(chosen->gameObject()->activeSelf());
  Frames(3);
  EXPECT_TRUE(chosen->gameObject()->activeSelf());
  EXPECT_TRUE(Journal().empty());
  Frames(35);  // past the 1 s flight
  EXPECT_EQ(Sel()->selectedMagicObject(), chosen);
  EXPECT_EQ(Journal(), std::vector<std::string>{"activate 0"});
  // The target pivot lies at (0, -2, 0) and the position curve ends at 1, so the flight stops
  // exactly on it.
  EXPECT_NEAR(Sel()->transform()->position().y, -2.0f, 1e-4f);
  // Taps while the puzzle runs are the puzzle's, not the selector's.
  Gesture(0, 0, 0, 1);
  EXPECT_EQ(Sel()->state(), Selector::State::GoingDown);
}

struct ReturnCase {
  const char* name;
  std::vector<Type> finished;  // besides the one just played
  int seed;
};

class SelectorReturnTest : public SelectorTest, public ::testing::WithParamInterface<ReturnCase> {};

TEST_P(SelectorReturnTest, AfterTheCeremonyItMovesTheShortWayToAnUnfinishedShape) {
  const ReturnCase& c = GetParam();
  LoadSelector(c.seed);
  Frames(110);
  const int played = Sel()->GetSelectedIndex();
  Gesture(0, 0, 0, 1);
  Frames(60);
  Finish(Shown());
  // The list in the case names types, but the played shape depends on the seed. That is why the
  // case with nothing left lists all three: whichever was played, no unfinished shape remains.
  for (Type t : c.finished) Finish(t);
  Sel()->OnEndingRitualEnded({0, 1, 0});
  EXPECT_EQ(Sel()->state(), Selector::State::Selecting);
  EXPECT_EQ(Sel()->selectedMagicObject(), nullptr);
  const int next = Sel()->GetSelectedIndex();
  if (c.finished.size() == 3) {
    EXPECT_EQ(next, played);  // nothing left: it stays
    return;
  }
  EXPECT_NE(next, played);
  EXPECT_FALSE(Record()->GetInfo(Shown())->isFinished);
  // Adding 3 keeps the remainder from going negative. From 2 to 0 gives (0 - 2 + 3) % 3 = 1, a
  // step up through the wrap; from 0 to 2 gives 2, a step down.
  const int gap = (next - played + 3) % 3;  // 1: one step up, 2: one step down the other way
  EXPECT_FLOAT_EQ(Sel()->spinDirection(), gap == 1 ? 1.0f : -1.0f);
  EXPECT_FLOAT_EQ(Sel()->indexSensibilityFactor(), 0.5f);
}

INSTANTIATE_TEST_SUITE_P(Returns, SelectorReturnTest,
                         ::testing::Values(ReturnCase{"TwoLeftSeed1", {}, 1}, ReturnCase{"TwoLeftSeed2", {}, 2},
                                           ReturnCase{"TwoLeftSeed6", {}, 6}, ReturnCase{"OneLeftCube", {Type::TeaMachine}, 3},
                                           ReturnCase{"OneLeftFruit", {Type::Cube}, 4},
                                           ReturnCase{"NoneLeft", {Type::Cube, Type::TeaMachine, Type::FruitPot}, 5}),
                         [](const auto& info) { return info.param.name; });

TEST_F(SelectorTest, ItsShadowLiesOnTheTableAndFollowsItDownTheFlight) {
  LoadSelector(9, "", R"(,{"id": 96, "name": "Shadows", "components": [{"type": "ShadowManager"}]})");
  ShadowManager::Shadow* shadow = Sel()->shadow();
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(shadow->target.Get(), Sel()->gameObject());
  Frames(110);
  ASSERT_EQ(Sel()->shadow(), shadow) << "one shadow, kept";
  EXPECT_NEAR(shadow->transform->position().y, -4.0f, 1e-4f) << "at the table's height";
  Gesture(0, 0, 0, 1);
  // With the release frame this is 26 frames, 0.52 s into the 1 s flight. The shadow must share x
  // and z with the selector while its height stays on the table at -4.
  Frames(25);  // half-way down to its target
  const engine::Vector3 at = Sel()->transform()->position();
  ASSERT_LT(at.y, -0.5f);
  EXPECT_NEAR(shadow->transform->position().x, at.x, 1e-4f);
  EXPECT_NEAR(shadow->transform->position().z, at.z, 1e-4f);
  EXPECT_NEAR(shadow->transform->position().y, -4.0f, 1e-4f);
  EXPECT_EQ(ShadowManager::Instance()->activeShadows().size(), 1u);
}

}  // namespace
