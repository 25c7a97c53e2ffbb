/*
 * Drives the Animation player through real runtime frames and looks at what it leaves behind: the
 * object's local x, the state weights and times, and the calls its Receiver logged. The usual path
 * is to add clips, start them with Play, CrossFade, Blend or a queue, and then run frames. The
 * first frame after a start samples time 0, and time advances only from the next frame on, so n
 * frames reach (n - 1) * dt. The player does not own its clips; the test keeps them alive.
 */
#include "engine/animation/animation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "tests/engine/animation/animation_test_support.h"

namespace engine {
namespace {

using animation_test::ConstantX;
using animation_test::Event;
using animation_test::LinearX;
using animation_test::Receiver;

// A quarter is exact in binary, so sums of frame times land exactly on keys and event times, and
// poses can be compared without a tolerance.
constexpr float kDt = 0.25f;

// Member order matters: the runtime is built before the objects that live in it and is destroyed
// last. The clips go first, while the player still refers to them.
struct Rig {
  Runtime runtime{RuntimeOptions{0.02f}};
  GameObject* object = GameObject::Create("Rig");
  Animation* animation = object->AddComponent<Animation>();
  Receiver* receiver = object->AddComponent<Receiver>();
  std::vector<std::unique_ptr<AnimationClip>> clips;

  AnimationClip* Add(std::unique_ptr<AnimationClip> clip) {
    // Taken before the move below empties clip. Moving a unique_ptr does not move the object, so
    // the address stays good for as long as clips holds it.
    AnimationClip* raw = clip.get();
    animation->AddClip(raw, raw->name());
    clips.push_back(std::move(clip));
    return raw;
  }
  float x() const { return object->transform()->localPosition().x; }
  void Frame(float dt = kDt) { runtime.Frame(dt); }
};

// x after each frame of a clip from 0 to 10 over 1 s, played before the first frame.
struct WrapCase {
  WrapMode mode;
  // Seven frames of 0.25 s sample the times 0 to 1.5, far enough to see what happens past the end.
  std::vector<float> xs;
  bool playingAtEnd;
};

TEST(Animation, SamplesAtKeysAndBetweenThemByWrapMode) {
  // At time 1 a loop is already back at 0, while PingPong shows 10 and then turns. Once and
  // ClampForever give the same poses and differ only in whether the clip still counts as playing.
  const WrapCase cases[] = {
      {WrapMode::Once, {0, 2.5f, 5, 7.5f, 10, 10, 10}, false},
      {WrapMode::Default, {0, 2.5f, 5, 7.5f, 10, 10, 10}, false},
      {WrapMode::Loop, {0, 2.5f, 5, 7.5f, 0, 2.5f, 5}, true},
      {WrapMode::PingPong, {0, 2.5f, 5, 7.5f, 10, 7.5f, 5}, true},
      {WrapMode::ClampForever, {0, 2.5f, 5, 7.5f, 10, 10, 10}, true},
  };
  for (const WrapCase& c : cases) {
    Rig rig;
    rig.Add(LinearX("move", 1.0f, 10.0f, c.mode));
    ASSERT_TRUE(rig.animation->Play("move"));
    std::vector<float> xs;
    for (std::size_t i = 0; i < c.xs.size(); ++i) {
      rig.Frame();
      xs.push_back(rig.x());
    }
    EXPECT_EQ(xs, c.xs) << "wrap mode " << static_cast<int>(c.mode);
    EXPECT_EQ(rig.animation->IsPlaying("move"), c.playingAtEnd);
  }
}

TEST(Animation, PlayerWrapModeAppliesToClipsWithoutOne) {
  Rig rig;
  rig.Add(LinearX("move", 1.0f, 10.0f));
  rig.animation->wrapMode = WrapMode::Loop;
  rig.animation->Play("move");
  // Five frames reach time 1, where the loop wraps to 0. Had the player's mode been ignored, x
  // would be 10.
  for (int i = 0; i < 5; ++i) rig.Frame();
  EXPECT_FLOAT_EQ(rig.x(), 0.0f);
  EXPECT_TRUE(rig.animation->isPlaying());
}

TEST(Animation, StateTimeSpeedAndNormalizedTime) {
  Rig rig;
  rig.Add(LinearX("move", 2.0f, 20.0f, WrapMode::ClampForever));
  rig.animation->Play("move");
  AnimationState* s = rig.animation->GetState("move");
  ASSERT_NE(s, nullptr);
  EXPECT_FLOAT_EQ(s->length(), 2.0f);
  // The first frame samples 0 and the second advances 0.25 * 2 = 0.5 s. That is a quarter of the 2
  // s clip, so x = 5.
  s->SetSpeed(2.0f);
  rig.Frame();
  rig.Frame();
  EXPECT_FLOAT_EQ(s->time(), 0.5f);
  EXPECT_FLOAT_EQ(s->normalizedTime(), 0.25f);
  EXPECT_FLOAT_EQ(rig.x(), 5.0f);
  // 0.75 of 2 s is 1.5 s, where x is 15. At speed 0 the state keeps writing that pose without
  // moving on.
  s->SetNormalizedTime(0.75f);
  s->SetSpeed(0.0f);  // a frozen pose
  rig.Frame();
  rig.Frame();
  EXPECT_FLOAT_EQ(rig.x(), 15.0f);
}

TEST(Animation, SampleWritesTheCurrentPoseWithoutAdvancing) {
  Rig rig;
  rig.Add(LinearX("move", 1.0f, 10.0f));
  rig.animation->Play("move");
  rig.animation->GetState("move")->SetTime(0.4f);
  rig.animation->Sample();
  EXPECT_NEAR(rig.x(), 4.0f, 1e-5f);
  rig.animation->Stop();
  // Time 1 would write x = 10, so an unchanged 4 shows that a stopped state is not sampled even
  // when its time is set.
  rig.animation->GetState("move")->SetTime(1.0f);
  rig.animation->Sample();  // nothing playing: nothing written
  EXPECT_NEAR(rig.x(), 4.0f, 1e-5f);
}

TEST(Animation, PlayAutomaticallyStartsTheDefaultClipAtStart) {
  Runtime runtime{RuntimeOptions{0.02f}};
  auto clip = LinearX("idle", 1.0f, 10.0f, WrapMode::Loop);
  GameObject* g = GameObject::Create("Auto");
  auto* a = g->AddComponent<Animation>();
  // Only the field is set and nobody calls Play. In the first frame the player has to add this
  // clip to its own list, hence the count of 1, and start it at time 0.
  a->clip = Handle<AnimationClip>(clip.get());
  runtime.Frame(kDt);
  EXPECT_TRUE(a->IsPlaying("idle"));
  EXPECT_EQ(a->GetClipCount(), 1);
  EXPECT_EQ(a->GetClip("idle"), clip.get());
  runtime.Frame(kDt);
  EXPECT_FLOAT_EQ(g->transform()->localPosition().x, 2.5f);
}

TEST(Animation, UnknownNamesAreRefusedWithAWarning) {
  Rig rig;
  std::vector<std::string> warnings;
  const auto id = Debug::SubscribeMain([&](const LogMessage& m) {
    if (m.type == LogType::Warning) warnings.push_back(m.message);
  });
  EXPECT_FALSE(rig.animation->Play("nothing"));
  EXPECT_FALSE(rig.animation->Play());  // no default clip
  EXPECT_EQ(rig.animation->PlayQueued("nothing"), nullptr);
  rig.animation->CrossFade("nothing");
  // The subscriber captures warnings by reference, so it must be removed before that vector goes
  // out of scope.
  Debug::Unsubscribe(id);
  EXPECT_EQ(warnings.size(), 4u);
  // A frame after the four refusals shows that none of them left a half-started state behind.
  rig.Frame();
}

TEST(Animation, CrossFadeMovesTheWeightsLinearlyThenStopsTheOther) {
  Rig rig;
  rig.Add(ConstantX("a", 1.0f, 0.0f, WrapMode::Loop));
  rig.Add(ConstantX("b", 1.0f, 8.0f, WrapMode::Loop));
  rig.animation->Play("a");
  rig.Frame();
  rig.animation->CrossFade("b", 0.5f);
  AnimationState* a = rig.animation->GetState("a");
  AnimationState* b = rig.animation->GetState("b");
  // A 0.5 s fade moves the weight by 0.25 / 0.5 = 0.5 a frame, starting with the first frame after
  // the call. The third value shows that the weight stays at 1 when the fade is over.
  const float wb[] = {0.5f, 1.0f, 1.0f};
  for (float expected : wb) {
    rig.Frame();
    EXPECT_FLOAT_EQ(b->weight(), expected);
    EXPECT_FLOAT_EQ(rig.x(), 8.0f * expected);
    // At full weight the other state has been stopped, and its weight no longer has to be the
    // complement.
    if (expected < 1.0f) {
      EXPECT_FLOAT_EQ(a->weight(), 1.0f - expected);
    }
  }
  EXPECT_FALSE(rig.animation->IsPlaying("a"));
  EXPECT_TRUE(rig.animation->IsPlaying("b"));
  EXPECT_FLOAT_EQ(a->time(), 0.0f);  // stopped and rewound
}

TEST(Animation, BlendFadesOneStateWithoutTouchingTheOthers) {
  Rig rig;
  rig.Add(ConstantX("base", 1.0f, 0.0f, WrapMode::Loop));
  rig.Add(ConstantX("extra", 1.0f, 4.0f, WrapMode::Loop));
  rig.animation->Play("base");
  rig.animation->Blend("extra", 1.0f, 0.5f);
  rig.Frame();  // extra at 0.5: normalised with base (1) -> 4 * 0.5 / 1.5
  EXPECT_NEAR(rig.x(), 4.0f * 0.5f / 1.5f, 1e-5f);
  // Both weights are now 1, so the result is 4 * 1 / 2 = 2: Blend does not push base down, the sum
  // is merely normalised.
  rig.Frame();
  EXPECT_NEAR(rig.x(), 2.0f, 1e-5f);
  EXPECT_TRUE(rig.animation->IsPlaying("base"));
  // A fade of length 0 must take effect at the next frame and not divide by its length.
  rig.animation->Blend("extra", 0.0f, 0.0f);
  rig.Frame();
  EXPECT_NEAR(rig.x(), 0.0f, 1e-5f);
}

TEST(Animation, QueuedClipStartsInTheFrameThePreviousEnds) {
  Rig rig;
  AnimationClip* first = rig.Add(LinearX("ending_sequence", 1.0f, 10.0f, WrapMode::Once));
  AnimationClip* second = rig.Add(ConstantX("opening_sequence", 1.0f, -3.0f, WrapMode::Once));
  // One event sits at the very end and the other at the very start, the two places where a
  // hand-over within a frame could lose or repeat one.
  first->AddEvent(Event(1.0f, "Ping"));
  second->AddEvent(Event(0.0f, "Say"));
  rig.animation->Play("ending_sequence");
  // The queue plays a clone of the state, named with a suffix, yet IsPlaying has to find it under
  // the clip's plain name.
  AnimationState* queued = rig.animation->PlayQueued("opening_sequence");
  ASSERT_NE(queued, nullptr);
  for (int i = 0; i < 4; ++i) {
    rig.Frame();
    EXPECT_TRUE(rig.animation->IsPlaying("ending_sequence"));
    EXPECT_FALSE(rig.animation->IsPlaying("opening_sequence"));
  }
  rig.Frame();  // the first reaches its end in this frame
  EXPECT_FALSE(rig.animation->IsPlaying("ending_sequence"));
  EXPECT_TRUE(rig.animation->IsPlaying("opening_sequence"));
  EXPECT_TRUE(rig.animation->isPlaying());
  EXPECT_FLOAT_EQ(rig.x(), -3.0f);
  // Both the end of the first and the start of the second fired in that frame.
  const std::string frame = "@" + std::to_string(Time::frameCount());
  EXPECT_EQ(rig.receiver->calls, (std::vector<std::string>{"Ping()" + frame, "Say()" + frame}));
  // The second clip was at 0 in the hand-over frame, so four more frames bring it to its end. Its
  // clone is then removed, and queued must not be used after this.
  for (int i = 0; i < 4; ++i) rig.Frame();
  EXPECT_FALSE(rig.animation->isPlaying());
  EXPECT_EQ(rig.animation->GetState("opening_sequence - Queued Clone"), nullptr);  // removed when done
}

TEST(Animation, CrossFadeQueuedFadesInBeforeThePreviousEnds) {
  Rig rig;
  rig.Add(ConstantX("a", 1.0f, 0.0f, WrapMode::Once));
  rig.Add(ConstantX("b", 1.0f, 8.0f, WrapMode::Loop));
  rig.animation->Play("a");
  // The fade is timed to finish with the previous clip: it starts once the time left in "a" is
  // down to the fade length of 0.5 s, not at its end.
  AnimationState* b = rig.animation->CrossFadeQueued("b", 0.5f);
  rig.Frame();  // a at 0, 1 s left
  rig.Frame();  // a at 0.25
  EXPECT_FALSE(b->enabled());
  rig.Frame();  // a at 0.5: 0.5 s left, the fade starts from 0
  EXPECT_TRUE(b->enabled());
  EXPECT_FLOAT_EQ(b->weight(), 0.0f);
  rig.Frame();
  EXPECT_FLOAT_EQ(b->weight(), 0.5f);
  // Half of 8, since the weights are 0.5 each and "a" holds x at 0.
  EXPECT_FLOAT_EQ(rig.x(), 4.0f);
  rig.Frame();
  EXPECT_FLOAT_EQ(b->weight(), 1.0f);
  EXPECT_FALSE(rig.animation->IsPlaying("a"));
  EXPECT_TRUE(rig.animation->IsPlaying("b"));
}

TEST(Animation, EventsFireOncePerPassWithTheirArguments) {
  Rig rig;
  AnimationClip* clip = rig.Add(LinearX("loop", 1.0f, 1.0f, WrapMode::Loop));
  AnimationEvent say = Event(0.5f, "Say");
  say.argument = AnimationEventArgument::String;
  say.stringParameter = "hitground";
  // An event at time 0 needs the first frame to include its own start, or the log would open with
  // Say instead.
  AnimationEvent number = Event(0.0f, "Number");
  number.argument = AnimationEventArgument::Int;
  number.intParameter = 7;
  AnimationEvent amount = Event(0.75f, "Amount");
  amount.argument = AnimationEventArgument::Float;
  amount.floatParameter = 0.5f;
  clip->AddEvent(say);
  clip->AddEvent(number);
  clip->AddEvent(amount);
  rig.animation->Play("loop");
  // Twelve frames go through the clip three times, the last pass ending at 0.75, just far enough
  // for the third Amount. The receiver logs 0.5 as 50.
  for (int i = 0; i < 12; ++i) rig.Frame();  // times 0 .. 2.75
  EXPECT_EQ(rig.receiver->Count("Say(hitground)"), 3);
  EXPECT_EQ(rig.receiver->Count("Number(7)"), 3);
  EXPECT_EQ(rig.receiver->Count("Amount(50)"), 3);
  EXPECT_EQ(rig.receiver->calls.front(), "Number(7)@1");
  // Time 0.5 is first reached in frame 3: the frames sample 0, 0.25 and 0.5.
  EXPECT_EQ(rig.receiver->calls[1], "Say(hitground)@3");
}

TEST(Animation, EventsOfBothClipsFireDuringACrossFade) {
  Rig rig;
  AnimationClip* a = rig.Add(ConstantX("a", 1.0f, 0.0f, WrapMode::Loop));
  AnimationClip* b = rig.Add(ConstantX("b", 1.0f, 1.0f, WrapMode::Loop));
  a->AddEvent(Event(0.5f, "Ping"));
  b->AddEvent(Event(0.25f, "Say"));
  rig.animation->Play("a");
  rig.Frame();  // a at 0
  rig.animation->CrossFade("b", 1.0f);
  rig.Frame();  // a 0.25, b 0
  rig.Frame();  // a 0.5 fires, b 0.25 fires
  EXPECT_EQ(rig.receiver->Count("Ping()"), 1);
  EXPECT_EQ(rig.receiver->Count("Say("), 1);
  // The fade gains 0.25 a frame and is complete before "a" could reach 1.5, its next event. Clip
  // "b" passes 0.25 and 1.25 on its way to 1.75, which makes two.
  for (int i = 0; i < 6; ++i) rig.Frame();  // a is out after 1 s of fade and fires no more; b at 1.75
  EXPECT_EQ(rig.receiver->Count("Ping()"), 1);
  EXPECT_FALSE(rig.animation->IsPlaying("a"));
  EXPECT_EQ(rig.receiver->Count("Say("), 2);
}

// Stops, then destroys the object, from inside an event; counts the events it still gets.
class Stopper : public Behaviour {
  ENGINE_OBJECT(Stopper, Behaviour)

 public:
  // Static because the component is gone by the time the count is read; for the same reason the
  // test has to reset it.
  static inline int later = 0;
  void Halt() {
    // The player is stopped while it is still handing out this frame's events, so it must not
    // assume that its states survive a handler.
    GetComponent<Animation>()->Stop();
    Object::Destroy(gameObject());
  }
  void After() { ++later; }
  // Animation events name their target by string, so a method can be called only if it is listed
  // here.
  static void DeclareMethods(MethodTable<Stopper>& t) {
    t.Add("Halt", &Stopper::Halt);
    t.Add("After", &Stopper::After);
  }
};

TEST(Animation, AHandlerThatStopsThePlayerEndsTheFrameSafely) {
  Rig rig;
  AnimationClip* clip = rig.Add(LinearX("loop", 1.0f, 1.0f, WrapMode::Loop));
  clip->AddEvent(Event(0.25f, "Halt"));
  // The same time as Halt puts both events into one frame, with After due once the player has been
  // stopped.
  clip->AddEvent(Event(0.25f, "After"));
  Stopper::later = 0;
  rig.object->AddComponent<Stopper>();
  // A handle turns false when its object is destroyed. The raw pointers in rig dangle from then
  // on, so rig.x() must not be used below.
  Handle<GameObject> object(rig.object);
  rig.animation->Play("loop");
  rig.Frame();
  rig.Frame();
  EXPECT_FALSE(object);
  EXPECT_EQ(Stopper::later, 0);  // the second event went with the object
  // One more frame runs with the object gone, to show that the runtime kept no reference to its
  // player.
  rig.Frame();
}

TEST(Animation, LayersOverrideLowerOnesWithinTheirMixingTransforms) {
  Rig rig;
  GameObject* arm = GameObject::Create("Arm", rig.object->transform());
  GameObject* leg = GameObject::Create("Leg", rig.object->transform());
  auto body = std::make_unique<AnimationClip>("body");
  body->wrapMode = WrapMode::Loop;
  body->SetCurve("Arm", "Transform", "localPosition.y", AnimationCurve::Constant(0, 1, 1.0f));
  body->SetCurve("Leg", "Transform", "localPosition.y", AnimationCurve::Constant(0, 1, 1.0f));
  auto wave = std::make_unique<AnimationClip>("wave");
  wave->wrapMode = WrapMode::Loop;
  wave->SetCurve("Arm", "Transform", "localPosition.y", AnimationCurve::Constant(0, 1, 5.0f));
  wave->SetCurve("Leg", "Transform", "localPosition.y", AnimationCurve::Constant(0, 1, 5.0f));
  rig.Add(std::move(body));
  rig.Add(std::move(wave));
  AnimationState* w = rig.animation->GetState("wave");
  w->SetLayer(1);
  // This limits wave to Arm. Its curve for Leg stays in the clip but must have no effect.
  w->AddMixingTransform(arm->transform());
  rig.animation->Play("body");
  rig.animation->Play("wave");  // another layer: body keeps playing
  w->SetWeight(0.5f);
  rig.Frame();
  EXPECT_TRUE(rig.animation->IsPlaying("body"));
  // A higher layer takes its weight first and leaves the rest to those below: 5 * 0.5 + 1 * 0.5 =
  // 3. At weight 1 nothing is left for body.
  EXPECT_FLOAT_EQ(arm->transform()->localPosition().y, 3.0f);  // half of each
  EXPECT_FLOAT_EQ(leg->transform()->localPosition().y, 1.0f);  // outside the mixing transform
  w->SetWeight(1.0f);
  rig.Frame();
  EXPECT_FLOAT_EQ(arm->transform()->localPosition().y, 5.0f);
  // Plain Play stops only the states on its own layer, which is why body survived until now;
  // StopAll reaches across layers.
  rig.animation->Play("wave", PlayMode::StopAll);
  rig.Frame();
  EXPECT_FALSE(rig.animation->IsPlaying("body"));
}

TEST(Animation, AdditiveStatesAddTheirChangeFromTheirFirstFrame) {
  Rig rig;
  rig.Add(ConstantX("base", 1.0f, 2.0f, WrapMode::Loop));
  rig.Add(LinearX("nod", 1.0f, 4.0f, WrapMode::Loop));
  AnimationState* nod = rig.animation->GetState("nod");
  nod->SetBlendMode(AnimationBlendMode::Additive);
  // On a layer of its own, starting nod does not stop base.
  nod->SetLayer(1);
  rig.animation->Play("base");
  rig.animation->Play("nod");
  nod->SetWeight(0.5f);
  rig.Frame();  // nod at 0 adds nothing
  EXPECT_FLOAT_EQ(rig.x(), 2.0f);
  // The change counts from the clip's first frame: x there is 0 and at 0.25 it is 1, so base 2
  // gains 1 * 0.5. Adding is not normalised, and base keeps its full weight.
  rig.Frame();  // nod at 0.25: +1, half of it
  EXPECT_FLOAT_EQ(rig.x(), 2.5f);
}

TEST(Animation, DrivesActiveFlagsAndBehaviourSwitches) {
  Rig rig;
  GameObject* lamp = GameObject::Create("Lamp", rig.object->transform());
  auto clip = std::make_unique<AnimationClip>("blink");
  clip->wrapMode = WrapMode::Loop;
  // The infinite tangents between the first two keys make a step: the value holds at 1 until 0.5
  // and is 0 from there on, with no slope between.
  AnimationCurve step({Keyframe(0, 1, 0, Mathf::Infinity), Keyframe(0.5f, 0, Mathf::Infinity, 0), Keyframe(1, 0)});
  clip->SetCurve("Lamp", "GameObject", "active", step);
  clip->SetCurve("", "Receiver", "enabled", step);
  clip->SetCurve("", "Behaviour", "nonsense", step);  // unknown property: ignored
  rig.Add(std::move(clip));
  rig.animation->Play("blink");
  rig.Frame();
  EXPECT_TRUE(lamp->activeSelf());
  EXPECT_TRUE(rig.receiver->enabled());
  rig.Frame();
  rig.Frame();  // 0.5
  EXPECT_FALSE(lamp->activeSelf());
  EXPECT_FALSE(rig.receiver->enabled());
  rig.Frame();
  rig.Frame();  // 1.0 wraps to 0
  // The lamp was inactive, so the player must still be able to reach an inactive object to switch
  // it on again.
  EXPECT_TRUE(lamp->activeSelf());
  EXPECT_TRUE(rig.receiver->enabled());
}

TEST(Animation, RemovedOrDestroyedClipsStopContributing) {
  Rig rig;
  rig.Add(LinearX("move", 1.0f, 10.0f, WrapMode::Loop));
  rig.animation->Play("move");
  rig.Frame();
  rig.Frame();
  EXPECT_FLOAT_EQ(rig.x(), 2.5f);
  // The player is left with a state whose clip no longer exists. The next frame must write nothing
  // and leave x where it was.
  rig.clips.clear();  // the clip asset goes away
  rig.Frame();
  EXPECT_FLOAT_EQ(rig.x(), 2.5f);
  // Removal goes by name and so has to work even though the clip itself is gone.
  rig.animation->RemoveClip("move");
  EXPECT_EQ(rig.animation->GetClipCount(), 0);
  EXPECT_FALSE(rig.animation->isPlaying());
  rig.Frame();
}

TEST(Animation, StopAndRewind) {
  Rig rig;
  rig.Add(LinearX("a", 1.0f, 10.0f, WrapMode::Loop));
  rig.animation->Play("a");
  rig.Frame();
  rig.Frame();
  rig.Frame();
  EXPECT_FLOAT_EQ(rig.x(), 5.0f);
  // Rewind sets the time to 0 but the state goes on playing. The next frame therefore advances at
  // once to 0.25, unlike the first frame after Play, which samples 0.
  rig.animation->Rewind("a");
  rig.Frame();  // from 0 on again
  EXPECT_FLOAT_EQ(rig.x(), 2.5f);
  rig.animation->Stop("a");
  EXPECT_FALSE(rig.animation->IsPlaying("a"));
  // Stop also rewinds the time, but it does not put the pose back, so x stays at 2.5.
  EXPECT_FLOAT_EQ(rig.animation->GetState("a")->time(), 0.0f);
  rig.Frame();
  EXPECT_FLOAT_EQ(rig.x(), 2.5f);  // nothing writes once stopped
}

}  // namespace
}  // namespace engine
