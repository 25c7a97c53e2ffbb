/*
 * Checks the camera that swipes between a row of screens. A finger's pull or speed at release
 * picks the next or previous screen, the switch starts a timed pan and turns touch off, and
 * arrival turns it on again. The room fixture supplies three screens, a probe that listens after
 * the camera, and a drag controller that can take precedence over swipes. Settings are made before
 * Start, since setup reads them, and frames of 1/64 s keep the pan times exact. Later tests cover
 * impacts, disabling, the start pan and setups with too few screens.
 */
#include "core/camera/camera_target_controller.h"

#include <gtest/gtest.h>

#include <cmath>

#include "core/level/level_manager.h"
#include "platform/tracking.h"
#include "tests/core/camera/camera_test_support.h"
#include "tests/support/math_expect.h"
#include "tests/support/touch_claimer.h"

using namespace camera_testing;
using testing_support::ExpectNear;

namespace {

struct SwipeCase {
  // Used as part of the gtest name, so it must be unique and free of spaces and punctuation.
  const char* name;
  std::vector<float> path;  // finger coordinate per frame: press, holds, release
  bool invertedControls;
  bool invertedNextPrevious;
  bool vertical;
  int expectedIndex;  // from screen 1
  bool givenBack;     // the release reaches the next listener unclaimed
};

// gtest finds this by its name and uses it in failure messages; without it a case is printed as
// raw bytes.
void PrintTo(const SwipeCase& c, std::ostream* os) { *os << c.name; }

class SwipeTableTest : public CameraRoomTest, public ::testing::WithParamInterface<SwipeCase> {};

const SwipeCase kSwipes[] = {
    {"PullOfExactlyMinusThresholdGoesBack", SlowPath(500, 300), false, false, false, 0, false},
    {"PullJustShortWithSlowFingerGivesTouchBack", SlowPath(500, 310), false, false, false, 1, true},
    {"PullOfThresholdGoesOn", SlowPath(500, 700), false, false, false, 2, false},
    {"ShortFastFlickLeftGoesBack", {500, 490, 430, 430}, false, false, false, 0, false},
    {"ShortFastFlickRightGoesOn", {500, 510, 570, 570}, false, false, false, 2, false},
    {"FlickJustBelowSpeedStays", {500, 510, 550, 550}, false, false, false, 1, true},
    {"InvertedControlsTurnAPullBackIntoNext", SlowPath(500, 300), true, false, false, 2, false},
    {"InvertedNextPreviousTurnsAPullBackIntoNext", SlowPath(500, 300), false, true, false, 2, false},
    {"BothInversionsCancel", SlowPath(500, 300), true, true, false, 0, false},
    {"VerticalCameraReadsTheYAxis", SlowPath(500, 300), false, false, true, 0, false},
};

TEST_P(SwipeTableTest, ReleaseSwitchesByPullOrSpeed) {
  const SwipeCase& c = GetParam();
  controller->hasInvertedControlls = c.invertedControls;
  controller->hasInvertedNextPrevious = c.invertedNextPrevious;
  if (c.vertical) controller->cameraDirection = CameraDirection::Vertical;
  Start();
  Drag(c.path, 500.0f, c.vertical);
  EXPECT_EQ(controller->GetCurrentTargetIndex(), c.expectedIndex);
  EXPECT_EQ(controller->heldTouch(), nullptr);
  // Guards the front() below, which is undefined on an empty vector.
  ASSERT_FALSE(probe->releasedUnclaimed.empty());
  EXPECT_EQ(probe->releasedUnclaimed.front(), c.givenBack);
  const bool switched = c.expectedIndex != 1;
  EXPECT_EQ(touch->IsRunning(), !switched) << "touch is off while the pan runs";
  if (switched) {
    EXPECT_EQ(Tracking::CurrentScreen, c.expectedIndex);
    // The log records the screen that was left, here the start screen 1, while CurrentScreen
    // already holds the new one.
    EXPECT_EQ(Tracking::ScreenChanges(), std::vector<int>{1});
  } else {
    EXPECT_TRUE(Tracking::ScreenChanges().empty());
  }
}

INSTANTIATE_TEST_SUITE_P(Swipes, SwipeTableTest, ::testing::ValuesIn(kSwipes),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(CameraRoomTest, AHorizontalCameraIgnoresAVerticalSwipe) {
  Start();
  // A pull of -0.4 is twice the threshold, so only the axis can be the reason that nothing
  // switches.
  Drag(SlowPath(500, 100), 500.0f, true);
  EXPECT_EQ(controller->GetCurrentTargetIndex(), 1);
  EXPECT_TRUE(touch->IsRunning());
}

TEST_F(CameraRoomTest, ThePullMovesTheCameraWhileHeldAndEasesBackAfter) {
  Start();
  const float startX = CameraPosition().x;
  Touch(0, TouchPhase::Began, 500, 500);
  Frame();
  Touch(0, TouchPhase::Moved, 400, 500);
  Frame();
  // (400 - 500) / 1000 = -0.1: the offset follows the finger at once, while the camera itself
  // eases towards it over the next frames.
  EXPECT_FLOAT_EQ(controller->cameraOffset(), -0.1f);
  Frame(60);
  EXPECT_NEAR(CameraPosition().x, startX - 0.1f, 1e-3f) << "the goal carries the pull on the swipe axis";
  Touch(0, TouchPhase::Ended, 400, 500);
  Frame();
  Frame(120);
  EXPECT_NEAR(controller->cameraOffset(), 0.0f, 1e-4f);
  EXPECT_NEAR(CameraPosition().x, startX, 1e-3f);
}

// The speed of the last flick must not carry over to the next touch. The tap has no pull of its
// own, so a remembered speed would be the one thing that could switch; the extra target keeps the
// end of the row from hiding that.
TEST_F(CameraRoomTest, AQuickTapAfterAFastSwipeDoesNotSwitchAgain) {
  Start();
  Drag({500, 510, 570, 570});
  ASSERT_EQ(controller->GetCurrentTargetIndex(), 2);
  controller->targets.push_back(controller->targets.back());  // room for one more Next
  // Touch is off during the pan, so a tap sent earlier would not reach the camera and the test
  // would prove nothing.
  ASSERT_TRUE(RunUntil([&] { return touch->IsRunning(); }));
  Touch(0, TouchPhase::Began, 500, 500);
  Frame();
  Touch(0, TouchPhase::Ended, 500, 500);
  Frame();
  EXPECT_EQ(controller->GetCurrentTargetIndex(), 2);
}

// Turning round in the middle of a pan starts the new one at 1 minus the old time. After 25/64 of
// the way out, the way back begins at 39/64, so the covered part is not panned again from the
// start.
TEST_F(CameraRoomTest, SwitchesMirrorThePanTime) {
  controller->moveTime = 1.0f;
  Start();
  controller->Next();
  EXPECT_FLOAT_EQ(PanTime(), 0.0f);
  Frame(25);  // 25/64 s of a 1 s pan, then the interpolation
  const float t = PanTime();
  ASSERT_NEAR(t, 25.0f / 64.0f, 1e-6f);
  controller->Previous();
  EXPECT_FLOAT_EQ(PanTime(), 1.0f - t);
  EXPECT_FLOAT_EQ(controller->activeCameraTarget()->timeDiffOnChange, 1.0f - t);
  EXPECT_EQ(controller->GetCurrentTargetIndex(), 1);
  EXPECT_EQ(controller->previousTargetIndex(), 2);
  EXPECT_EQ(Tracking::ScreenChanges(), (std::vector<int>{1, 2}));
  EXPECT_EQ(Tracking::CurrentScreen, 1);
}

// A refused switch must leave everything alone: index, pan time, screen log and touch. Turning
// touch off without a pan would leave nothing to turn it back on.
TEST_F(CameraRoomTest, NoScreenPastEitherEnd) {
  controller->targetStartIndex = 2;
  Start();
  controller->Next();
  EXPECT_EQ(controller->GetCurrentTargetIndex(), 2);
  EXPECT_TRUE(touch->IsRunning());
  controller->Previous();
  // Follows the first Previous without a frame between them; a running pan does not block another
  // switch.
  controller->Previous();
  ASSERT_EQ(controller->GetCurrentTargetIndex(), 0);
  ASSERT_TRUE(RunUntil([&] { return touch->IsRunning(); }));
  const float t = PanTime();
  controller->Previous();
  EXPECT_EQ(controller->GetCurrentTargetIndex(), 0);
  EXPECT_FLOAT_EQ(PanTime(), t);
  EXPECT_TRUE(touch->IsRunning());
  EXPECT_EQ(Tracking::ScreenChanges(), (std::vector<int>{2, 1}));
}

TEST_F(CameraRoomTest, ASwipeTowardsNextOnTheLastScreenOnlyPullsAndEasesBack) {
  controller->targetStartIndex = 2;
  Start();
  Touch(0, TouchPhase::Began, 500, 500);
  Frame();
  Touch(0, TouchPhase::Moved, 800, 500);
  Frame();
  EXPECT_FLOAT_EQ(controller->cameraOffset(), 0.3f);
  Touch(0, TouchPhase::Ended, 800, 500);
  Frame();
  EXPECT_EQ(controller->GetCurrentTargetIndex(), 2);
  EXPECT_EQ(controller->heldTouch(), nullptr);
  EXPECT_TRUE(touch->IsRunning()) << "no pan, so touch stays on";
  EXPECT_TRUE(Tracking::ScreenChanges().empty());
  // Taken after the release frame, so the check below measures exactly one frame of easing.
  const float afterRelease = controller->cameraOffset();
  EXPECT_GT(afterRelease, 0.0f);
  // One frame of 1/64 s removes 8/64 of the offset, leaving 0.875 of it.
  Frame();
  // Settled, the pull eases back at 8 per second.
  EXPECT_NEAR(controller->cameraOffset(), afterRelease * (1.0f - 8.0f * kDt), 1e-6f);
  Frame(120);
  EXPECT_NEAR(controller->cameraOffset(), 0.0f, 1e-4f);
  ExpectNear(CameraPosition(), ScreenPosition(2), 1e-3f);
}

// Going on in the same direction mirrors the time just as turning back does: 26/64 becomes 38/64,
// and the next frame makes it 39/64.
TEST_F(CameraRoomTest, NextHalfwayThroughAPanContinuesFromTheMirroredTime) {
  controller->targetStartIndex = 0;
  controller->moveTime = 1.0f;
  Start();
  controller->Next();
  // 0.40625 s of a 1 s pan: exact in binary, so the mirrored time is exact too.
  Frame(26);
  ASSERT_FLOAT_EQ(PanTime(), 26.0f / 64.0f);
  controller->Next();
  EXPECT_FLOAT_EQ(PanTime(), 38.0f / 64.0f);
  EXPECT_EQ(controller->previousTargetIndex(), 1);
  EXPECT_EQ(controller->GetCurrentTargetIndex(), 2);
  Frame();
  EXPECT_FLOAT_EQ(PanTime(), 39.0f / 64.0f);
  ASSERT_TRUE(RunUntil([&] { return touch->IsRunning(); }));
  Frame(120);
  ExpectNear(CameraPosition(), ScreenPosition(2), 1e-3f);
  EXPECT_EQ(Tracking::ScreenChanges(), (std::vector<int>{0, 1}));
}

TEST_F(CameraRoomTest, TheTutorialPanRunsOnItsOwnDurationAndCurve) {
  controller->targets[2].transform->SetRotation(engine::Quaternion::Euler(0, 30, 0));
  controller->tutorialPanTimeDuration = 2.0f;
  // Held at the start screen for the whole tutorial pan, so its end is visible as a jump.
  controller->tutorialPanCurve = engine::AnimationCurve::Constant(0, 1, 0);
  Start();
  controller->DoTutorialPan();
  ASSERT_TRUE(controller->isDoingTutorialPan());
  EXPECT_EQ(controller->GetCurrentTargetIndex(), 2);
  // 64 frames are 1 s, half of the 2 s tutorial pan; a swipe's 0.5 s pan would be over by now. The
  // flat curve still holds the camera at screen 1.
  Frame(64);
  EXPECT_FLOAT_EQ(PanTime(), 0.5f) << "2 s, not the 0.5 s of a swipe";
  EXPECT_TRUE(controller->isDoingTutorialPan());
  ExpectNear(CameraPosition(), ScreenPosition(1), 1e-4f);
  Frame(64);
  EXPECT_FALSE(controller->isDoingTutorialPan()) << "ends when the pan time reaches 1";
  EXPECT_TRUE(touch->IsRunning());
  Frame(120);
  ExpectNear(CameraPosition(), ScreenPosition(2), 1e-3f);
  EXPECT_LT(engine::Quaternion::Angle(controller->transform()->rotation(), engine::Quaternion::Euler(0, 30, 0)), 0.1f)
      << "the camera turns to the screen's rotation";
}

// A pan counts as arrived once its time is within 0.01 of 1, and touch comes back at that point.
// The target ID changes with the switch, the current ID only on arrival.
TEST_F(CameraRoomTest, TouchIsOffDuringThePanAndBackOnArrival) {
  Start();
  Drag(SlowPath(500, 700));
  ASSERT_EQ(controller->GetCurrentTargetIndex(), 2);
  EXPECT_EQ(controller->GetCameraTargetID(), 2);
  EXPECT_EQ(controller->GetCameraCurrentID(), 1) << "still on the way";
  int framesOff = 0;
  while (!touch->IsRunning() && framesOff < 100) {
    // Touch must not stay off once the time has passed the arrival limit of 0.99; the last term
    // allows for rounding.
    EXPECT_LT(PanTime(), 1.0f - 0.01f + 1e-6f);
    Frame();
    ++framesOff;
  }
  EXPECT_TRUE(touch->IsRunning());
  // 0.5 s times 64 is 32 frames, with a little slack on both sides for the frames in which the pan
  // starts and ends.
  EXPECT_GE(framesOff, 30);  // a 0.5 s pan at 64 frames a second
  EXPECT_LE(framesOff, 33);
  EXPECT_EQ(controller->GetCameraCurrentID(), 2);
  EXPECT_TRUE(controller->CameraTimeIsOne());
  Frame(120);
  ExpectNear(CameraPosition(), ScreenPosition(2), 1e-3f);
  EXPECT_NEAR(cam->fieldOfView(), 50.0f, 1e-2f);
}

struct DoubleSwitch {
  const char* name;
  int startIndex;
  // Called between frames, so both switches happen before the controller can advance the pan.
  std::function<void(CameraTargetController&)> act;
  int expectedIndex;
};

void PrintTo(const DoubleSwitch& c, std::ostream* os) { *os << c.name; }

class DoubleSwitchTest : public CameraRoomTest, public ::testing::WithParamInterface<DoubleSwitch> {};

// A settled camera has time 1. The first switch mirrors it to 0 and turns touch off, the second
// mirrors it back to 1. The pan is then over before any frame has advanced it, yet the next frame
// must still notice the arrival, turn touch on and end a tutorial pan.
TEST_P(DoubleSwitchTest, TwoSwitchesInOneFrameStillBringTouchBack) {
  controller->targetStartIndex = GetParam().startIndex;
  Start();
  GetParam().act(*controller);
  EXPECT_EQ(controller->GetCurrentTargetIndex(), GetParam().expectedIndex);
  EXPECT_FLOAT_EQ(PanTime(), 1.0f) << "the second switch mirrors the time straight back";
  Frame();
  EXPECT_TRUE(touch->IsRunning());
  EXPECT_FALSE(controller->isDoingTutorialPan());
}

INSTANTIATE_TEST_SUITE_P(
    Switches, DoubleSwitchTest,
    ::testing::Values(DoubleSwitch{"NextThenPrevious", 1, [](CameraTargetController& c) { c.Next(); c.Previous(); }, 1},
                      DoubleSwitch{"NextThenTutorialPan", 0, [](CameraTargetController& c) { c.Next(); c.DoTutorialPan(); }, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// Two parties hold touch off here, and the end of the pan must not release it on behalf of the
// level manager.
TEST_F(CameraRoomTest, APendingLevelChangeKeepsTouchOffAfterThePan) {
  controller->moveTime = 0.1f;  // arrives well before the fade out ends
  LevelManager* levels = engine::GameObject::Create("levels")->AddComponent<LevelManager>();
  Start();
  // Waits out any transition from the level manager's own setup, so the one started below is the
  // one being tested.
  ASSERT_TRUE(RunUntil([&] { return !levels->IsTransitioning(); }));
  LevelData next;
  next.levelName = "Next";
  controller->Next();
  levels->LoadLevelWithTransition(&next, Vector3(), false);
  ASSERT_TRUE(levels->IsPreparingToLoadLevel());
  // The 0.1 s pan needs 6.4 frames, so ten are enough to arrive while the fade out is still
  // running.
  Frame(10);
  EXPECT_TRUE(controller->CameraTimeIsOne());
  EXPECT_FALSE(touch->IsRunning()) << "the level manager holds touch off until its fade in";
}

// A player drag ends the camera's swipe without waiting for the finger to lift. The held touch is
// judged as if released, and -0.25 is past the threshold of 0.2.
TEST_F(CameraRoomTest, WhileThePlayerDragsTheHeldTouchIsEvaluatedAtOnce) {
  Start();
  Touch(0, TouchPhase::Began, 500, 500);
  Frame();
  Touch(0, TouchPhase::Moved, 250, 500);
  Frame();
  ASSERT_NE(controller->heldTouch(), nullptr);
  drag->dragging = true;
  Touch(0, TouchPhase::Moved, 250, 500);
  Frame();
  EXPECT_EQ(controller->heldTouch(), nullptr);
  EXPECT_EQ(controller->GetCurrentTargetIndex(), 0) << "a pull of -0.25 goes back";
}

// The same -0.3 swipe is made twice. With the player dragging it passes through unclaimed;
// afterwards it switches, which shows that the drag flag alone made the difference.
TEST_F(CameraRoomTest, WhileThePlayerDragsNoNewTouchIsTaken) {
  Start();
  drag->dragging = true;
  Drag(SlowPath(500, 200));
  EXPECT_EQ(controller->GetCurrentTargetIndex(), 1);
  ASSERT_FALSE(probe->releasedUnclaimed.empty());
  EXPECT_TRUE(probe->releasedUnclaimed.front());
  drag->dragging = false;
  Drag(SlowPath(500, 200));
  EXPECT_EQ(controller->GetCurrentTargetIndex(), 0);
}

TEST_F(CameraRoomTest, ImpactsAreClampedAndDecay) {
  Start();
  controller->AnimateImpact(Vector3(5, 0, 0));
  EXPECT_NEAR(controller->screenShakeOffset().Magnitude(), CameraTargetController::MAX_SCREEN_SHAKE_OFFSET, 1e-5f);
  const Vector3 before = CameraPosition();
  Frame();
  // The offset acts as a speed: a frame moves the camera by at most the offset times the frame
  // time, not by the whole offset.
  EXPECT_LE((CameraPosition() - before).Magnitude(), CameraTargetController::MAX_SCREEN_SHAKE_OFFSET * kDt + 1e-5f);
  EXPECT_GT(CameraPosition().x, before.x);
  // The first impact has barely decayed, so this checks that the limit applies to the combined
  // offset and not to each impact alone.
  controller->AnimateImpact(Vector3(0, 1, 0));
  EXPECT_LE(controller->screenShakeOffset().Magnitude(), CameraTargetController::MAX_SCREEN_SHAKE_OFFSET + 1e-5f);
  Frame(30);
  EXPECT_LT(controller->screenShakeOffset().Magnitude(), 1e-3f);
}

// Both values end up as divisors: the screen size for the pull and moveTime for the pan. A zero
// screen must give no pull and a zero time must finish the pan in one frame.
TEST_F(CameraRoomTest, ZeroScreenAndZeroTimesGiveNoNaN) {
  controller->moveTime = 0.0f;
  Start();
  engine::Screen::SetSize(0, 0, 0);
  Drag(SlowPath(500, 100));
  EXPECT_FALSE(std::isnan(controller->cameraOffset()));
  EXPECT_EQ(controller->GetCurrentTargetIndex(), 1);
  engine::Screen::SetSize(1000, 1000, 0);
  controller->Next();
  Frame();
  EXPECT_FLOAT_EQ(PanTime(), 1.0f) << "a pan of no duration arrives at once";
  EXPECT_TRUE(touch->IsRunning());
  const Vector3 p = CameraPosition();
  EXPECT_FALSE(std::isnan(p.x) || std::isnan(p.y) || std::isnan(p.z));
}

TEST_F(CameraRoomTest, TheDragControllerIsTakenFromTheRoom) {
  Start();
  EXPECT_EQ(controller->draggerTouchController.Get(), drag);
}

TEST_F(CameraRoomTest, ADisabledOrDestroyedCameraListensNoMore) {
  Start();
  auto registered = [&] {
    // Builds an equal delegate from the same method and object; the lookup returns -1 when it is
    // not registered.
    return touch->GetIndexOfTouchDelegate(engine::Bind<&CameraTargetController::OnTouch>(controller)) >= 0;
  };
  ASSERT_TRUE(registered());
  controller->SetEnabled(false);
  EXPECT_FALSE(registered());
  Drag(SlowPath(500, 200));
  EXPECT_EQ(controller->GetCurrentTargetIndex(), 1);
  controller->SetEnabled(true);
  EXPECT_TRUE(registered());
  engine::Object::Destroy(controller->gameObject());
  // Destruction takes effect during the frame, so the listener count is read after it.
  Frame();
  EXPECT_EQ(touch->touchDelegates().size(), 2u) << "only the probe and the drag controller are left";
}

// With touch disabled there is no instance for the camera to sign off from at the moment it is
// disabled. The registration must still be gone, or without effect, once touch returns.
TEST_F(CameraRoomTest, ACameraDisabledWhileTouchIsOffListensNoMoreOnceItIsBack) {
  Start();
  touch->SetEnabled(false);
  ASSERT_EQ(SimplyTouch::Instance(), nullptr);
  controller->SetEnabled(false);
  touch->SetEnabled(true);
  EXPECT_EQ(touch->GetIndexOfTouchDelegate(engine::Bind<&CameraTargetController::OnTouch>(controller)), -1);
  Drag(SlowPath(500, 200));
  EXPECT_EQ(controller->GetCurrentTargetIndex(), 1) << "a disabled camera does not switch";
  EXPECT_TRUE(Tracking::ScreenChanges().empty());
}


TEST_F(CameraRoomTest, ACameraDisabledMidSwipeDoesNotFollowTheNextFingerWhenEnabledAgain) {
  Start();
  Touch(0, TouchPhase::Began, 500, 500);
  Frame();
  Touch(0, TouchPhase::Moved, 450, 500);
  Frame();
  ASSERT_NE(controller->heldTouch(), nullptr);
  // Disabling in the middle of a swipe must drop the held record, because its release will not
  // reach this camera and the record is later reused for another finger.
  controller->SetEnabled(false);
  EXPECT_EQ(controller->heldTouch(), nullptr) << "let go on disable";
  Touch(0, TouchPhase::Ended, 450, 500);
  Frame();
  // The next finger gets the pooled record back, and a listener above the camera claims it.
  testing_support::TouchClaimer::Listen(*touch, STTouchPriority::PLAYER);
  Touch(1, TouchPhase::Began, 500, 500);
  Frame();
  controller->SetEnabled(true);
  for (float x : {400.0f, 300.0f, 200.0f}) {
    Touch(1, TouchPhase::Moved, x, 500);
    Frame();
  }
  EXPECT_EQ(controller->heldTouch(), nullptr);
  // Only the first swipe's pull of -0.05 is left, easing back: the other listener's finger
  // (at -0.3 by now) does not pull the view.
  EXPECT_GT(controller->cameraOffset(), -0.05f);
  Touch(1, TouchPhase::Ended, 200, 500);
  Frame();
  EXPECT_EQ(controller->GetCurrentTargetIndex(), 1) << "its release switches no screen";
  EXPECT_TRUE(Tracking::ScreenChanges().empty());
}

// Uses a single frame instead of Start, which would run the first pan to its end. The current ID
// is already the start screen although the pan has not finished.
TEST_F(CameraRoomTest, AFreshCameraIsNotSettledBeforeItsFirstPanEnds) {
  Frame();
  ASSERT_NE(controller->activeCameraTarget(), nullptr);
  EXPECT_FALSE(controller->CameraTimeIsOne());
  EXPECT_LT(PanTime(), 1.0f);
  EXPECT_EQ(controller->GetCameraCurrentID(), 1);
  Frame(32);  // the 0.5 s pan, from the start screen to itself
  EXPECT_TRUE(controller->CameraTimeIsOne());
  ExpectNear(CameraPosition(), ScreenPosition(1), 1e-4f);
}

// ---- start pan ------------------------------------------------------------------------------

class StartPanTest : public CameraRoomTest {
 protected:
  // The base fixture's constructor has already built the controller, and no frame has run yet, so
  // setup sees these values. The panning index 7 is an ID reported during the pan, not a position
  // in the list of three screens.
  StartPanTest() {
    controller->targetStartIndex = 0;
    controller->doStartPanning = true;
    controller->startPanningIndex = 7;
    controller->useStartPanningWaitTimer = true;
    controller->startPanningWaitTimer = 0.5f;
    controller->startPanningTimeCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    controller->previousStartingFOV = 30.0f;
  }
};

// The start pan goes from screen 1 to start screen 0 after a wait. During the wait touches can be
// held, but Next and impacts are ignored; when the clock reaches 0 all touches are let go and the
// pan begins.
TEST_F(StartPanTest, WaitsThenReleasesTouchesAndPansToTheStartScreen) {
  Frame();
  ASSERT_TRUE(controller->isStartPanning());
  EXPECT_EQ(controller->previousTargetIndex(), 1);
  ExpectNear(CameraPosition(), ScreenPosition(1), 1e-4f);
  EXPECT_EQ(controller->GetCameraTargetID(), 7);
  EXPECT_EQ(controller->GetCameraCurrentID(), 7);
  EXPECT_EQ(controller->GetCameraStartTargetID(), 0);
  Frame(3);  // the dispatcher runs from here
  Touch(0, TouchPhase::Began, 500, 500);
  Frame();
  ASSERT_NE(controller->heldTouch(), nullptr);
  controller->Next();
  controller->AnimateImpact(Vector3(1, 0, 0));
  EXPECT_EQ(controller->GetCurrentTargetIndex(), 0) << "no switch while the start pan runs";
  EXPECT_EQ(controller->screenShakeOffset().Magnitude(), 0.0f);
  // The clock starts at -0.5 s and advances from the third frame: it reaches 0 at frame 34.
  for (int frame = static_cast<int>(engine::Time::frameCount()); frame < 33; ++frame) {
    Touch(0, TouchPhase::Moved, 500, 500);
    Frame();
  }
  EXPECT_NE(controller->heldTouch(), nullptr);
  ExpectNear(CameraPosition(), ScreenPosition(1), 1e-3f);
  Touch(0, TouchPhase::Moved, 500, 500);
  // These frames take the count from 33 to 35, across frame 34, where the clock reaches 0.
  Frame(2);
  EXPECT_EQ(controller->heldTouch(), nullptr) << "every touch is released when the clock reaches 0";
  ASSERT_TRUE(RunUntil([&] { return !controller->isStartPanning(); }));
  // After the wait ends at frame 34, the pan itself lasts at least 1 s, which is 64 frames.
  EXPECT_GE(engine::Time::frameCount(), 34 + 64);
  Frame(120);
  ExpectNear(CameraPosition(), ScreenPosition(0), 1e-3f);
  EXPECT_NEAR(cam->fieldOfView(), 60.0f, 1e-2f);
  EXPECT_EQ(controller->GetCameraCurrentID(), 0);
}

// Unlike Next, Previous is accepted during the start pan. It ends the pan without changing the
// screen index, and the target ID falls back from 7 to that of screen 0.
TEST_F(StartPanTest, PreviousEndsTheStartPan) {
  Frame(5);
  controller->Previous();
  EXPECT_FALSE(controller->isStartPanning());
  EXPECT_EQ(controller->GetCurrentTargetIndex(), 0);
  EXPECT_EQ(controller->GetCameraTargetID(), 0);
}

struct BadStartPan {
  const char* name;
  int targets;
  int startIndex;
};

void PrintTo(const BadStartPan& c, std::ostream* os) { *os << c.name; }

class BadStartPanTest : public StartPanTest, public ::testing::WithParamInterface<BadStartPan> {};

// The start pan needs a second screen to come from and a start index that fits it. Setups that
// break this are refused once at setup; the three frames would expose a warning repeated each
// frame.
TEST_P(BadStartPanTest, IsRefusedAtSetupWithOneWarning) {
  controller->targets.resize(GetParam().targets);
  controller->targetStartIndex = GetParam().startIndex;
  Frame(3);
  EXPECT_FALSE(controller->isStartPanning());
  int startPanWarnings = 0;
  // The comparison is a bool, so each warning that mentions the start pan adds one.
  for (const std::string& w : Warnings()) startPanWarnings += w.find("start pan") != std::string::npos;
  EXPECT_EQ(startPanWarnings, 1);
  controller->Previous();
  controller->Next();  // stays safe on whatever screens there are
}

INSTANTIATE_TEST_SUITE_P(Setups, BadStartPanTest,
                         ::testing::Values(BadStartPan{"OneTarget", 1, 0}, BadStartPan{"StartIndexTwo", 3, 2},
                                           BadStartPan{"NegativeStartIndex", 3, -1}),
                         [](const auto& info) { return std::string(info.param.name); });

// With no screens there is no active target, so each call must return early. The camera keeps the
// position the room gave it, and the swipe passes on unclaimed to the probe.
TEST_F(CameraRoomTest, NoTargetsLeavesTheCameraIdle) {
  controller->targets.clear();
  Start();
  controller->Next();
  controller->Previous();
  controller->AnimateImpact(Vector3(1, 0, 0));
  Drag(SlowPath(500, 200));
  ExpectNear(CameraPosition(), ScreenPosition(1));
  EXPECT_TRUE(touch->IsRunning());
  ASSERT_FALSE(probe->releasedUnclaimed.empty());
  EXPECT_TRUE(probe->releasedUnclaimed.front());
}

}  // namespace
