// Potion balloons on the rail, picked up by a finger and shot at the laboratory's monster.
#include <algorithm>

#include "core/camera/camera_target_controller.h"
#include "core/level/level_manager.h"
#include "core/save/lab_save_data.h"
#include "effects/shadow_manager.h"
#include "engine/particles/trail_renderer.h"
#include "engine/platform/screen.h"
#include "rooms/laboratory/lab_mixing_controller.h"
#include "rooms/laboratory/lab_monster.h"
#include "rooms/laboratory/liquid_balloon.h"
#include "rooms/laboratory/liquid_tube_connector.h"
#include "rooms/laboratory/mixing_button.h"
#include "rooms/laboratory/monster_shoot_target.h"
#include "rooms/laboratory/shootable_liquid_object.h"
#include "rooms/laboratory/shootable_pool.h"
#include "rooms/laboratory/touch_controller_shootable_liquid.h"
#include "tests/rooms/laboratory/potion_scene.h"
#include "tests/support/tracked_events.h"

using namespace zanthe;
using T = LabFluidComponentType;
using engine::TouchPhase;
using engine::Vector2;
using engine::Vector3;
using Shot = ShootableLiquidObject::ShootType;

namespace {

class BalloonShotTest : public lab_test::PotionScene {
 protected:
  BalloonShotTest() {
    // The cast yields null if the laboratory holds another kind of controller; the tests that use
    // camera rely on it succeeding.
    camera = dynamic_cast<CameraTargetController*>(lab->labCCameraTargetController.Get());
    balloons = lab->touchControllerBalloons.Get();
    // A played save: the first balloon no longer pans the camera for the tutorial.
    lab->labSaveData->IsDoingThrowingTutorial(false);
  }
  // Only queues the touch. A frame has to run afterwards for the game to see it, which is why the
  // helpers follow each event with Frames or Seconds.
  void Screen(int finger, TouchPhase phase, Vector2 at) { engine::Input::Queue({finger, phase, at}); }
  // A swipe to the left along the bottom of the screen pans to the throwing screen.
  void SwipeToThrowing() {
    // Eight moves of 0.07 of the width take the finger from 0.8 to 0.8 - 0.56 = 0.24, where it
    // lifts. Working in fractions of the width keeps the stroke the same on any screen size.
    // Finger 7 keeps it apart from finger 4, which handles balloons, and the closing wait gives
    // the camera time to arrive.
    const float w = static_cast<float>(engine::Screen::width());
    Screen(7, TouchPhase::Began, {0.8f * w, 60});
    Frames(1);
    for (int i = 1; i <= 8; ++i) {
      Screen(7, TouchPhase::Moved, {(0.8f - 0.07f * static_cast<float>(i)) * w, 60});
      Frames(1);
    }
    Screen(7, TouchPhase::Ended, {0.24f * w, 60});
    Seconds(1.2f);
  }
  // Leaves through the level manager, as a door or the back button does, and waits.
  void GoTo(int sceneIndex) {
    LevelManager* levels = LevelManager::Instance();
    // A fatal assertion in a helper leaves only the helper, so the calling test would carry on in
    // the old scene.
    ASSERT_NE(levels, nullptr);
    levels->LoadLevelWithTransition(levels->GetLevelDataBySceneIndex(sceneIndex), {}, false);
    Seconds(3.0f);
  }
  // Index 0 is the balloon at the head of the rail, the oldest one. The balloon hanging at the
  // tube is in the same list, at its end, and the index is not checked against the size.
  ShootableLiquidObject* OnRail(int index) const { return pool->activeShootables()[static_cast<std::size_t>(index)].Get(); }
  // The qualified name is needed because the fixture's own Screen, which queues touches, hides the
  // base class's conversion from world to screen.
  Vector2 At(const ShootableLiquidObject* b) const { return lab_test::LaboratoryScene::Screen(b->transform()->position()); }
  // Presses on a balloon, moves the finger through `path` (screen offsets, one a frame), and lets go.
  void Drag(const ShootableLiquidObject* b, const std::vector<Vector2>& path, int finger = 4) {
    // The start is taken once, at the press, so every offset in the path counts from there even
    // though the balloon moves with the finger. An empty path makes a tap: press, one frame,
    // release on the same spot.
    const Vector2 start = At(b);
    Screen(finger, TouchPhase::Began, start);
    Frames(1);
    Vector2 last = start;
    for (Vector2 d : path) {
      last = {start.x + d.x, start.y + d.y};
      Screen(finger, TouchPhase::Moved, last);
      Frames(1);
    }
    Screen(finger, TouchPhase::Ended, last);
    Frames(1);
  }

  CameraTargetController* camera = nullptr;
  TouchControllerShootableLiquid* balloons = nullptr;
};

TEST_F(BalloonShotTest, BalloonsRestInSlotsOneBallWidthApartFromTheHeadOfTheRail) {
  MakeBalloon({T::Eye});
  MakeBalloon({T::Pink});
  MakeBalloon({T::Salt});
  // Three were made, and the fourth is the next balloon, already hanging at the tube.
  ASSERT_EQ(pool->ActiveShootableCount(), 4);
  const Vector3 head = pool->splinePath->GetPoint(1.0f);
  for (int n = 0; n < 3; ++n) {
    const Vector3 rest = OnRail(n)->restPosition();
    // Slots run from the head towards smaller x: balloon 0 sits on the head itself and balloon 2
    // two ball widths to its left.
    EXPECT_NEAR(rest.x, head.x - pool->ballWidth * static_cast<float>(n), 1e-3f) << n;
    EXPECT_NEAR(rest.y, head.y, 1e-3f) << n;
    EXPECT_NEAR(OnRail(n)->transform()->position().x, rest.x, 0.02f) << n;
  }
}

TEST_F(BalloonShotTest, OnTheTableScreenEveryReleaseDropsTheBalloonBack) {
  MakeBalloon({T::Eye});
  ShootableLiquidObject* b = OnRail(0);
  ASSERT_EQ(camera->GetCameraTargetID(), 0);
  // Ends 420 pixels up, a long upward stroke, so what prevents the shot is the screen the camera
  // is on rather than a timid gesture.
  Drag(b, {{0, 40}, {0, 200}, {0, 420}});
  EXPECT_EQ(b->shootState(), ShootableLiquidObject::ShootState::Idle);
  EXPECT_FALSE(Logged("sound balloonThrow"));
  Seconds(0.6f);
  EXPECT_NEAR(Vector3::Distance(b->transform()->position(), b->restPosition()), 0.0f, 0.02f) << "dropped back to its slot";
}

// How a release on the throwing screen ends, by the stroke before it.
struct ReleaseCase {
  const char* name;
  std::vector<Vector2> path;  // screen offsets from the balloon, one a frame
  bool shoots;
  Shot type;
};

// Point i of the path is step times i, counted from the balloon; a non-zero `last` adds one more
// point, offset from the final step. Steps({0, 1}, 14, {0, 30}) climbs a pixel a frame to (0, 14)
// and then jumps to (0, 44), which makes the release fast. With a `last`, n must be at least 1,
// since the extra point builds on the one before it.
std::vector<Vector2> Steps(Vector2 step, int n, Vector2 last = {0, 0}) {
  std::vector<Vector2> path;
  for (int i = 1; i <= n; ++i) path.push_back({step.x * static_cast<float>(i), step.y * static_cast<float>(i)});
  if (last.x != 0.0f || last.y != 0.0f) path.push_back({path.back().x + last.x, path.back().y + last.y});
  return path;
}

TEST_F(BalloonShotTest, AReleaseOnTheThrowingScreenShootsForATapAPullOrAFlickButNotForASlowLowDrag) {
  // Goes down 12 pixels a frame to 96 below the balloon. The six repeated points that follow leave
  // the finger without speed at the release, so the shot comes from the position alone.
  std::vector<Vector2> pulled = Steps({0, -12}, 8);
  for (int i = 0; i < 6; ++i) pulled.push_back(pulled.back());  // held still below the rail
  const std::vector<ReleaseCase> cases = {
      {"a tap", {}, true, Shot::None},
      {"pulled below the rail", pulled, true, Shot::Slingshot},
      {"a slow drag to the side", Steps({2, 1}, 14), false, Shot::None},
      {"a fast upward flick", Steps({0, 1}, 14, {0, 30}), true, Shot::Flick},
  };
  for (int i = 0; i < 4; ++i) MakeBalloon({T::Eye});
  SwipeToThrowing();
  ASSERT_EQ(camera->GetCameraTargetID(), 1);
  // Counts over the whole log, which is not cleared between cases; each case therefore compares
  // the count before its stroke with the count after it.
  const auto throws = [&] { return std::count(log.begin(), log.end(), std::string("laboratory: sound balloonThrow")); };
  for (const ReleaseCase& c : cases) {
    // Fetched anew for each case: after a shot the next balloon has become the first, while after
    // the slow drag it is still the same one.
    ShootableLiquidObject* b = OnRail(0);
    const auto before = throws();
    Drag(b, c.path);
    EXPECT_EQ(throws() > before, c.shoots) << c.name;
    EXPECT_EQ(b->shootType(), c.type) << c.name;
    // Past the hit and the room's shake it brings, which turns the camera under the next stroke.
    Seconds(2.5f);
    if (!c.shoots) {
      EXPECT_EQ(OnRail(0), b) << c.name << ": still first on the rail";
    }
  }
  // Four made plus the one at the tube are five, and three of the four strokes shoot.
  EXPECT_EQ(pool->ActiveShootableCount(), 2) << "three shot, one left and the one at the tube";
}

TEST_F(BalloonShotTest, AShotFliesABentPathToTheMonsterAndQueuesItsPotion) {
  MakeBalloon({T::Eye, T::Flower});
  // Shots aim from where the monster stood when the room set up, wherever it has gone since.
  const Vector3 monster = lab->labMonster->transform()->position();
  SwipeToThrowing();
  ShootableLiquidObject* b = OnRail(0);
  LabMixingController* mixing = lab->mixingController.Get();
  // Six steps of 4 pixels reach 24, then the last frame jumps to 54: a flick, read as a shot on
  // the throwing screen.
  Drag(b, Steps({0, 4}, 6, {0, 30}));
  ASSERT_EQ(b->shootState(), ShootableLiquidObject::ShootState::Shooting);
  EXPECT_LE(b->speedMultiplier(), 1.2f);
  const Vector3 start = b->TrajectoryPosition(0.0f);
  const Vector3 mid = b->TrajectoryPosition(0.5f);
  const Vector3 end = b->TrajectoryPosition(1.0f);
  // A straight flight would pass the average of the two end heights at its midpoint, so the extra
  // 0.5 shows a real upward bend.
  EXPECT_GT(mid.y, (start.y + end.y) / 2.0f + 0.5f) << "the bend peaks at mid-flight";
  EXPECT_LE(Vector3::Distance(end, monster), 2.0f + 0.2f + 1e-3f) << "within reach of the monster (and the bend's end offset)";
  // Nothing is queued while the balloon is still in the air; the count rises with the hit, not
  // with the release.
  EXPECT_EQ(mixing->GetPendingTransformations(), 0);
  // The balloon goes inactive when it bursts. The limit of 60 frames ends the loop even if it
  // never hits, and the next check then reports it.
  for (int frame = 0; frame < 60 && b->gameObject()->activeSelf(); ++frame) Frames(1);
  EXPECT_FALSE(b->gameObject()->activeSelf()) << "burst: back in the pool";
  EXPECT_TRUE(Logged("the balloon [Eye, Flower] hits the monster"));
  EXPECT_TRUE(Logged("sound balloonHitMonster"));
  EXPECT_EQ(mixing->GetPendingTransformations(), 1) << "the monster applies it at its hit moment";
  EXPECT_FALSE(lab->labSaveData->IsDoingThrowingTutorial());
}

TEST_F(BalloonShotTest, TheHeldBalloonHangsAtOrAboveItsRestAndWithinABallWidthOfTheFinger) {
  MakeBalloon({T::Eye});
  SwipeToThrowing();
  ShootableLiquidObject* b = OnRail(0);
  const Vector2 start = At(b);
  Screen(4, TouchPhase::Began, start);
  Frames(1);
  // The offsets count from the press, not from each other. They take the finger below, beside and
  // far above the balloon, and the repeated last point keeps it still for another four frames.
  for (Vector2 d : {Vector2(0, -80), Vector2(-60, -120), Vector2(80, 40), Vector2(0, 160), Vector2(0, 160)}) {
    Screen(4, TouchPhase::Moved, {start.x + d.x, start.y + d.y});
    Frames(4);
    // With the finger 80 or 120 pixels under the rail the balloon still hangs no lower than its
    // slot; only the hand position goes on down, and the next check limits how far the two may
    // part.
    EXPECT_GE(b->hangPosition().y, b->restPosition().y - 1e-4f);
    EXPECT_LE(Vector3::Distance(b->hangPosition(), b->handPosition()), pool->ballWidth + 1e-4f);
  }
  EXPECT_EQ(balloons->grabbedBalloons(), 1);
  EXPECT_TRUE(balloons->PlayerIsDraggingBalloon());
  runtime.PostApplicationPause(true);
  Frames(1);
  EXPECT_EQ(balloons->grabbedBalloons(), 0) << "pausing drops every held balloon";
  EXPECT_FALSE(b->HasTouch());
  runtime.PostApplicationPause(false);
  // The finger lifts after the pause has already taken the balloon from it, so this late release
  // must not count as a throw.
  Screen(4, TouchPhase::Ended, start);
  Seconds(0.6f);
  EXPECT_FALSE(Logged("sound balloonThrow"));
}

// The monster's animator counts the rail and the fingers; its eyes follow the held balloon,
// looking a little short of it on its own side.
TEST_F(BalloonShotTest, TheMonsterWatchesTheHeldBalloonAndItsAnimatorCountsTheBalloons) {
  LabMonster* monster = lab->labMonster.Get();
  ASSERT_NE(monster, nullptr);
  engine::Animator* animator = monster->monsterAnimator->animator();
  const LabMonsterLookAt& look = *monster->monsterLookAt;
  Frames(1);
  EXPECT_EQ(animator->GetInteger("BalloonInRailCount"), 0) << "only the hanging balloon";
  MakeBalloon({T::Eye});
  MakeBalloon({T::Pink});
  EXPECT_EQ(animator->GetInteger("BalloonInRailCount"), 2);
  EXPECT_EQ(animator->GetInteger("GrabbedBalloonCount"), 0);
  SwipeToThrowing();
  Seconds(6.0f);  // past the look at the emptied flask
  // The second balloon on the rail: grabbing is not limited to the one at the head.
  ShootableLiquidObject* b = OnRail(1);
  const Vector2 start = At(b);
  Screen(4, TouchPhase::Began, start);
  Frames(1);
  Screen(4, TouchPhase::Moved, {start.x - 40, start.y + 60});
  Frames(3);
  EXPECT_EQ(animator->GetInteger("GrabbedBalloonCount"), 1);
  EXPECT_TRUE(look.IsLookingAt());
  const Vector3 own = monster->transform()->position();
  const Vector3 held = b->transform()->position();
  // The point is pulled back from the balloon against the monster's forward direction by half
  // their distance. With the balloon 4 units away, the eyes aim 2 units short of it.
  const Vector3 want = held - monster->transform()->forward() * (Vector3::Distance(own, held) * 0.5f);
  EXPECT_LT(Vector3::Distance(look.lookAtPoint(), want), 0.05f);
  Screen(4, TouchPhase::Ended, {start.x - 40, start.y + 60});
  Frames(2);
  EXPECT_EQ(animator->GetInteger("GrabbedBalloonCount"), 0);
}

// A balloon's shadow rolls in under it, lies a little in front of it on the rail, drops to the
// floor in flight and goes back with the balloon.
TEST_F(BalloonShotTest, ABalloonsShadowFollowsItFromTheRailToTheFloorAndGoesWithIt) {
  const engine::Transform* floor = lab->floorLevelPivotTransform.Get();
  ASSERT_NE(floor, nullptr);
  // The balloon is made step by step here, so that the test can look at it 2.2 seconds after the
  // tap, while it is still rolling in.
  Pour({T::Eye});
  Tap(mixer);
  Seconds(2.2f);
  ASSERT_EQ(pool->ActiveShootableCount(), 2);
  ShootableLiquidObject* b = OnRail(0);
  ASSERT_EQ(b->introductionState(), ShootableLiquidObject::IntroductionState::Introducing);
  ShadowManager::Shadow* shadow = b->shadow();
  ASSERT_NE(shadow, nullptr);
  EXPECT_EQ(shadow->target.Get(), b->gameObject());
  EXPECT_NEAR(shadow->transform->position().y, b->transform()->position().y - 0.35f, 0.1f) << "rolling in";
  EXPECT_EQ(pool->activeShootables().back()->shadow(), nullptr) << "the hanging balloon has none yet";
  Seconds(2.0f);
  ASSERT_EQ(b->introductionState(), ShootableLiquidObject::IntroductionState::Idle);
  const Vector3 rest = b->restPosition();
  // At rest the shadow is lifted by 0.15 from its usual 0.35 below, so it lies 0.2 under the slot,
  // and 0.1 towards negative z.
  EXPECT_NEAR(shadow->transform->position().y, rest.y - 0.35f + 0.15f, 0.02f);
  EXPECT_NEAR(shadow->transform->position().z, rest.z - 0.1f, 0.02f);

  SwipeToThrowing();
  Drag(b, Steps({0, 4}, 6, {0, 30}));
  ASSERT_EQ(b->shootState(), ShootableLiquidObject::ShootState::Shooting);
  Frames(6);
  // The shadow is given back at the burst, so the floor check below only means something while the
  // balloon is still flying.
  ASSERT_TRUE(b->gameObject()->activeSelf());
  EXPECT_NEAR(shadow->transform->position().y, floor->position().y, 1e-3f) << "in flight, on the floor";
  for (int frame = 0; frame < 60 && b->gameObject()->activeSelf(); ++frame) Frames(1);
  ASSERT_FALSE(b->gameObject()->activeSelf());
  EXPECT_EQ(b->shadow(), nullptr);
  Frames(1);
  const auto& shown = ShadowManager::Instance()->activeShadows();
  // Looks for the balloon as a target instead of for the old shadow pointer, so a shadow that now
  // serves another object does not count.
  EXPECT_TRUE(std::none_of(shown.begin(), shown.end(), [&](const ShadowManager::Shadow* s) {
    return s->target.Get() == b->gameObject();
  })) << "given back with the balloon";
}

// The burst splashes in the potion's own colour, where the balloon was when it burst.
TEST_F(BalloonShotTest, AHitSplashesThePotionInTheFirstColourOfItsSet) {
  MakeBalloon({T::Eye, T::Pink});
  SwipeToThrowing();
  ShootableLiquidObject* b = OnRail(0);
  // Read while the balloon still holds its potion, since the burst sends it back to the pool. The
  // first colour of this set is what the splash material should show in _ColorSet1.
  const int colorSet = b->GetLiquidBalloon()->GetLiquidMaterial()->GetInt("_ActColorSet");
  const engine::Color want = lab->labMonsterColorSetController->ColorSetToColors(colorSet).front();
  ParticleEffectPooled* splash = pool->PotionHitEffect();
  ASSERT_NE(splash, nullptr);
  ASSERT_FALSE(splash->pool().empty());
  // Taken before the shot, because it names the copy that the next splash will use; that copy is
  // inspected after the hit.
  const int next = splash->poolIndex();
  Drag(b, Steps({0, 4}, 6, {0, 30}));
  ASSERT_EQ(b->shootState(), ShootableLiquidObject::ShootState::Shooting);
  Vector3 last = b->transform()->position();
  while (b->gameObject()->activeSelf()) {
    // Stored before each frame, so when the loop ends this is the position at the start of the
    // frame in which the balloon burst. The splash is allowed half a unit for the movement within
    // that frame.
    last = b->transform()->position();
    Frames(1);
  }
  const engine::Color got = splash->GetMaterial()->GetColor("_ColorSet1");
  EXPECT_NEAR(got.r, want.r, 1e-4f);
  EXPECT_NEAR(got.g, want.g, 1e-4f);
  EXPECT_NEAR(got.b, want.b, 1e-4f);
  const auto& copy = splash->pool()[static_cast<std::size_t>(next)];
  EXPECT_TRUE(copy.particleSystem->isPlaying());
  EXPECT_GT(copy.particleSystem->particleCount(), 0);
  EXPECT_LT(Vector3::Distance(copy.transform->position(), last), 0.5f);
}

// A held balloon hangs from a swinging bone that rides with the hand, and is still again once
// let go.
TEST_F(BalloonShotTest, TheHeldBalloonSwingsOnABoneThatRidesWithTheHand) {
  MakeBalloon({T::Eye});
  SwipeToThrowing();
  ShootableLiquidObject* b = OnRail(0);
  JiggleBone* bone = b->jiggleBoneRef.Get();
  ASSERT_NE(bone, nullptr);
  EXPECT_FALSE(bone->jiggling());
  // The pose before the touch, from which the swing is measured.
  const engine::Quaternion rest = bone->transform()->localRotation();
  const Vector2 start = At(b);
  Screen(4, TouchPhase::Began, start);
  Frames(1);
  EXPECT_TRUE(bone->jiggling());
  float swing = 0.0f;
  for (int i = 1; i <= 10; ++i) {
    Screen(4, TouchPhase::Moved, {start.x + 50.0f * static_cast<float>(i), start.y + 40});
    Frames(1);
    EXPECT_LT(Vector3::Distance(bone->transform()->position(), b->handPosition()), 1e-4f) << i;
    // Keeps the largest angle seen, since a swinging bone passes back through its rest pose and
    // the final frame alone could show almost none.
    swing = std::max(swing, engine::Quaternion::Angle(rest, bone->transform()->localRotation()));
  }
  EXPECT_GT(swing, 1.0f) << "degrees";
  Screen(4, TouchPhase::Ended, {start.x + 500.0f, start.y + 40});
  Frames(2);
  EXPECT_FALSE(bone->jiggling());
}

// Each balloon carries a trail of its own that draws only while it flies.
TEST_F(BalloonShotTest, ABalloonsTrailFollowsItAndDrawsOnlyInFlight) {
  MakeBalloon({T::Eye});
  MakeBalloon({T::Pink});
  SwipeToThrowing();
  ShootableLiquidObject* b = OnRail(0);
  engine::TrailRenderer* trail = b->trailRef.trailRenderer.Get();
  ASSERT_NE(trail, nullptr);
  EXPECT_NE(trail, OnRail(1)->trailRef.trailRenderer.Get());
  EXPECT_EQ(trail->transform()->parent(), b->transform());
  // The trail's time works as its switch: 0 on the rail, 0.35 in flight and 0 again once the
  // balloon is pooled.
  EXPECT_FLOAT_EQ(trail->time, 0.0f) << "resting on the rail";
  Drag(b, Steps({0, 4}, 6, {0, 30}));
  ASSERT_EQ(b->shootState(), ShootableLiquidObject::ShootState::Shooting);
  EXPECT_FLOAT_EQ(trail->time, 0.35f);
  for (int frame = 0; frame < 60 && b->gameObject()->activeSelf(); ++frame) Frames(1);
  ASSERT_FALSE(b->gameObject()->activeSelf());
  EXPECT_FLOAT_EQ(trail->time, 0.0f) << "back in the pool";
}

TEST_F(BalloonShotTest, TheOldestBalloonPushedOutWhileHeldLeavesTheFinger) {
  for (int i = 0; i < 4; ++i) MakeBalloon({T::Salt});
  ASSERT_EQ(pool->ActiveShootableCount(), 5) << "four on the rail and one at the tube";
  SwipeToThrowing();
  // The pointer is kept because, once this balloon is recycled, index 0 means the next one.
  ShootableLiquidObject* oldest = OnRail(0);
  Screen(4, TouchPhase::Began, At(oldest));
  Frames(2);
  ASSERT_EQ(balloons->grabbedBalloons(), 1);
  // The pool is full: the fifth balloon's first fill makes room by recycling the held one.
  pool->TryRecycleFirstIfNeeded();
  EXPECT_FALSE(oldest->gameObject()->activeSelf());
  EXPECT_EQ(balloons->grabbedBalloons(), 0);
  EXPECT_FALSE(balloons->PlayerIsDraggingBalloon());
  EXPECT_FALSE(oldest->HasTouch());
  // The same finger now lifts over the new first balloon, which it never pressed. Neither that one
  // nor the recycled one may be thrown by it.
  Screen(4, TouchPhase::Ended, At(OnRail(0)));
  Seconds(1.0f);
  EXPECT_FALSE(Logged("sound balloonThrow")) << "a pooled balloon is never shot";
}

TEST_F(BalloonShotTest, TheRailsBalloonsComeBackFullAndSilentInTheirSlotsAfterAVisitToTheCorridor) {
  MakeBalloon({T::Eye});
  MakeBalloon({T::Pink, T::Salt});
  GoTo(3);  // the laboratory corridor
  // Cleared after leaving, so that the sounds and messages from making the balloons do not count
  // against the silent return checked at the end.
  log.clear();
  GoTo(lab_test::kLaboratoryLevel);
  Laboratory* again = Laboratory::Current();
  ASSERT_NE(again, nullptr);
  // The visit replaces the scene, so the pool has to come from the current laboratory; the
  // fixture's lab and pool belong to the one that was left.
  ShootablePool* reloaded = again->shootablePool.Get();
  ASSERT_GE(reloaded->ActiveShootableCount(), 2);
  const Vector3 head = reloaded->splinePath->GetPoint(1.0f);
  const std::vector<std::vector<T>> expected = {{T::Eye}, {T::Pink, T::Salt}};
  for (int n = 0; n < 2; ++n) {
    ShootableLiquidObject* b = reloaded->activeShootables()[static_cast<std::size_t>(n)].Get();
    EXPECT_EQ(b->GetLabMix()->mix, expected[static_cast<std::size_t>(n)]) << n;
    EXPECT_EQ(b->introductionState(), ShootableLiquidObject::IntroductionState::Idle) << n;
    EXPECT_NEAR(b->transform()->position().x, head.x - reloaded->ballWidth * static_cast<float>(n), 0.02f) << n;
    EXPECT_FLOAT_EQ(b->GetLiquidBalloon()->liquidLevel(), b->GetLiquidBalloon()->liquidCapacity) << n;
    ASSERT_NE(b->shadow(), nullptr) << n;
    // Restored shadows are measured from a fixed height instead of the balloon's own slot: -0.2 +
    // 0.15 = -0.05.
    EXPECT_NEAR(b->shadow()->transform->position().y, -0.2f + 0.15f, 1e-3f) << "on the saved balloons' plane " << n;
  }
  EXPECT_FALSE(Logged("sound balloonCompleted")) << "saved balloons arrive without a sound";
  EXPECT_FALSE(Logged("rolls onto the rail"));
  // Only balloons holding a mix are listed, so an empty one at the tube does not add a third.
  EXPECT_EQ(reloaded->GetOnRailBalloonMixes().size(), 2u);
}

TEST_F(BalloonShotTest, TheHangingBalloonIsSavedOnceItHoldsAMix) {
  MakeBalloon({T::Eye});
  Pour({T::Flower});
  Tap(mixer);
  // Short enough that the second balloon is still filling at the tube and has not rolled onto the
  // rail.
  Seconds(0.4f);
  ASSERT_NE(lab->liquidTube->GetCurrentContrainerToFill(), nullptr);
  const auto mixes = pool->GetOnRailBalloonMixes();
  ASSERT_EQ(mixes.size(), 2u) << "the one on the rail and the one filling at the tube";
  EXPECT_EQ(mixes[1].mix, std::vector<T>{T::Flower});
}

TEST_F(BalloonShotTest, TheRailInvitesAThrowWithBouncesAndWaitsLongerAfterAShot) {
  MakeBalloon({T::Eye});
  MakeBalloon({T::Pink});
  SwipeToThrowing();
  // The first wave falls within the 1.2 seconds that SwipeToThrowing waits at its end.
  EXPECT_EQ(pool->bounceWaves(), 1) << "half a second in the throwing area";
  Seconds(7.0f);
  EXPECT_EQ(pool->bounceWaves(), 2) << "the first reminder";
  Drag(OnRail(0), {});  // a tap shoots
  Seconds(15.0f);
  EXPECT_EQ(pool->bounceWaves(), 2) << "a shot puts the next reminder 20 s further off";
  // Brings the time since the shot to about 29 seconds, past the postponed reminder.
  Seconds(14.0f);
  EXPECT_EQ(pool->bounceWaves(), 3);
}

TEST_F(BalloonShotTest, ShotsAimAtAnArmOrTheMouthWithinReachOfWhereTheMonsterStood) {
  MonsterShootTarget* target = pool->monsterShootTarget.Get();
  ASSERT_NE(target, nullptr);
  engine::Transform* monster = lab->labMonster->transform();
  const Vector3 stood = monster->position();
  // Moves the monster 6 units after setup. Targets lie within 2 units of the aimed spot, so aiming
  // at its present place would put them at least 4 units from where it stood and fail the check
  // below.
  monster->SetPosition(stood + Vector3(6, 0, 0));
  int mouth = 0;
  int other = 0;
  for (int i = 0; i < 60; ++i) {
    target->SetNextRandomTarget();
    EXPECT_LE(Vector3::Distance(target->GetTargetPosition(), stood), 2.0f + 1e-4f);
    (target->GetCurrentShootTarget() == MonsterShootTarget::CurrentShootTarget::Mouth ? mouth : other) += 1;
  }
  // The bounds are loose because the draws are random. An even choice among three targets gives
  // about 20 mouths and 40 arms, where the second check asks only for more than 13; between 6 and
  // 35 mouths in 60 draws pass both.
  EXPECT_GT(mouth, 5);
  EXPECT_GT(other, 2 * mouth / 3) << "two arms to one mouth";
}

TEST_F(BalloonShotTest, TheShotPotionChangesTheMonsterAtItsHitMomentAndTheRoomKeepsIt) {
  MakeBalloon({T::Eye, T::Pink, T::Pink});
  SwipeToThrowing();
  const LabMonster* monster = lab->labMonster.Get();
  const int colorSetBefore = monster->monsterRenderer->colorSet;
  LabMixingController* mixing = lab->mixingController.Get();
  Drag(OnRail(0), {});
  // The monster's hit animation takes the potion only after the balloon has burst on it.
  Seconds(0.8f);
  EXPECT_EQ(mixing->GetPendingTransformations(), 1);
  EXPECT_TRUE(testing_support::TrackedProperties(sandbox.host(), "User Throwed Potion At Monster").empty());
  Seconds(0.7f);
  EXPECT_EQ(mixing->GetPendingTransformations(), 0);
  // The mix keeps its order and its repeated Pink; it is compared as a list, not as a set.
  EXPECT_EQ(mixing->GetLastAppliedMix().mix, (std::vector<T>{T::Eye, T::Pink, T::Pink}));
  EXPECT_EQ(testing_support::TrackedProperties(sandbox.host(), "User Throwed Potion At Monster").size(), 1u);
  const int colorSetAfter = monster->monsterRenderer->colorSet;
  EXPECT_NE(colorSetAfter, colorSetBefore) << "the potion recoloured the monster";
  GoTo(3);
  GoTo(lab_test::kLaboratoryLevel);
  // Fetched again because the round trip rebuilt the room, so the mix and colour set checked here
  // come from what was kept, not from the old monster.
  Laboratory* again = Laboratory::Current();
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->mixingController->GetLastAppliedMix().mix, (std::vector<T>{T::Eye, T::Pink, T::Pink}));
  EXPECT_EQ(again->labMonster->monsterRenderer->colorSet, colorSetAfter) << "the same look again";
}

}  // namespace
