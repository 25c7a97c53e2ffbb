/*
 * Drives interactible props through simulated fingers in a running engine loop and checks counters
 * and state that the props expose. A test builds and configures its prop first, then calls Start
 * so the dispatcher and the prop can set up, and only then sends touches. Every Touch queues one
 * finger change and runs one 0.02 s frame, so a Tap costs two frames and the timing checks below
 * count them. The prop's reaction, the walk that takes over drags and the dispatcher's delegate
 * list are the three places where results are read.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/animation/animation.h"
#include "engine/animation/animation_state.h"
#include "engine/particles/particle_system.h"
#include "kits/audio/sa_effect.h"
#include "kits/interactibles/simple_play_interactible.h"
#include "kits/interactibles/simple_rotate_interactible.h"
#include "kits/interactibles/simple_transformation.h"
#include "tests/kits/interactibles/prop_test_support.h"

using namespace zanthe;
using namespace zanthe::prop_test;
using engine::TouchPhase;

namespace {

// Stands in for a real triggered object: it overrides Trigger with a bare count, so a test can
// tell how often a prop fired it without any clip or other effect.
class CountingTrigger : public SimpleTriggerInteractible {
  ENGINE_OBJECT(CountingTrigger, SimpleTriggerInteractible)
 public:
  int triggered = 0;
  void Trigger() override { ++triggered; }
};

using PropBaseTest = PropTest;

}  // namespace

// Both props have the same hit box at the origin, so only the priority separates them. The prop
// left at its default joins with 8, while None keeps the other out of the delegate list
// altogether, which is why the list holds one entry and not two.
TEST_F(PropBaseTest, APropJoinsAtItsPriorityAndNoneNeverListens) {
  auto* listening = MakeProp<CountingProp>("listening");
  listening->transform()->SetPosition({0, 0, 0});
  auto* deaf = MakeProp<CountingProp>("deaf");
  deaf->touchPriority = STTouchPriorityEnum::None;
  deaf->transform()->SetPosition({0, 0, 0});
  Start();
  EXPECT_TRUE(listening->IsListening());
  EXPECT_EQ(dispatcher->touchDelegates().size(), 1u);
  EXPECT_EQ(dispatcher->touchDelegates().front().Priority, 8);
  EXPECT_FALSE(deaf->IsListening());
  listening->markTouchAsUsed = false;  // leaves the press for the other
  Tap();
  EXPECT_EQ(listening->started.size(), 1u);
  EXPECT_TRUE(deaf->started.empty());
}

// Both presses are queued before a single Frame, because the Touch helper would spread them over
// two frames. At x 450 and 550 both lie inside the 327 to 673 hit box. The prop has one _touch
// slot, so the second press replaces the first there, yet both are marked as used and both reach
// OnTouchStart.
TEST_F(PropBaseTest, TwoPressesInOneFrameBothStartAndTheLaterIsHeld) {
  auto* prop = MakeProp<CountingProp>();
  Start();
  engine::Input::Queue({0, TouchPhase::Began, {450, 500}});
  engine::Input::Queue({1, TouchPhase::Began, {550, 500}});
  Frame();
  ASSERT_EQ(prop->started.size(), 2u);
  EXPECT_TRUE(prop->started[0]->Used);
  EXPECT_TRUE(prop->started[1]->Used);
  EXPECT_EQ(prop->_touch.Get(), prop->started[1]);
  EXPECT_NE(prop->started[0], prop->started[1]);
}

// Pixel 100, 100 lies outside the hit box, which spans 327 to 673 on both axes, so neither the
// press nor the release may reach OnTouchStart.
TEST_F(PropBaseTest, APressOffTheHitAreaIsLeftAlone) {
  auto* prop = MakeProp<CountingProp>();
  Start();
  Tap({100, 100});
  EXPECT_TRUE(prop->started.empty());
}

// The distance runs from the press point and not from the previous move. The second move adds only
// 35 pixels, but from the start it is sqrt(40² + 35²) = 53.2 pixels of a 1000 pixel screen, just
// over the 5 % limit. Neither axis passes the limit alone, so the case also shows that the full
// length counts.
TEST_F(PropBaseTest, ADragBeyondFivePercentOfTheScreenGoesToTheWalk) {
  auto* prop = MakeProp<CountingProp>();
  Start();
  Touch(TouchPhase::Began);
  Touch(TouchPhase::Moved, kCentre + engine::Vector2{40, 0});
  EXPECT_TRUE(walk->given.empty()) << "4 % of the screen stays with the prop";
  EXPECT_NE(prop->_touch.Get(), nullptr);
  Touch(TouchPhase::Moved, kCentre + engine::Vector2{40, 35});
  ASSERT_EQ(walk->given.size(), 1u) << "5.3 % on the diagonal is handed over";
  EXPECT_EQ(prop->_touch.Get(), nullptr) << "and forgotten";
  EXPECT_TRUE(walk->given[0]->Used);
  // The finger lifts after the hand-over. The prop has let go of it, so the count of starts stays
  // at the single press.
  Touch(TouchPhase::Ended, kCentre + engine::Vector2{40, 35});
  EXPECT_EQ(prop->started.size(), 1u);
}

// The hand-over needs a character to reach the walk. With none, a drag of 200 pixels, or 20 % of
// the screen, is far past the limit and the prop still keeps its finger instead of dropping it.
TEST_F(PropBaseTest, WithoutAPlayerTheDragStaysWithTheProp) {
  game->character = nullptr;
  auto* prop = MakeProp<CountingProp>();
  Start();
  Touch(TouchPhase::Began);
  Touch(TouchPhase::Moved, kCentre + engine::Vector2{200, 0});
  EXPECT_TRUE(walk->given.empty());
  EXPECT_NE(prop->_touch.Get(), nullptr);
}

// A 1 s touch clip with guarded particles and sound, touched at 10, 10.5 and 11.2.
TEST_F(PropBaseTest, ThePlayPropHoldsBackWhileItsClipPlays) {
  auto* prop = MakeProp<SimplePlayInteractible>();
  auto* animation = prop->gameObject()->AddComponent<engine::Animation>();
  // Keeps the clip from starting by itself, so that a playing clip can only come from a touch.
  animation->playAutomatically = false;
  animation->AddClip(Clip("Touch", 1.0f), "Touch");
  prop->particles = prop->gameObject()->AddComponent<engine::ParticleSystem>();
  // The test owns the effect and the prop is only given its address, so the effect has to stay
  // alive while touches are sent.
  auto effect = std::make_unique<SAEffect>();
  prop->soundEffect = effect.get();
  Start();
  // The test did not assign this field: the prop found the clip on its Animation by name during
  // set-up, so the check has to come after Start.
  ASSERT_NE(prop->touchAnimation.animationClip.Get(), nullptr) << "the clip named Touch";

  StepTo(10.0f);
  Touch(TouchPhase::Began);
  EXPECT_EQ(prop->animationPlays(), 1);
  // The field holds the time at which the clip ends, not when it began. StepTo stops at about
  // 10.00, the touch frame brings the clock to 10.02, and the 1 s clip gives 11.02, within the
  // tolerance of 0.03.
  EXPECT_NEAR(prop->_lastPlayedTouchAnimationTime, 11.0f, 0.03f);
  EXPECT_TRUE(animation->IsPlaying("Touch"));
  EXPECT_EQ(prop->particlePlays(), 0) << "skipped on the touch that starts the clip";
  EXPECT_EQ(prop->soundPlays(), 0);
  Touch(TouchPhase::Ended);

  // The press arrives near 10.52, before the end time of 11.02, so clip, particles and sound are
  // all held back.
  StepTo(10.5f);
  Tap();
  EXPECT_EQ(prop->animationPlays(), 1) << "nothing while the clip plays";
  EXPECT_EQ(prop->particlePlays(), 0);
  EXPECT_EQ(prop->soundPlays(), 0);

  // By 11.2 the end time has passed and the clip starts a second time. This touch starts the clip
  // too, so the guarded particles are skipped again and their count stays at zero.
  StepTo(11.2f);
  Tap();
  EXPECT_EQ(prop->animationPlays(), 2);
  EXPECT_EQ(prop->particlePlays(), 0);
}

// The two taps are 0.04 s apart, so the second falls well inside the 1 s clip. The clip and the
// sound tied to it therefore count one play, while the spammable particles count both.
TEST_F(PropBaseTest, SpammableParticlesAndSoundPlayOnEveryTouch) {
  auto* prop = MakeProp<SimplePlayInteractible>();
  auto* animation = prop->gameObject()->AddComponent<engine::Animation>();
  animation->AddClip(Clip("Touch", 1.0f), "Touch");
  prop->particles = prop->gameObject()->AddComponent<engine::ParticleSystem>();
  prop->spammableParticles = true;
  auto effect = std::make_unique<SAEffect>();
  prop->soundEffect = effect.get();
  prop->playSoundInSyncWithAnimation = true;  // also makes the sound spammable
  Start();
  Tap();
  Tap();
  EXPECT_EQ(prop->animationPlays(), 1);
  EXPECT_EQ(prop->particlePlays(), 2);
  EXPECT_TRUE(prop->particles->isPlaying());
  EXPECT_EQ(prop->soundPlays(), 1) << "in sync: only with the clip";
}

// With OnRelease the press alone changes nothing; the play count moves in the frame that delivers
// the Ended phase.
TEST_F(PropBaseTest, OnReleasePlaysWhenTheFingerLifts) {
  auto* prop = MakeProp<SimplePlayInteractible>();
  auto* animation = prop->gameObject()->AddComponent<engine::Animation>();
  animation->AddClip(Clip("Touch", 1.0f), "Touch");
  prop->touchBehaviour = TouchInteractionBehaviour::OnRelease;
  Start();
  Touch(TouchPhase::Began);
  EXPECT_EQ(prop->animationPlays(), 0);
  Touch(TouchPhase::Ended);
  EXPECT_EQ(prop->animationPlays(), 1);
}

// The speed falls evenly, so 150 / 100 gives 1.5 s, or 75 frames at 2 units each. The damping of
// 100 is the prop's default, as the test does not set it.
TEST_F(PropBaseTest, ASpinOf150WithDamping100StopsAfterOneAndAHalfSeconds) {
  auto* prop = MakeProp<SimpleRotateInteractible>();
  // Both components are equal, so the starting speed is 150 whichever value between them is
  // picked.
  prop->velocityOnTouch = {150, 150};
  auto* trigger = engine::GameObject::Create("trigger")->AddComponent<CountingTrigger>();
  prop->triggerInteractible.emplace_back(trigger);
  Start();
  Touch(TouchPhase::Began);
  // An exact 150 depends on the frame order. Had the prop ticked after the touch, one frame of
  // damping would already have brought the speed to 148.
  EXPECT_FLOAT_EQ(prop->_angularVelocity, 150.0f) << "the props ticked before the touches came";
  EXPECT_EQ(trigger->triggered, 1);
  Touch(TouchPhase::Ended);
  Tap();
  EXPECT_EQ(trigger->triggered, 1) << "not spammable: ignored while it turns";
  const float turned = prop->_currentRotationAngle;
  EXPECT_GT(turned, 0.0f);
  // Three frames have passed since the press: one for its release and two for the ignored tap.
  // StepTo adds 70 more, so 73 frames leave a speed of 150 - 146 = 4, and the next two frames
  // bring it to exactly zero at frame 75.
  StepTo(engine::Time::time() + 1.5f - 5 * kFrame);
  EXPECT_GT(prop->_angularVelocity, 0.0f);
  Frames(2);
  EXPECT_FLOAT_EQ(prop->_angularVelocity, 0.0f) << "1.5 s after the touch";
  // The object started unrotated, so its rotation must equal the accumulated angle about the z
  // axis. This ties the prop's own angle to what is really applied to the transform.
  const engine::Quaternion expected = engine::Quaternion::AngleAxis(prop->_currentRotationAngle, {0, 0, 1});
  EXPECT_NEAR(engine::Quaternion::Angle(prop->transform()->localRotation(), expected), 0.0f, 0.1f);
  Tap();
  EXPECT_EQ(trigger->triggered, 2) << "at rest it takes the touch again";
}

// Damping is zero so that no speed is lost between the steps and the sums stay exact. The
// multiplier of -1 turns each push round: two taps of 800 add up to -1600, beyond the limit of
// 1000.
TEST_F(PropBaseTest, ApplyVelocityClampsBothWaysAndANegativeTapIsCappedAboveOnly) {
  auto* prop = MakeProp<SimpleRotateInteractible>();
  prop->spammable = true;
  prop->dampening = 0.0f;
  prop->directionMultiplier = -1.0f;
  prop->velocityOnTouch = {800, 800};
  Start();
  Tap();
  Tap();
  EXPECT_FLOAT_EQ(prop->_angularVelocity, -1600.0f) << "a tap does not cap the lower side";
  // The argument is multiplied by -1 and added, so -1600 + 100 = -1500, which the clamp raises to
  // -1000. The later call with -3000 gives -1000 + 3000 = 2000 and is cut to 1000, covering the
  // other side.
  prop->ApplyVelocity(-100.0f);
  EXPECT_FLOAT_EQ(prop->_angularVelocity, -1000.0f) << "ApplyVelocity clamps to +-max";
  EXPECT_FLOAT_EQ(prop->GetNormalizedAngularVelocity(), -1.0f);
  prop->ApplyVelocity(-3000.0f);
  EXPECT_FLOAT_EQ(prop->_angularVelocity, 1000.0f);
}

// The ignored tap lands about 0.34 s into the first run, below the delay of 0.5. The run is over
// by about 1.06 s, where the finished state is checked. The last tap comes about 0.59 s into the
// second run, past the delay, and so restarts it.
TEST_F(PropBaseTest, ATransformationRunsItsCurvesAndTakesASpamOnlyAfterItsDelay) {
  auto* prop = MakeProp<SimpleTransformation>();
  engine::GameObject* part = engine::GameObject::Create("part");
  part->transform()->SetLocalPosition({0, 1, 0});
  CurveTransformer t;
  t.curveTransform = part->transform();
  t.setPosition = true;  // the default curves ramp each axis from 0 to 1
  prop->transformers = {t};
  prop->spammable = true;
  prop->minSpammDelay = 0.5f;
  Start();
  Tap();
  EXPECT_EQ(prop->plays(), 1);
  EXPECT_TRUE(prop->IsAnimating());
  StepTo(engine::Time::time() + 0.3f);
  Tap();
  EXPECT_EQ(prop->plays(), 1) << "a spam before its delay is ignored";
  StepTo(engine::Time::time() + 0.7f);
  EXPECT_FALSE(prop->IsAnimating());
  // The part started at a local y of 1 and the default curve ends at 1, so the result is 2. The
  // curve value is an offset on the stored position and does not replace it.
  EXPECT_NEAR(part->transform()->localPosition().y, 2.0f, 1e-4f) << "stored + curve(1)";
  Tap();
  EXPECT_EQ(prop->plays(), 2);
  StepTo(engine::Time::time() + 0.55f);
  Tap();
  EXPECT_EQ(prop->plays(), 3) << "spammed once the delay is done";
}

// The checks fall about 0.42, 0.62 and 1.12 s after the press, on either side of the halfway mark
// and then past the end of the run. The last one shows that passing the mark does not fire again
// in later frames.
TEST_F(PropBaseTest, ATransformerSetsOffAnotherPartWayThrough) {
  auto* first = MakeProp<SimpleTransformation>("first");
  auto* second = engine::GameObject::Create("second")->AddComponent<SimpleTransformation>();
  // The second object has no hit box and stays out of the dispatcher, so a play on it can only
  // come from the first one.
  second->touchPriority = STTouchPriorityEnum::None;
  CurveTransformer own;
  own.curveTransform = engine::GameObject::Create("a")->transform();
  own.externalTransformer = second;
  own.playOnNormalizedTime = 0.5f;
  first->transformers = {own};
  CurveTransformer other;
  other.curveTransform = engine::GameObject::Create("b")->transform();
  second->transformers = {other};
  Start();
  Tap();
  StepTo(engine::Time::time() + 0.4f);
  EXPECT_EQ(second->plays(), 0);
  StepTo(engine::Time::time() + 0.2f);
  EXPECT_EQ(second->plays(), 1);
  StepTo(engine::Time::time() + 0.5f);
  EXPECT_EQ(second->plays(), 1) << "once per run";
}

// The record of what has been triggered is static and indexed by triggerIndex, so it outlives any
// single object. A trigger created later with the same index finds its flag set and goes to the
// end of the clip instead of waiting for a touch.
TEST_F(PropBaseTest, ATriggerClipPlaysOncePerRunAndAfterwardsShowsItsEnd) {
  engine::AnimationClip* clip = Clip("Open", 1.0f);
  clip->wrapMode = engine::WrapMode::ClampForever;  // an opening that stays open
  auto make = [&](const char* name) {
    auto* trigger = engine::GameObject::Create(name)->AddComponent<SimpleTriggerInteractibleAnim>();
    auto* animation = trigger->gameObject()->AddComponent<engine::Animation>();
    animation->playAutomatically = false;
    // Clip and index are both filled in before the next frame runs, so they are in place when the
    // component sets up.
    trigger->triggerClip = clip;
    trigger->triggerIndex = 1;
    return trigger;
  };
  auto* prop = MakeProp<SimpleRotateInteractible>();
  auto* first = make("first");
  prop->triggerInteractible.emplace_back(first);
  Start();
  EXPECT_FALSE(first->_animation->IsPlaying("Open"));
  Tap();
  EXPECT_TRUE(first->_animation->IsPlaying("Open"));
  EXPECT_TRUE(SimpleTriggerInteractibleAnim::_hasTriggered[1]);
  // Only the slot of the trigger's own index may change; a neighbouring trigger must not count as
  // done.
  EXPECT_FALSE(SimpleTriggerInteractibleAnim::_hasTriggered[0]);
  auto* later = make("later");  // as in the next scene of the same run
  Frames(2);
  // Reading the state needs the two frames above, in which the new component sets up and moves the
  // clip to its end.
  engine::AnimationState* state = later->_animation->GetState("Open");
  ASSERT_NE(state, nullptr);
  EXPECT_GE(state->time(), 1.0f) << "shown at its end";
}

// After Destroy the test runs a frame before it counts the delegates, while SetEnabled is checked
// straight away: switching a prop off removes its delegate within the call.
TEST_F(PropBaseTest, ADestroyedOrDisabledPropLeavesTheDispatcher) {
  auto* kept = MakeProp<CountingProp>("kept");
  kept->markTouchAsUsed = false;
  auto* gone = MakeProp<CountingProp>("gone");
  Start();
  ASSERT_EQ(dispatcher->touchDelegates().size(), 2u);
  engine::GameObject::Destroy(gone->gameObject());
  Frame();
  EXPECT_EQ(dispatcher->touchDelegates().size(), 1u);
  kept->SetEnabled(false);
  EXPECT_EQ(dispatcher->touchDelegates().size(), 0u);
  kept->SetEnabled(true);
  Tap();
  EXPECT_EQ(kept->started.size(), 1u) << "back on, it listens again";
}

// A speed of 1000 with damping 500 lasts 2 s. The loop watches the first 50 frames, or 1 s, while
// there is still enough speed for both directions; the wait that follows goes well past the stop.
TEST_F(PropBaseTest, APendulumSwingsBothWaysAndSettles) {
  auto* prop = MakeProp<SimpleRotateInteractible>();
  prop->hasPendulumMotion = true;
  prop->velocityOnTouch = {1000, 1000};
  prop->dampening = 500.0f;
  Start();
  Tap();
  // Both extremes start from the rest angle of zero, so each moves only if the prop really swings
  // to that side.
  float low = 0.0f;
  float high = 0.0f;
  for (int i = 0; i < 50; ++i) {
    Frame();
    low = std::min(low, prop->_currentRotationAngle);
    high = std::max(high, prop->_currentRotationAngle);
  }
  EXPECT_LT(low, -0.3f);
  EXPECT_GT(high, 0.3f);
  StepTo(engine::Time::time() + 2.0f);
  EXPECT_FLOAT_EQ(prop->_angularVelocity, 0.0f);
  EXPECT_NEAR(prop->_currentRotationAngle, 0.0f, 1e-3f) << "swings as far as the speed left";
}
