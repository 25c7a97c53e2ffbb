/*
 * Drives a door through queued touches on a 1000 by 1000 pixel screen and checks its opening
 * value, its wish to be open and the touch record it holds. A touch goes from the input queue to
 * the dispatcher and on to the door's delegate, while the door's own tick moves it toward the
 * wish, the peek or the drag. The tick runs before the touches of the same frame, so the effect of
 * a touch on the motion shows one frame later. Swipes and finished drags pass to a fake walk,
 * which records what it was given.
 */
#include <gtest/gtest.h>


#include <cmath>

#include "core/character/character.h"
#include "core/game/game.h"
#include "core/level/level_loader_collider.h"
#include "core/level/level_manager.h"
#include "engine/base/time.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/physics3d/box_collider.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "kits/interactibles/open_close_interactible.h"
#include "tests/kits/buttons/touch_scene.h"
#include "tests/kits/interactibles/prop_test_support.h"
#include "tests/support/game_sandbox.h"

using namespace zanthe;
using engine::TouchPhase;

namespace {

// At this step the 1.5 s opening time is 75 frames, so timed motion moves 1/75 a frame.
constexpr float kFrame = 0.02f;
constexpr engine::Vector2 kCentre{500, 500};
// The door covers pixels 154 to 846, so this point misses it on both axes.
constexpr engine::Vector2 kOutside{50, 50};

using prop_test::FakeWalk;

class OpenCloseTest : public ::testing::Test {
 protected:
  OpenCloseTest() {
    game = prop_test::MakeGameWithPlayer(&walk);
    dispatcher = touch_scene::MakeTouchScene();  // after the root: its tick runs before the touches

    engine::GameObject* d = engine::GameObject::Create("door");
    // Half-size 4 at 10 units: pixels 154 to 846 of a 1000 pixel screen.
    engine::BoxCollider* box = d->AddComponent<engine::BoxCollider>();
    box->SetSize({8, 8, 1});
    door = d->AddComponent<OpenCloseInteractible>();
    door->interactionColliders.emplace_back(box);
    for (int i = 0; i < 3; ++i) Frame();  // the dispatcher starts after two frames
  }
  ~OpenCloseTest() override {
    // Shuts the runtime down in the destructor body, before the members it works with are
    // destroyed.
    runtime.Shutdown();
  }
  void Frame() { runtime.Frame(kFrame); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  // Queues one event for finger 0 and runs the frame that delivers it, so each call also moves the
  // door by one tick.
  void Touch(TouchPhase phase, engine::Vector2 at) {
    engine::Input::Queue({0, phase, {at.x, at.y}});
    Frame();
  }
  void Tap(engine::Vector2 at = kCentre) {
    Touch(TouchPhase::Began, at);
    Touch(TouchPhase::Ended, at);
  }
  // Looks for the door's bound OnTouch among the dispatcher's delegates; a negative index means it
  // is not listening.
  bool Registered() const {
    return dispatcher->GetIndexOfTouchDelegate(engine::Bind<&OpenCloseInteractible::OnTouch>(door)) >= 0;
  }

  testing_support::GameSandbox sandbox{"door", "", 1000, 1000};
  engine::Runtime runtime{engine::RuntimeOptions{kFrame}};
  FakeWalk* walk = nullptr;
  Game* game = nullptr;
  SimplyTouch* dispatcher = nullptr;
  OpenCloseInteractible* door = nullptr;
};

}  // namespace

TEST_F(OpenCloseTest, ATapOpensOverTheOpeningTimeAndASecondTapCloses) {
  EXPECT_TRUE(Registered());
  EXPECT_EQ(dispatcher->touchDelegates().front().Priority, STTouchPriority::CORRIDOR_DOOR);
  Tap();
  EXPECT_TRUE(door->_playerWantsOpen);
  EXPECT_EQ(door->_touch.Get(), nullptr);
  const float afterTap = door->_currentOpenT;
  // The float quotient can fall just below 70, and a plain cast would then lose a frame. Seventy
  // frames reach 70/75 = 0.933, and the next five complete the opening.
  Frames(static_cast<int>(std::lround(1.4f / kFrame)));
  EXPECT_LT(door->_currentOpenT, 1.0f) << "not open before 1.5 s";
  EXPECT_GT(door->_currentOpenT, afterTap);
  Frames(static_cast<int>(std::lround(0.1f / kFrame)));
  EXPECT_NEAR(door->_currentOpenT, 1.0f, 1e-5f) << "open after 1.5 s";
  Frames(10);
  EXPECT_FLOAT_EQ(door->_currentOpenT, 1.0f);
  EXPECT_NEAR(door->_smoothedOpenT, 1.0f, 1e-3f) << "the display follows";

  Tap();
  EXPECT_FALSE(door->_playerWantsOpen);
  // Closing also needs 75 frames; 80 leave a margin, and the value must stop at 0.
  Frames(static_cast<int>(std::lround(1.6f / kFrame)));
  EXPECT_FLOAT_EQ(door->_currentOpenT, 0.0f);
}

TEST_F(OpenCloseTest, ARestingFingerPeeksAndToggles) {
  Touch(TouchPhase::Began, kCentre);
  EXPECT_EQ(door->_touch.Get() != nullptr, true);
  EXPECT_TRUE(door->_touch->Used) << "claimed";
  Touch(TouchPhase::Stationary, kCentre);
  EXPECT_TRUE(door->_playerTouchCollider);
  // The stationary touch arrived after this frame's tick, so the peek first shows in the next one.
  Frame();  // the next tick
  EXPECT_FLOAT_EQ(door->_currentOpenT, 0.15f) << "a closed door opens a little at once";
  EXPECT_LT(door->_smoothedOpenT, 0.15f) << "the display follows smoothly";
  Frames(20);
  EXPECT_FLOAT_EQ(door->_currentOpenT, 0.15f) << "no timed motion while a finger rests";
  Touch(TouchPhase::Ended, kCentre);
  EXPECT_TRUE(door->_playerWantsOpen) << "lifted over it: toggled";
  // Starts from the peek at 0.15, so 75 frames are more than enough and the value is held at 1.
  Frames(static_cast<int>(std::lround(1.5f / kFrame)));
  EXPECT_FLOAT_EQ(door->_currentOpenT, 1.0f);

  Touch(TouchPhase::Began, kCentre);
  Touch(TouchPhase::Stationary, kCentre);
  Frame();
  // The peek is the same 0.15, taken off the open end: 1 - 0.15.
  EXPECT_FLOAT_EQ(door->_currentOpenT, 0.85f) << "an open door closes a little";
  Touch(TouchPhase::Ended, kOutside + engine::Vector2{0, 0});
  EXPECT_TRUE(door->_playerWantsOpen) << "lifted elsewhere: the wish stays";
}

TEST_F(OpenCloseTest, AVerticalDragIsFollowedAtBoundedSpeed) {
  const engine::Vector2 start{500, 300};
  Touch(TouchPhase::Began, start);
  // A vertical move of 60 pixels, 0.06 of the screen, is enough to turn the touch into a drag.
  Touch(TouchPhase::Moved, start + engine::Vector2{0, 60});
  EXPECT_TRUE(door->_playerDragging);
  Touch(TouchPhase::Moved, start + engine::Vector2{0, 250});
  // 250 of 1000 pixels is 0.25, and the door asks for 1.2 times that.
  EXPECT_NEAR(door->_dragOpenT, 0.3f, 1e-4f) << "a quarter of the screen height asks for 0.3";
  EXPECT_NE(door->_touch.Get(), nullptr) << "not at a limit any more: not handed over";
  float last = door->_currentOpenT;
  for (int i = 0; i < 20; ++i) {
    Touch(TouchPhase::Stationary, start + engine::Vector2{0, 250});
    // At most 2.0 a second is 0.04 a frame, so 0.3 is reached within 8 of these 20 frames.
    EXPECT_LE(door->_currentOpenT - last, 2.0f * kFrame + 1e-5f);
    last = door->_currentOpenT;
  }
  EXPECT_NEAR(door->_currentOpenT, 0.3f, 1e-4f);
  EXPECT_TRUE(walk->given.empty());
}

TEST_F(OpenCloseTest, AFlickOnReleaseSlidesOnAndDecides) {
  const engine::Vector2 start{500, 300};
  Touch(TouchPhase::Began, start);
  Touch(TouchPhase::Moved, start + engine::Vector2{0, 60});
  // 375 pixels is 0.375 of the height, times 1.2.
  Touch(TouchPhase::Moved, start + engine::Vector2{0, 375});  // asks for 0.45
  ASSERT_NEAR(door->_dragOpenT, 0.45f, 1e-4f);
  Touch(TouchPhase::Stationary, start + engine::Vector2{0, 375});
  // The flick is the last 60 pixels between the resting position and the lift, not the whole drag.
  Touch(TouchPhase::Ended, start + engine::Vector2{0, 435});  // a flick of 0.06 of the screen
  EXPECT_TRUE(door->_playerDidDrag);
  EXPECT_TRUE(door->_playerWantsOpen) << "0.45 + 0.06 > 0.5";
  EXPECT_NEAR(door->_currentOpenT, 0.45f, 1e-4f) << "where the drag asked";
  EXPECT_NEAR(door->_slamSlideValue, 0.06f, 1e-5f);
  Frame();
  // The frame adds the whole slide value first, 0.45 + 0.06, and then reduces it by 0.002.
  EXPECT_NEAR(door->_currentOpenT, 0.51f, 1e-4f);
  EXPECT_NEAR(door->_slamSlideValue, 0.06f - 0.1f * kFrame, 1e-5f) << "the slide decays by 0.1 per second";
  // The next 12 frames would add 0.058, 0.056 and so on, 0.564 in all; 0.51 plus that passes 1, so
  // the limit holds it. The slide is then still 0.06 - 13 * 0.002 = 0.034.
  Frames(12);
  EXPECT_FLOAT_EQ(door->_currentOpenT, 1.0f) << "slid on to the upper limit";
  EXPECT_GT(door->_slamSlideValue, 0.0f) << "the slide decays slowly";
}

TEST_F(OpenCloseTest, ADraggedDoorStaysWhereItWasLeft) {
  const engine::Vector2 start{500, 300};
  Touch(TouchPhase::Began, start);
  Touch(TouchPhase::Moved, start + engine::Vector2{0, 60});
  Touch(TouchPhase::Moved, start + engine::Vector2{0, 250});
  // Ten frames at 0.04 are enough to catch up with the 0.3 asked for before the lift.
  Frames(10);
  Touch(TouchPhase::Ended, start + engine::Vector2{0, 250});  // no flick
  EXPECT_FALSE(door->_playerWantsOpen) << "0.3 is not more than 0.5";
  // Timed closing would take off 50/75 = 0.667 in this time and shut the door.
  Frames(50);
  EXPECT_NEAR(door->_currentOpenT, 0.3f, 1e-4f) << "no timed motion after a drag";
}

TEST_F(OpenCloseTest, AHorizontalSwipeIsHandedToTheWalk) {
  Touch(TouchPhase::Began, kCentre);
  // Kept before the swipe, because the door drops its pointer on the hand-over and the walk must
  // receive this very record.
  STTouch* finger = door->_touch.Get();
  ASSERT_NE(finger, nullptr);
  Touch(TouchPhase::Moved, kCentre + engine::Vector2{60, 0});
  ASSERT_EQ(walk->given.size(), 1u);
  EXPECT_EQ(walk->given[0], finger);
  EXPECT_EQ(door->_touch.Get(), nullptr);
  EXPECT_FALSE(door->_playerTouchCollider);
  // The lift over the door must not toggle it, since the walk owns the finger by now.
  Touch(TouchPhase::Ended, kCentre + engine::Vector2{60, 0});
  EXPECT_FALSE(door->_playerWantsOpen) << "the door keeps its state";
  Frames(10);
  EXPECT_FLOAT_EQ(door->_currentOpenT, 0.0f);
}

TEST_F(OpenCloseTest, ADragThatReachesALimitOrTurnsSidewaysIsHandedOver) {
  const engine::Vector2 start{500, 300};
  Touch(TouchPhase::Began, start);
  Touch(TouchPhase::Moved, start + engine::Vector2{0, -150});  // down while closed: at the limit
  EXPECT_EQ(door->_touch.Get(), nullptr);
  EXPECT_EQ(walk->given.size(), 1u);
  EXPECT_FALSE(door->_playerWantsOpen);
  // Lifts the first finger so that the next press with the same index starts a new touch.
  Touch(TouchPhase::Ended, start + engine::Vector2{0, -150});

  Touch(TouchPhase::Began, start);
  Touch(TouchPhase::Moved, start + engine::Vector2{0, 60});
  Touch(TouchPhase::Moved, start + engine::Vector2{100, 120});
  EXPECT_NE(door->_touch.Get(), nullptr) << "0.1 sideways is allowed while dragging";
  // 130 pixels is 0.13 of the width, past what a drag tolerates, although the vertical distance
  // has not changed.
  Touch(TouchPhase::Moved, start + engine::Vector2{130, 120});
  EXPECT_EQ(door->_touch.Get(), nullptr);
  EXPECT_EQ(walk->given.size(), 2u);
  EXPECT_FALSE(door->_playerDragging);
  EXPECT_FALSE(door->_playerDidDrag);
}

TEST_F(OpenCloseTest, TouchesAreIgnoredDuringALevelTransition) {
  LevelManager* manager = engine::GameObject::Create("levels")->AddComponent<LevelManager>();
  // The new manager needs a frame before it reports a transition.
  Frame();
  ASSERT_TRUE(manager->IsTransitioning()) << "a new level fades in";
  Touch(TouchPhase::Began, kCentre);
  EXPECT_EQ(door->_touch.Get(), nullptr);
  Touch(TouchPhase::Ended, kCentre);
  EXPECT_FALSE(door->_playerWantsOpen);
  while (manager->IsTransitioning()) Frame();
  Tap();
  EXPECT_TRUE(door->_playerWantsOpen);
}

TEST_F(OpenCloseTest, AHeldFingerLiftedDuringATransitionIsLetGo) {
  // The finger is claimed before the level manager exists, so the lift is the first event to fall
  // into the transition.
  Touch(TouchPhase::Began, kCentre);
  ASSERT_NE(door->_touch.Get(), nullptr);
  LevelManager* manager = engine::GameObject::Create("levels")->AddComponent<LevelManager>();
  Frame();
  ASSERT_TRUE(manager->IsTransitioning());
  Touch(TouchPhase::Ended, kCentre);
  EXPECT_EQ(door->_touch.Get(), nullptr) << "its record goes back to the pool";
  EXPECT_FALSE(door->_playerWantsOpen) << "ignored: no toggle";
}

TEST_F(OpenCloseTest, OpenAmountSnapsAndSpeedIsTheSmoothingGap) {
  struct Case {
    float visual, expected;
  };
  // The ends snap slightly outside the range, so callers can test for below 0 or above 1. The last
  // case shows that 0.001 itself no longer counts as closed.
  for (const Case c : {Case{0.0005f, -0.001f}, Case{0.9995f, 1.001f}, Case{0.5f, 0.5f}, Case{0.001f, 0.001f}}) {
    door->_visualOpenAmount = c.visual;
    EXPECT_FLOAT_EQ(door->GetOpenAmount(), c.expected) << c.visual;
    EXPECT_FLOAT_EQ(door->_visualOpenAmount, c.expected) << "stored back";
  }
  door->_smoothedOpenT = 0.2f;
  door->_currentOpenT = 0.5f;
  // (0.2 - 0.5) / 0.02 = -15 per second: the display lags behind the door while it opens.
  EXPECT_NEAR(door->GetSpeed(), (0.2f - 0.5f) / kFrame, 1e-3f) << "negative while opening";
}

TEST_F(OpenCloseTest, ZeroOpeningTimeAndZeroScreenGiveNoNaN) {
  door->openingTime = 0.0f;
  Tap();
  Frame();
  EXPECT_FLOAT_EQ(door->_currentOpenT, 1.0f) << "opens at once";
  // Drag distances are fractions of the screen, so a zero size puts a zero under the division,
  // both while dragging and for the flick at the lift.
  engine::Screen::SetSize(0, 0, 0.0f);
  Touch(TouchPhase::Began, kCentre);
  Touch(TouchPhase::Moved, kCentre + engine::Vector2{0, 100});
  Touch(TouchPhase::Ended, kCentre + engine::Vector2{0, 120});
  Frames(5);
  for (float f : {door->_currentOpenT, door->_smoothedOpenT, door->_dragOpenT, door->_slamSlideValue}) {
    EXPECT_TRUE(std::isfinite(f));
  }
  EXPECT_TRUE(std::isfinite(door->GetSpeed()));
}

TEST_F(OpenCloseTest, WaitBeforeCloseFreezesTheMotion) {
  door->_playerWantsOpen = true;
  door->_waitBeforeClose = 0.1f;
  // The wait of 0.1 s uses up five frames of 0.02 s; the sixth is the first that moves the door.
  Frames(5);
  EXPECT_FLOAT_EQ(door->_currentOpenT, 0.0f);
  Frame();
  EXPECT_GT(door->_currentOpenT, 0.0f);
}

// The door leaves the dispatcher it joined, even while that one is switched off and is no longer
// the scene's instance.
TEST_F(OpenCloseTest, ADoorDisabledWhileTouchIsOffIsNotToggledByATapOnceItIsBack) {
  // The order matters: with the dispatcher off, Instance() is null, so the door has to remember
  // which dispatcher it joined in order to leave it.
  dispatcher->SetEnabled(false);
  ASSERT_EQ(SimplyTouch::Instance(), nullptr);
  door->SetEnabled(false);
  dispatcher->SetEnabled(true);
  EXPECT_FALSE(Registered());
  Tap();
  EXPECT_FALSE(door->_playerWantsOpen) << "a disabled door does not toggle";
  door->SetEnabled(true);
  EXPECT_TRUE(Registered());
  Tap();
  EXPECT_TRUE(door->_playerWantsOpen);
}

TEST_F(OpenCloseTest, ListensOnlyWhileEnabledAndNotAfterDestruction) {
  Touch(TouchPhase::Began, kCentre);
  ASSERT_NE(door->_touch.Get(), nullptr);
  door->SetEnabled(false);
  EXPECT_FALSE(Registered());
  EXPECT_EQ(door->_touch.Get(), nullptr) << "a disabled door holds no record";
  // The lift comes while the door is off, so it never hears of it. Enabling it again must still
  // start clean, as the next tap shows.
  Touch(TouchPhase::Ended, kCentre);
  door->SetEnabled(true);
  EXPECT_TRUE(Registered());
  Tap();
  EXPECT_TRUE(door->_playerWantsOpen);
  engine::Object::Destroy(door);
  Frame();
  // Searches by priority, because Registered() would bind a pointer to the destroyed door.
  for (const auto& d : dispatcher->touchDelegates()) EXPECT_NE(d.Priority, STTouchPriority::CORRIDOR_DOOR);
  Tap();  // no call into the destroyed door
}

TEST_F(OpenCloseTest, TwoPressesInOneFrameAreBothClaimedAndTheLastIsHeld) {
  engine::Input::Queue({0, TouchPhase::Began, {400, 500}});
  engine::Input::Queue({1, TouchPhase::Began, {600, 500}});
  Frame();
  ASSERT_NE(door->_touch.Get(), nullptr);
  // Both presses lie over the door; the second replaces the first as the held one.
  EXPECT_EQ(door->_touch->Index, 1);
  for (STTouch* t : dispatcher->activeTouch()) EXPECT_TRUE(t->Used);
  engine::Input::Queue({0, TouchPhase::Ended, {400, 500}});
  engine::Input::Queue({1, TouchPhase::Ended, {600, 500}});
  Frame();
  // The first finger's lift must not count: two toggles would leave the door closed again.
  EXPECT_TRUE(door->_playerWantsOpen) << "one tap: one toggle";
}

TEST_F(OpenCloseTest, ADoorThatCannotBeDraggedTreatsAVerticalMoveAsARestingFinger) {
  door->canBeDragged = false;
  const engine::Vector2 start{500, 300};
  Touch(TouchPhase::Began, start);
  // With dragging allowed this move would ask for 0.2 * 1.2 = 0.24. The finger ends at y = 500,
  // still over the door, so the lift below counts as a tap.
  Touch(TouchPhase::Moved, start + engine::Vector2{0, 200});
  EXPECT_FALSE(door->_playerDragging);
  EXPECT_NE(door->_touch.Get(), nullptr) << "a vertical move is no hand-over";
  Frame();
  EXPECT_FLOAT_EQ(door->_currentOpenT, 0.15f) << "it peeks";
  Touch(TouchPhase::Ended, start + engine::Vector2{0, 200});
  EXPECT_FALSE(door->_playerDidDrag);
  EXPECT_TRUE(door->_playerWantsOpen) << "lifted over it: a tap";
}

TEST_F(OpenCloseTest, AnInvertedDragOpensDownwards) {
  door->_invertDrag = true;
  const engine::Vector2 start{500, 700};
  Touch(TouchPhase::Began, start);
  Touch(TouchPhase::Moved, start + engine::Vector2{0, -60});
  Touch(TouchPhase::Moved, start + engine::Vector2{0, -250});
  // The sign of the movement is turned: -250 pixels asks for the same 0.3 as 250 upwards on a
  // normal door.
  EXPECT_NEAR(door->_dragOpenT, 0.3f, 1e-4f);
  Touch(TouchPhase::Stationary, start + engine::Vector2{0, -250});
  Touch(TouchPhase::Ended, start + engine::Vector2{0, -310});
  EXPECT_NEAR(door->_slamSlideValue, 0.06f, 1e-5f) << "a downward flick slides it open";
}

TEST_F(OpenCloseTest, DragsStayWithinTheDragLimitsAndHandOverAtTheUpperOne) {
  door->_dragMinMax = {0.0f, 0.6f};
  const engine::Vector2 start{500, 200};
  Touch(TouchPhase::Began, start);
  Touch(TouchPhase::Moved, start + engine::Vector2{0, 60});
  Touch(TouchPhase::Moved, start + engine::Vector2{0, 700});
  // 700 pixels would ask for 0.84, which the upper drag limit cuts to 0.6.
  EXPECT_FLOAT_EQ(door->_dragOpenT, 0.6f);
  // At 0.04 a frame the door needs about 15 frames to reach 0.6. The count of 40 ends the loop
  // should the hand-over never come.
  for (int i = 0; i < 40 && door->_touch.Get() != nullptr; ++i) Touch(TouchPhase::Moved, start + engine::Vector2{0, 700});
  EXPECT_EQ(door->_touch.Get(), nullptr) << "at the limit with a long vertical move: handed over";
  EXPECT_FLOAT_EQ(door->_currentOpenT, 0.6f);
  // The hand-over settles the wish as a release would: 0.6 is more than 0.5.
  EXPECT_TRUE(door->_playerWantsOpen);
  EXPECT_EQ(walk->given.size(), 1u);
}
