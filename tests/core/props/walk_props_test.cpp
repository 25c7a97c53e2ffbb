/*
 * Drives props that react to the player's walk or touch, frame by frame, and checks their state at
 * chosen moments. The fixtures stack: the base one owns a rail whose time the test sets, the
 * lurker fixture adds a manager that reads this rail, and the sound fixture adds audio sources on
 * top; the stew pot has its own branch. A test builds and configures its objects, calls Start(),
 * then moves the clock with Walk, StepTo, Frame or touches. Several expected values depend on how
 * many frames have run, so steps cannot be reordered freely.
 */
#include <gtest/gtest.h>

#include <memory>

#include "core/props/simple_lurker.h"
#include "core/props/simple_lurker_manager.h"
#include "core/props/simple_trigger_animation.h"
#include "core/props/tap_pot_with_objects.h"
#include "core/rails/ferrow_spline.h"
#include "core/rails/movement_controller_rail.h"
#include "engine/animation/animation.h"
#include "engine/platform/json.h"
#include "engine/scene/template_asset.h"
#include "kits/audio/audio_hub.h"
#include "kits/audio/audio_manager.h"
#include "kits/audio/simply_audio.h"
#include "kits/interactibles/simple_rotate_interactible.h"
#include "tests/engine/audio/audio_test_support.h"
#include "tests/kits/interactibles/prop_test_support.h"

using namespace zanthe;
using namespace zanthe::prop_test;
using engine::TouchPhase;

namespace {

// The player's walk stands still on a fixed rail (there is no rail in the scene, so it never
// moves by itself); the test sets its rail time frame by frame.
class WalkPropTest : public PropTest {
 public:
  WalkPropTest() {
    engine::GameObject* g = engine::GameObject::Create("walk");
    rail = g->AddComponent<MovementControllerRail>();
    // The rail trigger test hands its prop no rail, so this link through the character is how the
    // walk reaches it.
    game->character->movement = rail;
    // Member initialisers run before the constructor body, so railTime already holds its 0.2 here.
    SetRailTime(railTime);
  }
  void SetRailTime(float t) {
    railTime = t;
    // Position data stays empty and the rotation is identity, so time is the only thing that
    // varies between calls.
    rail->SetRailMovementInfo(t, {}, engine::Quaternion::Identity());
  }
  // Frames with the rail time moving by `step` each.
  void Walk(float seconds, float step = 0.001f) {
    const float end = engine::Time::time() + seconds;
    // The half-frame margin keeps float rounding from adding a frame. Walk(2 * kFrame) runs at 0
    // and 1 frames elapsed and stops at 2, as 2.5 is not below 2.
    while (engine::Time::time() + kFrame * 0.5f < end) {
      // The time is moved before the frame runs, so that frame's ticks already see the step.
      SetRailTime(railTime + step);
      Frame();
    }
  }

  MovementControllerRail* rail = nullptr;
  float railTime = 0.2f;
};

// ---- the rail trigger ----

TEST_F(WalkPropTest, ARailTriggerFiresOnEachCrossingButNotOnTheFirstTickOrAtZero) {
  // Starting at 0.6, beyond the trigger time of 0.5, means the very first step down to 0.4 is a
  // real crossing.
  SetRailTime(0.6f);
  auto* prop = engine::GameObject::Create("trigger")->AddComponent<SimpleTriggerAnimation>();
  auto* animation = prop->gameObject()->AddComponent<engine::Animation>();
  // With automatic play off, the trigger alone can start the clip, which gives the closing
  // IsPlaying check its meaning.
  animation->playAutomatically = false;
  prop->triggerClip.triggerType = SimpleTriggerType::PlayerSplineTime;
  prop->triggerClip.splineTriggerTime = 0.5f;
  prop->triggerClip.playType = SimpleAnimationPlayType::Play;
  prop->triggerClip.animationClip = Clip("Wave", 1.0f);
  Start();
  EXPECT_EQ(prop->plays(), 0) << "the first tick only stores the side";
  struct Step {
    float time;
    int plays;
  };
  // From 0.6, the step to 0.4 crosses 0.5 and plays; 0.45 stays on the same side; 0.6 crosses
  // back. Landing exactly on 0.5 does not count, nor does returning from it to 0.6, and the last
  // step to 0.4 is the third crossing.
  for (const Step s : {Step{0.4f, 1}, Step{0.45f, 1}, Step{0.6f, 2}, Step{0.5f, 2}, Step{0.6f, 2}, Step{0.4f, 3}}) {
    SetRailTime(s.time);
    Frame();
    EXPECT_EQ(prop->plays(), s.plays) << "at rail time " << s.time;
  }
  EXPECT_TRUE(animation->IsPlaying("Wave"));
}

// ---- lurkers ----

engine::AnimationCurve Constant(float v) { return engine::AnimationCurve{engine::Keyframe(0.0f, v), engine::Keyframe(1.0f, v)}; }

class LurkerTest : public WalkPropTest {
 public:
  LurkerTest() {
    manager = engine::GameObject::Create("lurkers")->AddComponent<SimpleLurkerManager>();
    manager->playerMovement = rail;
    manager->playerMoveDetectionThreshold = -1.0f;  // the fixed walk has no drag magnitude
    // Equal ends make each wait a fixed number: 1 s of being watched before hiding, 3 s hidden
    // before coming out. The step lengths in the tests below are built around these two values.
    manager->hideWaitTime = {1.0f, 1.0f};
    manager->showWaitTime = {3.0f, 3.0f};
  }
  // A lurker under the screen's centre (pixel 500, 500) that hides 2 units down.
  SimpleLurker* MakeLurker(const char* name = "lurker", engine::Vector3 at = {0, 0, 0}) {
    engine::GameObject* g = engine::GameObject::Create(name);
    g->transform()->SetPosition(at);
    auto* lurker = g->AddComponent<SimpleLurker>();
    lurker->hiddenPosition = {0, -2, 0};
    return lurker;
  }
  // Waits 0.6 s because a hide takes about half a second. A failed ASSERT here leaves only this
  // helper, so the calling test would still run on.
  void HideAndWait(SimpleLurker* lurker) {
    lurker->Hide();
    StepTo(engine::Time::time() + 0.6f);
    ASSERT_EQ(lurker->state(), LurkerState::IdlingHide);
  }

  SimpleLurkerManager* manager = nullptr;
};

TEST_F(LurkerTest, AWatchedLurkerHidesOnlyOnceThePlayerWalks) {
  SimpleLurker* lurker = MakeLurker();
  Start();
  EXPECT_EQ(lurker->state(), LurkerState::IdlingShow) << "it starts out shown";
  // Six seconds is far beyond the 1 s wait, so the missing walk is the only thing left that can
  // hold the lurker back.
  StepTo(6.0f);
  EXPECT_EQ(lurker->state(), LurkerState::IdlingShow) << "watched while the player stands still";
  // Two frames of walking are enough, since the wait ran out long before.
  Walk(2 * kFrame);
  EXPECT_EQ(lurker->state(), LurkerState::Disappearing);
  StepTo(engine::Time::time() + 0.52f);
  EXPECT_EQ(lurker->state(), LurkerState::IdlingHide);
  EXPECT_NEAR(lurker->transform()->position().y, -2.0f, 1e-4f);
}

TEST_F(LurkerTest, AFreshWatchNeedsItsWaitBeforeTheLurkerHides) {
  SimpleLurker* lurker = MakeLurker();
  Start();
  Walk(0.9f);
  EXPECT_EQ(lurker->state(), LurkerState::IdlingShow) << "watched for less than its 1 s";
  // Brings the watched time to 1.1 s, just over the 1 s wait that 0.9 s fell short of.
  Walk(0.2f);
  EXPECT_EQ(lurker->state(), LurkerState::Disappearing);
}

TEST_F(LurkerTest, TheMovingFlagLastsAFifthOfASecondAfterTheLastMove) {
  Start();
  Walk(0.1f);
  EXPECT_TRUE(manager->PlayerMovementIsDetected());
  // The two steps bracket the 0.2 s limit: 0.18 s after the last move the flag still holds, at
  // 0.22 s it is gone.
  StepTo(engine::Time::time() + 0.18f);
  EXPECT_TRUE(manager->PlayerMovementIsDetected());
  StepTo(engine::Time::time() + 0.04f);
  EXPECT_FALSE(manager->PlayerMovementIsDetected());
  // The same walk counted under the fixture's threshold of -1, so raising the threshold is the
  // only change that can silence it.
  manager->playerMoveDetectionThreshold = 0.2f;
  Walk(0.2f);
  EXPECT_FALSE(manager->PlayerMovementIsDetected()) << "a walk below the threshold does not count";
}

TEST_F(LurkerTest, APressWithinAFifthOfTheViewHidesItAndStaysUnclaimed) {
  SimpleLurker* lurker = MakeLurker();
  auto* below = MakeProp<CountingProp>("below");
  below->touchPriority = STTouchPriorityEnum::Prio4;
  // The box is large and lies behind the lurker, so it receives both presses wherever they land
  // and shows whether the lurker swallowed one.
  below->GetComponent<engine::BoxCollider>()->SetSize({20, 20, 1});
  below->transform()->SetPosition({0, 0, 5});
  Start();
  // The view is 1000 pixels wide with its centre at 500, so 705 is 205 / 1000 = 0.205 away and the
  // next press, at 695, is 0.195 away, either side of the 0.2 limit.
  Tap({705, 500});
  EXPECT_EQ(lurker->state(), LurkerState::IdlingShow) << "0.205 of the view away";
  Tap({695, 500});
  EXPECT_EQ(lurker->state(), LurkerState::Disappearing) << "0.195 of the view away";
  EXPECT_EQ(below->started.size(), 2u) << "the lurkers never claim a press";
}

TEST_F(LurkerTest, AHiddenLurkerStaysInWhileWatchedByAWalkingPlayer) {
  SimpleLurker* lurker = MakeLurker();
  Start();
  HideAndWait(lurker);
  // Eight seconds is well over the 3 s hidden wait, so it is the watching and walking that keep
  // the lurker in.
  Walk(8.0f);
  EXPECT_EQ(lurker->state(), LurkerState::IdlingHide);
  StepTo(engine::Time::time() + 2.9f);
  EXPECT_EQ(lurker->state(), LurkerState::IdlingHide);
  // The total of 3.3 s leaves room for the fifth of a second that the moving flag outlasts the
  // walk.
  StepTo(engine::Time::time() + 0.4f);
  EXPECT_EQ(lurker->state(), LurkerState::Appearing) << "3 s after the walk stopped";
  StepTo(engine::Time::time() + 1.1f);
  EXPECT_EQ(lurker->state(), LurkerState::IdlingShow);
  EXPECT_NEAR(lurker->transform()->position().y, 0.0f, 1e-4f);
}

TEST_F(LurkerTest, APressNearAHiddenLurkerRestartsItsHiddenTime) {
  SimpleLurker* lurker = MakeLurker();
  Start();
  HideAndWait(lurker);
  // Long enough to build up a clear hidden time, yet short of the 3 s at which the lurker would
  // come out by itself.
  StepTo(engine::Time::time() + 2.0f);
  EXPECT_GT(lurker->_currentHiddenT, 1.9f);
  // The hidden body sits 2 units down: pixel 500, 327 is under it.
  Tap({500, 327});
  // Not compared with zero, because the frames run by the tap already add a little to the
  // restarted time.
  EXPECT_LT(lurker->_currentHiddenT, 0.05f);
  EXPECT_EQ(lurker->state(), LurkerState::IdlingHide) << "a hidden lurker cannot hide again";
}

TEST_F(LurkerTest, AppearCurvesGoRoundInTurnAcrossAllLurkers) {
  // Constant curves give the same value at every time, so a single Evaluate tells which curve a
  // lurker holds.
  manager->appearCurves = {Constant(0.1f), Constant(0.2f), Constant(0.3f)};
  SimpleLurker* a = MakeLurker("a", {-1, 0, 0});
  SimpleLurker* b = MakeLurker("b", {1, 0, 0});
  Start();
  // A lurker without a curve reads as -1, a value none of the three curves can give.
  auto curve = [](const SimpleLurker* l) { return l->_appearCurve ? l->_appearCurve->Evaluate(0.5f) : -1.0f; };
  EXPECT_FLOAT_EQ(curve(a), 0.1f);
  EXPECT_FLOAT_EQ(curve(b), 0.2f);
  // Each hide takes the next curve from a turn shared by both lurkers. Start dealt 0.1 to a and
  // 0.2 to b, so a now gets 0.3 and b wraps round to 0.1.
  HideAndWait(a);
  EXPECT_FLOAT_EQ(curve(a), 0.3f);
  HideAndWait(b);
  EXPECT_FLOAT_EQ(curve(b), 0.1f) << "back to the first";
}

TEST_F(LurkerTest, WithoutCurvesALurkerMovesInAStraightLine) {
  SimpleLurker* lurker = MakeLurker();
  Start();
  lurker->Hide();
  // Half of the half-second hide, so a straight line puts the body near -1; the bounds allow 0.5
  // either way.
  StepTo(engine::Time::time() + 0.25f);
  EXPECT_LT(lurker->transform()->position().y, -0.5f);
  EXPECT_GT(lurker->transform()->position().y, -1.5f);
}

TEST_F(LurkerTest, AntennasRunOnHidingGrowOnceOutAndPupilsFollowAWalkingPlayer) {
  manager->antennaDisappearScaleCurve = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
  manager->antennaAppearScaleCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  SimpleLurker* lurker = MakeLurker("lurker", {2, 0, 0});
  engine::GameObject* antenna = engine::GameObject::Create("antenna");
  antenna->transform()->SetParent(lurker->transform(), false);
  LurkerAntenna a;
  a.antennaTransform = antenna->transform();
  a.idle = false;
  // The list holds a copy of the antenna, so later checks must read lurker->antennas[0] and not
  // the local.
  lurker->antennas = {a};
  engine::GameObject* pupil = engine::GameObject::Create("pupil");
  pupil->transform()->SetParent(lurker->transform(), false);
  LurkerEye e;
  e.pupilTransform = pupil->transform();
  lurker->eyes = {e};
  Start();
  // Half a second lets the pupils settle while staying under the 1 s wait, so the lurker does not
  // hide by itself yet.
  Walk(0.5f);
  // The camera at (0, 0, -10) seen from a lurker 2 units to its right: 0.06 to the left.
  EXPECT_NEAR(pupil->transform()->localPosition().x, -0.06f, 2e-3f);
  lurker->Hide();
  StepTo(engine::Time::time() + 1.05f);
  EXPECT_EQ(lurker->antennas[0]._antennaState, AntennaState::IdleShowing) << "a hide sets the run last, which wins";
  EXPECT_FLOAT_EQ(antenna->transform()->localScale().x, 1.0f);
  while (lurker->state() != LurkerState::IdlingShow && engine::Time::time() < 20.0f) Frame();
  // The loop above also gives up when the clock reaches 20 s, so this tells a real arrival from a
  // timeout.
  ASSERT_EQ(lurker->state(), LurkerState::IdlingShow);
  EXPECT_LT(antenna->transform()->localScale().x, 0.1f) << "once out, the antennas grow from nothing";
  StepTo(engine::Time::time() + 1.35f);
  EXPECT_NEAR(antenna->transform()->localScale().x, 1.0f, 1e-4f);
}

// ---- the stew pot ----

class StewPotTest : public WalkPropTest {
 public:
  engine::Template* Ingredient(const std::string& name) {
    engine::Json object = {{"id", 1}, {"name", name}};
    engine::Json doc = {{"type", "Template"}, {"objects", engine::Json::array({std::move(object)})}};
    // The pot receives a raw pointer while the fixture keeps ownership. Holding each template by
    // unique_ptr keeps its address fixed when the vector grows.
    templates_.push_back(std::make_unique<engine::Template>(std::move(doc)));
    return templates_.back().get();
  }
  FerrowSpline* Arc(const char* name, float x) {
    auto* spline = engine::GameObject::Create(name)->AddComponent<FerrowSpline>();
    // Four points form one cubic segment that starts at the pot, rises and ends at x * 3: -3 for
    // the left arc, 3 for the right.
    spline->points = {{0, 0, 0}, {x, 2, 0}, {x * 2, 2, 0}, {x * 3, 0, 0}};
    return spline;
  }
  TapPotWithObjects* MakePot() {
    auto* pot = MakeProp<TapPotWithObjects>("stew");
    StewIngredient carrot;
    carrot.stewObject = Ingredient("carrot");
    StewIngredient bean;
    bean.stewObject = Ingredient("bean");
    pot->stewIngredients = {carrot, bean};
    pot->trajectorySpline = Arc("left", -1.0f);
    pot->trajectorySpline2 = Arc("right", 1.0f);
    pot->velocityOnTouch = {100, 100};
    return pot;
  }

 private:
  std::vector<std::unique_ptr<engine::Template>> templates_;
};

TEST_F(StewPotTest, SixCopiesAreThrownShuffledAlongAlternateArcsAndThenAgain) {
  TapPotWithObjects* pot = MakePot();
  Start();
  // Two ingredients give six entries, three copies of each.
  ASSERT_EQ(pot->_stewPool.size(), 6u);
  std::vector<engine::GameObject*> pool;
  for (const auto& r : pot->_stewPool) {
    pool.push_back(r.object.Get());
    EXPECT_FALSE(r.object->activeSelf()) << "waiting in the pot";
    EXPECT_EQ(r.object->transform()->parent(), pot->transform());
  }
  std::vector<std::string> order;
  for (auto* g : pool) order.push_back(g->name());
  EXPECT_NE(order, (std::vector<std::string>{"carrot", "carrot", "carrot", "bean", "bean", "bean"}))
      << "shuffled (for this seed)";

  StepTo(1.0f);
  // The seventh tap shows the wrap: i = 6 gives k = 0, the first copy again. On the sixth, k = 5
  // and the next index is (5 + 1) % 6 = 0.
  for (size_t i = 0; i < 7; ++i) {
    Touch(TouchPhase::Began);
    const size_t k = i % 6;
    EXPECT_TRUE(pot->_stewPool[k].IsFlying()) << "tap " << i + 1;
    EXPECT_TRUE(pool[k]->activeSelf());
    EXPECT_EQ(pot->_currentPoolIndex, static_cast<int>((k + 1) % 6));
    Frame();
    // Both arcs leave from x = 0 in opposite directions, so after one frame the sign alone tells
    // them apart.
    const float x = pool[k]->transform()->position().x;
    if (k % 2 == 1) EXPECT_GT(x, 0.0f) << "odd positions take the second arc";
    else EXPECT_LT(x, 0.0f) << "even positions take the first";
    Touch(TouchPhase::Ended);
    // Takes off the frames the tap has used, keeping taps 0.25 s apart. The seventh then comes 1.5
    // s after the first, when that copy has landed and can be thrown again.
    StepTo(engine::Time::time() + 0.25f - 3 * kFrame);
  }
  StepTo(engine::Time::time() + 1.1f);
  for (auto* g : pool) EXPECT_FALSE(g->activeSelf()) << "landed and put away";
  EXPECT_GT(pot->_currentSpinAngle, 0.0f);
}

TEST_F(StewPotTest, APotWithoutIngredientsStillHopsAndSpins) {
  TapPotWithObjects* pot = MakePot();
  // Must come before Start, which fills the pool from this list.
  pot->stewIngredients.clear();
  Start();
  StepTo(1.0f);
  Tap();
  EXPECT_TRUE(pot->_stewPool.empty());
  EXPECT_GE(pot->_potJumpTime, 0.0f);
  EXPECT_GT(pot->_angularSpinVelocity, 0.0f);
}

}  // namespace

namespace {

TEST_F(StewPotTest, TheSplashPansByTheThrowingFingerEvenAfterItsRecordServesAnother) {
  TapPotWithObjects* pot = MakePot();
  // The wide box lets presses at x = 800 and x = 100 both hit the pot.
  pot->GetComponent<engine::BoxCollider>()->SetSize({20, 20, 1});
  Start();
  StepTo(1.0f);
  Tap({800, 500});
  // A reference to the first pool entry; the second press throws the next entry, so this one stays
  // the first finger's throw.
  const FlyingStewIngredient& thrown = pot->_stewPool[0];
  ASSERT_TRUE(thrown.IsFlying());
  EXPECT_NEAR(thrown._pan, AudioManager::GetPan(800.0f), 1e-6f);
  Touch(TouchPhase::Began, {100, 500});  // the record comes back for a new finger
  Touch(TouchPhase::Moved, {120, 500});
  // The pan still matches x = 800, so it was fixed at the throw and is not read again from the
  // reused touch record.
  EXPECT_NEAR(thrown._pan, AudioManager::GetPan(800.0f), 1e-6f);
  Touch(TouchPhase::Ended, {120, 500});
}

}  // namespace

// ---- sounds ----

namespace {

class PropSoundTest : public LurkerTest {
 public:
  PropSoundTest() {
    audio = engine::GameObject::Create("SimplyAudio")->AddComponent<SimplyAudio>();
    hub.lurkerRun = &run;
    hub.lurkerSpiderHide = &hide;
    AudioHub::generalHub = &hub;
    run.Clips.emplace_back(Clip(220.0f));
    hide.Clips.emplace_back(Clip(880.0f));
  }
  // The scene goes before the sounds and clips it plays.
  ~PropSoundTest() override {
    // Members of this class are destroyed before those of its base, so without an explicit
    // shutdown the scene would outlive the hub, sounds and clips it refers to.
    runtime.Shutdown();
    // The hub pointer is global while the hub belongs to this fixture, so it is cleared before the
    // hub goes.
    AudioHub::generalHub.Reset();
  }
  // Within this class the name hides the animation Clip(name, length) used by the rail trigger
  // test.
  engine::AudioClip* Clip(float hz) {
    audioClips_.push_back(engine::audio_test::SineClip(hz, engine::audio_test::kRate));
    return audioClips_.back().get();
  }
  // The effect sources now playing `clip`.
  int Playing(const engine::AudioClip* clip) const {
    int n = 0;
    for (const auto& s : audio->effectSrcPool) {
      // A pool entry or its source may be gone; either case counts as not playing.
      const engine::AudioSource* src = s.Get() != nullptr ? s->Source.Get() : nullptr;
      n += src != nullptr && src->isPlaying() && src->clip() == clip ? 1 : 0;
    }
    return n;
  }

  SimplyAudio* audio = nullptr;
  AudioHub hub;
  SALoop run;
  SAEffect hide;

 private:
  std::vector<std::unique_ptr<engine::AudioClip>> audioClips_;
};

TEST_F(PropSoundTest, ASpiderInViewSqueaksAsItHidesAndRunnersRunWhileMoving) {
  SimpleLurker* spider = MakeLurker("spider");
  spider->lurkerType = LurkerType::Spider;
  SimpleLurker* runner = MakeLurker("runner", {1, 0, 0});
  Start();
  spider->Hide();
  // Checked without running a frame: the squeak starts inside Hide itself.
  EXPECT_EQ(Playing(hide.Clips[0].Get()), 1);
  runner->Hide();
  EXPECT_EQ(Playing(hide.Clips[0].Get()), 1) << "a runner makes no hide sound";
  // Unlike the squeak, the run loop is looked for only after a tick.
  Frame();
  ASSERT_TRUE(runner->_runLoopSource) << "the run loop while it moves in view";
  EXPECT_EQ(runner->_runLoopSource->CurrentLoop.Get(), &run);
}

TEST_F(PropSoundTest, ASpinningPropWithALoopKeepsItsLoopSourceEvenAtRest) {
  auto* prop = MakeProp<SimpleRotateInteractible>();
  SALoop whirr;
  whirr.Clips.emplace_back(Clip(330.0f));
  prop->soundEffectLoop = &whirr;
  Start();
  // Several ticks pass, so a source obtained once and not renewed would have a chance to lapse
  // before the check.
  Frames(5);
  ASSERT_TRUE(prop->effectSource) << "renewed every tick, whatever the speed";
  // Nothing touches the prop, so this confirms that the loop source is held at zero speed.
  EXPECT_FLOAT_EQ(prop->_angularVelocity, 0.0f);
  EXPECT_EQ(prop->effectSource->CurrentLoop.Get(), &whirr);
}

}  // namespace
