// The rail walk driven by scripted touches at a fixed frame time.
#include <cmath>

#include "core/level/level_loader_collider.h"
#include "engine/audio/audio_clip.h"
#include "engine/physics3d/box_collider.h"
#include "kits/audio/audio_hub.h"
#include "kits/audio/sa_effect.h"
#include "kits/audio/simply_audio.h"
#include "tests/core/rails/rail_walk_support.h"
#include "tests/support/touch_claimer.h"

using namespace zanthe;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;
using rail_test::RailWalkTest;

// The scale is 2 * 5 * tan(30°) / 1000, about 0.00577 units a pixel. The 29 moves that land cover
// 290 pixels, or 1.67 units, so the player ends near x 3.67 and spline time 0.367. The finger
// stays down, so no release adds a glide to that sum.
TEST_F(RailWalkTest, ADragWalksThePlayerAlongTheRailAtTheScreenScale) {
  Build();
  ASSERT_FALSE(walk->IsIdle());
  // At 5 units, a 60 degree view 1000 pixels high shows 5.77 units.
  EXPECT_NEAR(walk->baseMovementSpeed(), 2.0f * 5.0f * std::tan(30.0f * engine::Mathf::Deg2Rad) / 1000.0f, 1e-4f);
  EXPECT_NEAR(RailX(), 2.0f, 1e-3f) << "the first step snaps onto the rail";
  Drag(0, 500, 500, -10, 0, 30, false);
  // The last 29 moves land (the first frame only puts the finger down); the glide is zero.
  EXPECT_NEAR(RailX(), 2.0f + 29 * 10 * walk->baseMovementSpeed(), 0.02f);
  EXPECT_GT(player->transform()->position().x, 2.0f) << "the object follows the pose";
  EXPECT_NEAR(walk->GetPlayerSplineTime(), RailX() / 10.0f, 1e-3f);
}

// The fingers pull in opposite directions, so the sign of the walk shows which one is followed.
TEST_F(RailWalkTest, WithTwoFingersTheLaterOneDrives) {
  Build();
  Touch(0, TouchPhase::Began, 300, 500);
  Frame();
  Touch(1, TouchPhase::Began, 700, 500);  // one new finger is taken per frame
  Frame();
  for (int i = 1; i <= 30; ++i) {
    Touch(0, TouchPhase::Moved, 300 - 10.0f * i, 500);  // would walk forward
    Touch(1, TouchPhase::Moved, 700 + 10.0f * i, 500);  // walks back
    Frame();
  }
  ASSERT_EQ(walk->activeTouches().size(), 2u);
  // The bound asks for 20 of the 30 moves, 200 pixels or 1.15 units back from x 2. All 30 would
  // take 1.73 units, so the player still stays clear of the rail's start.
  EXPECT_LT(RailX(), 2.0f - 20 * 10 * walk->baseMovementSpeed());
  EXPECT_GT(walk->GetMovementMagnitude(), 0.0f);
}

// The finger travels 80 pixels a frame, so the release delta is far over the limit and is cut to
// 30. A finger going left gives a positive delta, which is the forward direction. One decay step
// takes off 4 * 1/60 of the glide, so 30 becomes 28, the other value accepted below.
TEST_F(RailWalkTest, AFlickGlidesOnAsAFlickOfAtMost30Pixels) {
  Build();
  Touch(0, TouchPhase::Began, 500, 500);
  Frame();
  Touch(0, TouchPhase::Moved, 420, 500);
  Frame();
  Touch(0, TouchPhase::Ended, 340, 500);
  Frame();
  EXPECT_TRUE(walk->activeTouches().empty());
  const float glide = walk->lastTouchDelta().x;
  // Taken at the release, maybe decayed once already in that frame (the order is not fixed).
  EXPECT_TRUE(std::fabs(glide - 30.0f) < 1e-4f || std::fabs(glide - 30.0f * (1.0f - 4.0f * kDt)) < 1e-3f) << glide;
  EXPECT_EQ(walk->lastTouchDelta().y, 0.0f);
  const float released = RailX();
  // Two seconds are enough for the glide to carry the player half a unit and then fade below a
  // tenth of a pixel.
  for (int i = 0; i < 120; ++i) Frame();
  EXPECT_GT(RailX(), released + 0.5f) << "the glide carries the player on";
  EXPECT_LT(walk->lastTouchDelta().x, 0.1f);
}

// The checks compare exactly, without a tolerance, because a frozen player must not move by even a
// rounding step.
TEST_F(RailWalkTest, CanMoveFalseFreezesThePlayerCompletely) {
  Build();
  Drag(0, 500, 500, -10, 0, 20, false);
  walk->canMove = false;
  const Vector3 position = player->transform()->position();
  const engine::Quaternion rotation = player->transform()->rotation();
  const float time = walk->GetPlayerSplineTime();
  for (int i = 1; i <= 30; ++i) {
    // The finger goes on from x 300, where the drag ended, but 100 pixels higher, so a walk that
    // still read touches would show it in the position, the view or the delta.
    Touch(0, TouchPhase::Moved, 300 - 10.0f * i, 600);
    Frame();
  }
  EXPECT_EQ(player->transform()->position(), position) << "no easing towards the last pose either";
  EXPECT_EQ(player->transform()->rotation(), rotation);
  EXPECT_EQ(walk->GetPlayerSplineTime(), time);
  EXPECT_EQ(walk->lastTouchDelta(), Vector2::Zero());
}

// The player starts at spline time 0.002, so the first 10-pixel move, 0.058 units, already reaches
// the rail's start. The rest of the drag has nowhere to walk and goes into the sideways offset,
// whose target stops at 1.
TEST_F(RailWalkTest, AtAnOpenEndDragsSlideTheEyeSidewaysAndItSlidesBack) {
  Build({0.02f, 0, 0});
  Drag(0, 300, 500, 10, 0, 150, false);  // towards the rail's start, beyond it
  EXPECT_LT(walk->GetPlayerSplineTime(), 0.01f);
  EXPECT_FLOAT_EQ(walk->horizontalPositionOffsetTarget(), 1.0f);
  EXPECT_NEAR(walk->horizontalPositionOffset(), 1.0f, 1e-3f);
  EXPECT_EQ(walk->horizontalLookRotationAngle(), 0.0f) << "no look-around at an open end";
  EXPECT_LT(player->transform()->position().x, -0.5f) << "the eye slides to the side";
  // The finger lifts where its last move ended, 300 + 150 * 10 = 1800, so the release adds no
  // movement of its own.
  Touch(0, TouchPhase::Ended, 1800, 500);
  for (int i = 0; i < 60; ++i) Frame();
  EXPECT_EQ(walk->horizontalPositionOffsetTarget(), 0.0f);
  EXPECT_NEAR(walk->horizontalPositionOffset(), 0.0f, 1e-3f);
}

// Starting at x 5, the 39 moves that land walk about 2.25 units, to x 7.25. That stays well away
// from the end at 10, where the sideways offset would take over from the turning look.
TEST_F(RailWalkTest, AwayFromTheEndsTheLookTurnsWithTheDrag) {
  Build({5, 0, 0});
  Drag(0, 500, 500, -10, 0, 40, false);
  EXPECT_LT(walk->horizontalLookRotationAngle(), -0.4f) << "a forward walk looks ahead";
  EXPECT_GE(walk->horizontalLookRotationAngle(), -5.0f);
  EXPECT_NEAR(walk->horizontalPositionOffset(), 0.0f, 0.05f) << "the rubber band only moves at the ends";
}

// The finger climbs 1000 pixels, far more than the crouch needs, so the target sits at its limit
// of 1.7. The actual offset eases after it, which is why 60 more frames pass before it is checked.
TEST_F(RailWalkTest, DraggingUpCrouchesToTheSpeedFloorAndLowersTheEye) {
  Build({5, 0, 0});
  Drag(0, 200, 200, 0, 20, 50, false);  // straight up: the finger stays down, still
  EXPECT_FLOAT_EQ(walk->verticalPositionOffsetTarget(), 1.7f);
  for (int i = 0; i < 60; ++i) Frame();
  ASSERT_GT(walk->verticalPositionOffset(), 1.6f);
  // A second finger walks; at this offset every pixel moves the player a fifth as far.
  Drag(1, 500, 500, -10, 0, 10, false);
  // Measuring starts after ten moves of the second finger, so its first frames, in which it takes
  // over the walk, stay out of the sum. Each of the five measured moves should add 0.2 * 10 *
  // 0.00577, about 0.0115 units.
  const float before = RailX();
  for (int i = 11; i <= 15; ++i) {
    Touch(1, TouchPhase::Moved, 500 - 10.0f * i, 500);
    Frame();
  }
  EXPECT_NEAR((RailX() - before) / 5.0f, 0.2f * 10.0f * walk->baseMovementSpeed(), 1e-4f);
  EXPECT_LT(player->transform()->position().y, -1.0f);
}

// At the full offset of 1.7 the view should tilt up by 3.4 degrees. The angle is read from the
// forward vector, whose y is the sine of the pitch because the vector has length one.
TEST_F(RailWalkTest, ALoweredEyeTiltsTheViewUpByTwiceTheOffsetInDegrees) {
  Build({5, 0, 0});
  walk->velocity = 20.0f;  // the view settles on its goal within the test
  Drag(0, 200, 200, 0, 20, 50, false);
  for (int i = 0; i < 120; ++i) Frame();
  const float offset = walk->verticalPositionOffset();
  ASSERT_GT(offset, 1.6f);
  const Vector3 forward = player->transform()->forward();
  const float pitchUp = std::asin(forward.y) * engine::Mathf::Rad2Deg;
  EXPECT_NEAR(pitchUp, 2.0f * offset, 0.05f);
  EXPECT_NEAR(forward.x, 0.0f, 1e-3f) << "no look-around without a sideways drag";
}

// Two things must hold together in each frame: the spline time stays put although a finger drags,
// and the player still gets closer to the door. The second shows that the walk is not merely
// frozen, as it is with `canMove` off.
TEST_F(RailWalkTest, DuringALevelChangeDragsStopAndThePlayerDriftsToTheDoor) {
  Build({5, 0, 0});
  zanthe::LevelData next;
  next.levelName = "Next";
  const Vector3 door{5, 0, -3};
  levels->LoadLevelWithTransition(&next, door, true);
  Frame();
  ASSERT_TRUE(levels->IsTransitioning() && levels->IsPreparingToLoadLevel());
  // The dispatcher is off now; a finger handed over by a door still reaches the walk.
  zanthe::STTouch finger;
  // The walk is handed a pointer to this local touch, so changing its fields below is what moves
  // the finger, and it has to live through the frames that follow.
  finger.State = STTouchState::Hold;
  finger.Position = finger.StartPosition = {500, 500};
  player->StartTouchFromElsewhere(&finger);
  const float time = walk->GetPlayerSplineTime();
  float distance = Vector3::Distance(player->transform()->position(), door);
  // The loop also ends when the preparing phase does, because the drift is checked for that phase
  // alone.
  for (int i = 0; i < 8 && levels->IsPreparingToLoadLevel(); ++i) {
    finger.PrevPosition = finger.Position;
    finger.Position.x -= 10.0f;
    Frame();
    EXPECT_NEAR(walk->GetPlayerSplineTime(), time, 1e-5f);
    const float now = Vector3::Distance(player->transform()->position(), door);
    EXPECT_LT(now, distance);
    distance = now;
  }
}

// `sign` is the way along x that the step should walk: Right goes forward (+1), Left goes back
// (-1).
struct FirstStepCase {
  FirstStepMoveDirection direction;
  float sign;
};

class FirstStepTest : public RailWalkTest, public ::testing::WithParamInterface<FirstStepCase> {};

// Two seconds are 120 frames, and the allowance is two and a half frames. Squaring the time would
// give 4 seconds, or 240 frames, and fail clearly.
TEST_P(FirstStepTest, TheFirstStepLastsItsTimeAndWalksItsWay) {
  Build({5, 0, 0});
  walk->firstStepMovementTime = 2.0f;
  // Both keys hold 3, so the step walks like a steady drag of 3 pixels a frame and the distance is
  // easy to foresee.
  walk->firstStepMovementCurve = engine::AnimationCurve{engine::Keyframe(0, 3), engine::Keyframe(1, 3)};
  player->SetFirstStepMovement(GetParam().direction);
  int frames = 0;
  // The cap of 1000 frames keeps a step that never ends from hanging the test; the time check then
  // fails instead.
  while (walk->firstStepMoveDirection() != FirstStepMoveDirection::None && frames < 1000) {
    Frame();
    ++frames;
  }
  EXPECT_NEAR(frames * kDt, 2.0f, 2.5f * kDt) << "not the square of its time";
  EXPECT_EQ(walk->firstStepCurrentTime(), 1.0f);
  const float walked = RailX() - 5.0f;
  // The bound asks for 100 of the 120 frames: 100 * 3 * 0.00577 is about 1.73 units. The full step
  // covers about 2.08, so from x 5 neither end of the rail gets in the way.
  EXPECT_GT(walked * GetParam().sign, 100 * 3 * walk->baseMovementSpeed());
}

INSTANTIATE_TEST_SUITE_P(Directions, FirstStepTest,
                         ::testing::Values(FirstStepCase{FirstStepMoveDirection::Right, 1.0f},
                                           FirstStepCase{FirstStepMoveDirection::Left, -1.0f}));

// The swipe is measured from where the finger went down, at x 500: 590 keeps the step going and
// 610 ends it. The whole test takes 18 frames, 0.3 of the step's 2 seconds, so the step cannot
// have run out by itself.
TEST_F(RailWalkTest, ASidewaysSwipeCancelsTheFirstStep) {
  Build({5, 0, 0});
  walk->firstStepMovementTime = 2.0f;
  walk->firstStepMovementCurve = engine::AnimationCurve{engine::Keyframe(0, 10), engine::Keyframe(1, 10)};
  walk->SetFirstStepMovement(FirstStepMoveDirection::Right);
  Drag(0, 500, 500, 0, 5, 5, false);  // a vertical move does not cancel it
  EXPECT_EQ(walk->firstStepMoveDirection(), FirstStepMoveDirection::Right);
  for (int i = 1; i <= 9; ++i) {
    // The y of 525 is where the vertical drag ended, so these moves are purely sideways.
    Touch(0, TouchPhase::Moved, 500 + 10.0f * i, 525);
    Frame();
  }
  // An extra frame follows the last move so that the walk has seen it even if it ticks ahead of
  // the dispatcher.
  Frame();
  EXPECT_EQ(walk->firstStepMoveDirection(), FirstStepMoveDirection::Right) << "90 pixels are not enough";
  Touch(0, TouchPhase::Moved, 610, 525);
  Frame();
  Frame();
  EXPECT_EQ(walk->firstStepMoveDirection(), FirstStepMoveDirection::None);
}

// The touch here is a plain local object that the dispatcher knows nothing about, so its state and
// positions change only when the test sets them.
TEST_F(RailWalkTest, AHandedOverTouchDrivesTheWalk) {
  Build();
  // A door's collider claimed this finger; it hands it over once it moves away.
  zanthe::STTouch handed;
  handed.State = STTouchState::Hold;
  handed.PrevPosition = {500, 500};
  // The previous and current positions already differ by 10 pixels to the left, so the first frame
  // has a forward move to act on.
  handed.Position = {490, 500};
  handed.StartPosition = {500, 500};
  player->StartTouchFromElsewhere(&handed);
  ASSERT_EQ(walk->activeTouches().size(), 1u);
  player->StartTouchFromElsewhere(&handed);
  EXPECT_EQ(walk->activeTouches().size(), 1u) << "listed once";
  Frame();
  EXPECT_GT(RailX(), 2.0f);
  // A null finger must be taken without a crash and must not upset the release that follows.
  walk->StartTouchFromElsewhere(nullptr);
  handed.State = STTouchState::Release;
  Touch(3, TouchPhase::Began, 10, 10);  // a frame with touches calls the listeners
  Frame();
  const std::vector<STTouch*> active = walk->activeTouches();
  // The test looks for this one touch instead of an empty list, because finger 3 has just gone
  // down and may be listed itself.
  EXPECT_TRUE(std::find(active.begin(), active.end(), &handed) == active.end());
}


// While the developer auto-walk runs the walk reads no touches, so it misses its finger's
// release; the record then goes to the next finger.
TEST_F(RailWalkTest, AFingerReleasedUnseenIsNotFollowedWhenItsRecordServesTheNextFinger) {
  Build({5, 0, 0});
  Drag(0, 500, 500, -10, 0, 5, false);
  ASSERT_EQ(walk->activeTouches().size(), 1u);
  // The flag is static and outlives the fixture, so it is cleared again below; left on, it would
  // stop the walks of later tests from reading touches.
  Room::movePlayerAutomatically = true;
  Touch(0, TouchPhase::Ended, 450, 500);
  Frame();
  Room::movePlayerAutomatically = false;
  // This listener joins with the door priority, so the new finger goes to it and not to the walk.
  // If the walk still held the old record, it would now follow a finger that belongs to someone
  // else.
  testing_support::TouchClaimer::Listen(*touch, STTouchPriority::CORRIDOR_DOOR);
  Touch(1, TouchPhase::Began, 500, 500);
  Frame();
  EXPECT_TRUE(walk->activeTouches().empty()) << "the record stands for another finger now";
  const float before = RailX();
  for (int i = 1; i <= 20; ++i) {
    Touch(1, TouchPhase::Moved, 500 - 10.0f * i, 500);
    Frame();
  }
  EXPECT_NEAR(RailX(), before, 1e-3f) << "the other listener's finger does not walk the player";
}

// With the dispatcher disabled, it cannot drop the entry itself during the frame in which the walk
// is destroyed, so the walk has to take its own entry out.
TEST_F(RailWalkTest, AWalkTornDownWhileTouchIsOffLeavesTheDispatcherItJoined) {
  Build();
  // The entry is looked up by object and method together; a negative index means it is not in the
  // list.
  const auto listed = [&] {
    return touch->GetIndexOfTouchDelegate(engine::Bind<&MovementControllerRail::OnTouch>(walk)) >= 0;
  };
  ASSERT_TRUE(listed());
  touch->SetEnabled(false);
  engine::Object::Destroy(walk);
  Frame();
  touch->SetEnabled(true);
  EXPECT_TRUE(touch->touchDelegates().empty()) << "no entry is left for the dispatcher to find dead";
}

// Each case leaves out one of the two things the walk needs, and `Build` receives both flags.
struct SetupCase {
  const char* name;
  bool corridor;
  bool rail;
};

class WalkSetupTest : public RailWalkTest, public ::testing::WithParamInterface<SetupCase> {};

TEST_P(WalkSetupTest, WithoutACorridorOrARailTheWalkLogsOnceAndStaysIdle) {
  Build({2, 0, 0}, GetParam().corridor, GetParam().rail);
  EXPECT_TRUE(walk->IsIdle());
  // The position is taken after `Build`, so the drag is compared with where the idle player really
  // stands.
  const Vector3 position = player->transform()->position();
  Drag(0, 500, 500, -10, 0, 20);
  EXPECT_EQ(player->transform()->position(), position);
  int rails = 0;
  // Other parts of the scene may log warnings too, so only those naming the rail walk are counted.
  // Exactly one is expected, although the walk runs for many frames without its parts.
  for (const auto& w : warnings) rails += w.find("rail walk") != std::string::npos ? 1 : 0;
  EXPECT_EQ(rails, 1);
}

INSTANTIATE_TEST_SUITE_P(Cases, WalkSetupTest,
                         ::testing::Values(SetupCase{"NoCorridor", false, true}, SetupCase{"NoRail", true, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The door's box spans z 4 to 6 around x 2, straight ahead of the player, so a touch at the middle
// of the screen hits it.
TEST_F(RailWalkTest, ADoorsColliderHandsAMovedFingerToTheWalk) {
  Build();
  engine::GameObject* loaderObject = engine::GameObject::Create("door loader");
  loaderObject->transform()->SetPosition({2, 0, 5});
  loaderObject->AddComponent<engine::BoxCollider>()->SetSize({2, 2, 2});
  auto* loader = loaderObject->AddComponent<LevelLoaderCollider>();
  Frame();
  Touch(0, TouchPhase::Began, 500, 500);
  Frame();
  ASSERT_NE(loader->heldTouch(), nullptr) << "the door claims the finger first";
  EXPECT_TRUE(walk->activeTouches().empty());
  for (int i = 1; i <= 10; ++i) {
    Touch(0, TouchPhase::Moved, 500 - 10.0f * i, 500);
    Frame();
  }
  EXPECT_EQ(loader->heldTouch(), nullptr);
  EXPECT_EQ(walk->activeTouches().size(), 1u) << "handed over past 5 % of the screen";
  // Of the 100 pixels dragged, 50 pass before the door lets go, 5 % of a 1000-pixel screen. About
  // five moves are left for the walk, and the check asks for more than three.
  EXPECT_GT(RailX(), 2.0f + 3 * 10 * walk->baseMovementSpeed());
}

TEST_F(RailWalkTest, OnStairsTheEyeFollowsTheStepBelowTheRail) {
  Build({5, 0, 0});
  engine::GameObject* step = engine::GameObject::Create("step");
  step->transform()->SetPosition({5, -1, 0});
  step->AddComponent<engine::BoxCollider>()->SetSize({4, 1, 4});  // top at y = -0.5
  // The mask takes in all layers, so the step is found whatever layer its object was created on.
  walk->stairsLayer = engine::LayerMask(engine::LayerMask::kAllLayers);
  walk->velocity = 10.0f;
  walk->SetWalkingStairsValue(1.0f);
  for (int i = 0; i < 120; ++i) Frame();
  // 0.3 below the step's depth under the rail: 0.5 - 0.3.
  EXPECT_NEAR(player->transform()->position().y, -0.2f, 0.01f);
  // Setting the value back to 0 must bring the eye up to the rail's own height, even though the
  // step is still underneath.
  walk->SetWalkingStairsValue(0.0f);
  for (int i = 0; i < 120; ++i) Frame();
  EXPECT_NEAR(player->transform()->position().y, 0.0f, 0.01f);
}

// `startX` picks the spline time, x / 10: 5 starts at time 0.5 and 1 at time 0.1, short of 0.2. An
// `expectedSign` of 0 means the player must not move at all.
struct TopFloorCase {
  const char* name;
  bool test;
  float startX;
  float fingerDy;  // pixels a frame, screen up positive
  float expectedSign;
};

class TopFloorTest : public RailWalkTest, public ::testing::WithParamInterface<TopFloorCase> {};

TEST_P(TopFloorTest, SteepDragsWalkOnTheTopFloorCorridorPastTime02) {
  Build({GetParam().startX, 0, 0});
  walk->topFloorCorridorTest = GetParam().test;
  const float start = RailX();
  // The drag has no sideways part, so any walking comes from the vertical movement. Starting at y
  // 300, the 200 pixels end at 500 or 100, both on the screen.
  Drag(0, 500, 300, 0, GetParam().fingerDy, 20, false);
  const float walked = RailX() - start;
  if (GetParam().expectedSign == 0.0f) {
    EXPECT_NEAR(walked, 0.0f, 1e-3f);
  } else {
    EXPECT_GT(walked * GetParam().expectedSign, 10 * 10 * walk->baseMovementSpeed());
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, TopFloorTest,
                         ::testing::Values(TopFloorCase{"UpWalksOn", true, 5, 10, 1.0f},
                                           TopFloorCase{"DownWalksBack", true, 5, -10, -1.0f},
                                           TopFloorCase{"BeforeTime02Nothing", true, 1, 10, 0.0f},
                                           TopFloorCase{"SwitchedOffNothing", false, 5, 10, 0.0f}),
                         [](const auto& info) { return std::string(info.param.name); });

// The same long walk is made twice: first without a sound engine, where it just has to get
// through, then with one, where the squeak must start.
TEST_F(RailWalkTest, AKeptUpWalkSqueaksTheFloorFromTheGeneralBank) {
  Build({1, 0, 0});
  // The clip lasts 4410 / 44100 = 0.1 seconds, about six frames, so the pool is searched after
  // each frame; a look at the end could miss it.
  auto clip = engine::AudioClip::Create("squeak", 4410, 1, 44100);
  SAEffect squeak;
  squeak.Clips.emplace_back(clip.get());
  AudioHub bank;
  bank.floorSqueakGroup = &squeak;
  // The hub is a static pointer to a local object, so it has to be cleared before the test
  // returns, or later tests would find a dangling pointer.
  AudioHub::generalHub = &bank;
  // Without a sound engine in the scene the squeak is skipped.
  Drag(0, 500, 500, -10, 0, 420, false);
  Touch(0, TouchPhase::Ended, 500 - 4200, 500);
  Frame();
  auto* audio = engine::GameObject::Create("SimplyAudio")->AddComponent<SimplyAudio>();
  Frame();
  bool squeaked = false;
  Touch(1, TouchPhase::Began, 500, 500);
  Frame();
  for (int i = 1; i <= 420 && !squeaked; ++i) {
    Touch(1, TouchPhase::Moved, 500 - 10.0f * i, 500);
    Frame();
    for (const auto& source : audio->effectSrcPool) {
      // A source counts only if its play ID is not -1 and it holds this test's clip, so idle
      // sources and other sounds are passed over.
      squeaked = squeaked || (source && source->PlayID != -1 && source->Source && source->Source->clip() == clip.get());
    }
  }
  EXPECT_TRUE(squeaked) << "within 7 s of walking (the pause is 2.5 to 6 s)";
  AudioHub::generalHub = nullptr;
}

// Finger 1 walks on while finger 0 flicks and lifts, leaving a glide; then finger 1 moves by
// `step` pixels. Stopping or turning back ends the glide and the walking intensity.
struct GlideCase {
  const char* name;
  float step;  // finger 1's last move, pixels (it walked at -10 a frame)
  bool glideGoesOn;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the same namespace as
// `GlideCase`. It makes a failure show the case name instead of raw bytes.
void PrintTo(const GlideCase& c, std::ostream* os) { *os << c.name; }

class GlideTest : public RailWalkTest, public ::testing::WithParamInterface<GlideCase> {};

TEST_P(GlideTest, StoppingOrReversingTheDragEndsTheGlide) {
  Build({5, 0, 0});
  float x1 = 700.0f;
  float x0 = 300.0f;
  Touch(1, TouchPhase::Began, x1, 500);
  Frame();
  Touch(0, TouchPhase::Began, x0, 500);
  Frame();
  // Moves both fingers in one frame: finger 1 by 10 pixels and finger 0 by `d0`, both to the left.
  // It updates `x1` and `x0`, so later moves go on from the right place.
  const auto both = [&](float d0) {
    x1 -= 10.0f;
    x0 -= d0;
    Touch(1, TouchPhase::Moved, x1, 500);
    Touch(0, TouchPhase::Moved, x0, 500);
    Frame();
  };
  for (int i = 0; i < 5; ++i) both(10.0f);
  x1 -= 10.0f;
  Touch(1, TouchPhase::Moved, x1, 500);
  Touch(0, TouchPhase::Ended, x0 - 40.0f, 500);  // a flick of 40 pixels glides as one of 30
  Frame();
  // Finger 1 goes from x 640 to 610 here. The glide loses a fifteenth each frame, so 30 falls to
  // about 24.4 over these three frames, still above the 20 asked for below.
  for (int i = 0; i < 3; ++i) {
    x1 -= 10.0f;
    Touch(1, TouchPhase::Moved, x1, 500);
    Frame();
  }
  ASSERT_EQ(walk->activeTouches().size(), 1u);
  ASSERT_GT(walk->lastTouchDelta().x, 20.0f) << "gliding while finger 1 walks on";
  ASSERT_GT(walk->GetMovementMagnitude(), 0.0f);
  // From x 610 the cases move to 600, stay at 610 or turn back to 620. The middle one queues a
  // move of no length, so the finger is down but still.
  Touch(1, TouchPhase::Moved, x1 + GetParam().step, 500);
  Frame();
  Frame();  // the walk's tick may run before the dispatcher in a frame
  if (GetParam().glideGoesOn) {
    EXPECT_GT(walk->lastTouchDelta().x, 20.0f);
    EXPECT_GT(walk->GetMovementMagnitude(), 0.0f);
  } else {
    // The glide must be exactly zero, not just smaller: a stop or a turn clears it at once instead
    // of letting it decay.
    EXPECT_EQ(walk->lastTouchDelta(), Vector2::Zero());
    EXPECT_EQ(walk->GetMovementMagnitude(), 0.0f);
  }
}

INSTANTIATE_TEST_SUITE_P(Moves, GlideTest,
                         ::testing::Values(GlideCase{"WalkingOn", -10.0f, true}, GlideCase{"Stopping", 0.0f, false},
                                           GlideCase{"TurningBack", 10.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });
