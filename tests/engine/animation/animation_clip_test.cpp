/*
 * Checks animation clips as plain data, with no player component involved. Clips are either parsed
 * from JSON or built with SetCurve and AddEvent, then used in two ways: SampleAnimation writes the
 * pose at one time into an object tree, and the clip_playback functions turn running time into
 * local time and into the events passed. Running time may lie outside the clip; the wrap mode
 * decides how it folds back.
 */
#include "engine/animation/animation_clip.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/clip_playback.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/platform/json.h"
#include "tests/engine/animation/animation_test_support.h"

namespace engine {
namespace {

// Malformed text fails the test here, so a case meant to be refused for its content cannot pass
// just because its JSON did not parse. The null Json returned then lets the caller carry on.
Json Parse(const char* text) {
  std::string error;
  auto j = ParseJson(text, &error);
  EXPECT_TRUE(j) << error;
  return j ? *j : Json();
}

TEST(AnimationClipJson, ReadsCurvesEventsAndSettings) {
  // A key is an array of time and value, optionally followed by its in and out tangents, or an
  // object. Infinity is written as a string because JSON has no such number.
  const Json j = Parse(R"({
    "name": "Wave", "frameRate": 30, "wrapMode": "PingPong",
    "curves": [
      {"path": "Arm/Hand", "type": "Transform", "property": "localPosition.y",
       "keys": [[0, 0], [0.5, 2, 0, 0], {"time": 1, "value": 1}], "postWrapMode": "Loop"},
      {"path": "", "type": "GameObject", "property": "active", "keys": [[0, 1, "Infinity", "Infinity"], [1, 0]]}
    ],
    "events": [
      {"time": 0.75, "functionName": "Say", "stringParameter": "fight"},
      {"time": 0.25, "functionName": "Number", "intParameter": 3},
      {"time": 0.5, "functionName": "Ping"}
    ]})");
  std::string error;
  auto clip = AnimationClip::FromJson(j, &error);
  ASSERT_TRUE(clip) << error;
  EXPECT_EQ(clip->name(), "Wave");
  EXPECT_EQ(clip->wrapMode, WrapMode::PingPong);
  EXPECT_FLOAT_EQ(clip->frameRate, 30.0f);
  // No length is given, so it comes from the last key at 1; the latest event is at 0.75.
  EXPECT_FLOAT_EQ(clip->length(), 1.0f);
  ASSERT_EQ(clip->curves().size(), 2u);
  EXPECT_EQ(clip->curves()[0].binding, (CurveBinding{"Arm/Hand", "Transform", "localPosition.y"}));
  EXPECT_EQ(clip->curves()[0].curve.postWrapMode, WrapMode::Loop);
  EXPECT_FLOAT_EQ(clip->curves()[0].curve.Evaluate(0.5f), 2.0f);
  EXPECT_FLOAT_EQ(clip->curves()[1].curve.Evaluate(0.9f), 1.0f);  // stepped
  ASSERT_EQ(clip->events().size(), 3u);
  EXPECT_EQ(clip->events()[0].functionName, "Number");  // sorted by time
  EXPECT_EQ(std::get<int>(clip->events()[0].Argument()), 3);
  // Ping was written without a parameter, which must stay distinct from a zero or an empty string,
  // hence monostate.
  EXPECT_TRUE(std::holds_alternative<std::monostate>(clip->events()[1].Argument()));
  EXPECT_EQ(std::get<std::string>(clip->events()[2].Argument()), "fight");
}

TEST(AnimationClipJson, RefusesBadClipsWithAReason) {
  // Besides wrong types and absent fields, the cases hold numbers out of range (length -1, frame
  // rate 0), a second curve for a binding that already has one, and an event with two parameters,
  // where the choice of argument would be ambiguous.
  const char* cases[] = {
      R"([1, 2])",
      R"({"wrapMode": "Sometimes"})",
      R"({"length": -1})",
      R"({"frameRate": 0})",
      R"({"curves": {}})",
      R"({"curves": [{"path": "", "property": "localPosition.x", "keys": [[0, 1]]}]})",
      R"({"curves": [{"type": "Transform", "property": "localPosition.x", "keys": [[0]]}]})",
      R"({"curves": [{"type": "Transform", "property": "localPosition.x", "keys": [[0, "a"]]}]})",
      R"({"curves": [{"type": "Transform", "property": "localPosition.x", "keys": 3}]})",
      R"({"curves": [{"type": "Transform", "property": "localPosition.x", "keys": [[0, 1]]},
                     {"type": "Transform", "property": "localPosition.x", "keys": [[0, 2]]}]})",
      R"({"events": [{"time": 1}]})",
      R"({"events": [{"time": 1, "functionName": "A", "intParameter": 1, "floatParameter": 2}]})",
      R"({"events": [{"time": "soon", "functionName": "A"}]})",
      R"({"events": [{"functionName": "A", "intParameter": 1.5}]})",
  };
  for (const char* text : cases) {
    std::string error;
    // A refusal has two halves, the null result and a reason in error, and each is checked.
    EXPECT_EQ(AnimationClip::FromJson(Parse(text), &error), nullptr) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(AnimationClip, LengthComesFromKeysAndEventsUnlessSet) {
  AnimationClip clip("c");
  EXPECT_FLOAT_EQ(clip.length(), 0.0f);
  clip.SetCurve("", "Transform", "localScale.x", AnimationCurve::Linear(0.0f, 1.0f, 0.8f, 2.0f));
  clip.AddEvent(animation_test::Event(1.2f, "Ping"));
  // The last key is at 0.8 and the event at 1.2, so the later of the two sets the length. Once
  // SetLength is called, its value stands instead.
  EXPECT_FLOAT_EQ(clip.length(), 1.2f);
  clip.SetLength(2.0f);
  EXPECT_FLOAT_EQ(clip.length(), 2.0f);
  const auto before = clip.version();
  clip.SetCurve("", "Transform", "localScale.x", AnimationCurve());  // no keys: removed
  // The event is still in the clip, so empty() speaks of curves only.
  EXPECT_TRUE(clip.empty());
  // The version has to change on removal too, so that anyone who remembers it can tell the curves
  // are no longer the same.
  EXPECT_NE(clip.version(), before);
}

TEST(AnimationClip, SampleAnimationPosesEveryChannelWithoutPlaying) {
  Runtime runtime{RuntimeOptions{0.02f}};
  GameObject* root = GameObject::Create("Root");
  GameObject* hand = GameObject::Create("Hand", GameObject::Create("Arm", root->transform())->transform());
  // A scale other than 1 on all axes shows whether animating y alone disturbs x and z.
  hand->transform()->SetLocalScale({3, 3, 3});
  AnimationClip clip("pose");
  clip.SetCurve("Arm/Hand", "Transform", "localPosition.z", AnimationCurve::Linear(0, 0, 1, 4));
  clip.SetCurve("Arm/Hand", "Transform", "localEulerAngles.y", AnimationCurve::Linear(0, 0, 1, 90));
  clip.SetCurve("Arm/Hand", "Transform", "localScale.y", AnimationCurve::Linear(0, 1, 1, 2));
  clip.SetCurve("Arm", "GameObject", "active", AnimationCurve::Linear(0, 1, 1, 0));
  // No object has this path. The curve must be skipped without stopping the others from being
  // written.
  clip.SetCurve("Missing/Path", "Transform", "localPosition.x", AnimationCurve::Linear(0, 0, 1, 1));

  // A quarter of the way along, z is 1, the angle 22.5 and the scale 1.25. The active curve reads
  // 0.75, which is above the 0.5 threshold and so counts as on.
  clip.SampleAnimation(root, 0.25f);
  EXPECT_FLOAT_EQ(hand->transform()->localPosition().z, 1.0f);
  EXPECT_NEAR(hand->transform()->localEulerAngles().y, 22.5f, 1e-3f);
  EXPECT_FLOAT_EQ(hand->transform()->localScale().y, 1.25f);
  EXPECT_FLOAT_EQ(hand->transform()->localScale().x, 3.0f);  // untouched channel
  EXPECT_TRUE(hand->transform()->parent()->gameObject()->activeSelf());
  clip.SampleAnimation(root, 0.5f);
  EXPECT_FALSE(hand->transform()->parent()->gameObject()->activeSelf());  // 0.5 is not above 0.5

  clip.SampleAnimation(root, 5.0f);  // clamped to the end
  // Arm is inactive by now, yet the hand below it still has to be found and posed.
  EXPECT_FLOAT_EQ(hand->transform()->localPosition().z, 4.0f);
  EXPECT_FALSE(hand->transform()->parent()->gameObject()->activeSelf());
}

TEST(AnimationClip, QuaternionCurvesAreNormalisedAndMissingComponentsKeepTheRest) {
  Runtime runtime{RuntimeOptions{0.02f}};
  GameObject* root = GameObject::Create("Root");
  const Quaternion target = Quaternion::Euler(0, 0, 90);
  AnimationClip clip("turn");
  // Only z and w have curves, and both are doubled, giving a quaternion of length 2. The x and y
  // parts keep their present 0, and normalising the whole brings back the 90 degree turn.
  clip.SetCurve("", "Transform", "localRotation.z", AnimationCurve::Constant(0, 1, target.z * 2));
  clip.SetCurve("", "Transform", "localRotation.w", AnimationCurve::Constant(0, 1, target.w * 2));
  clip.SampleAnimation(root, 0.0f);
  EXPECT_TRUE(root->transform()->localRotation() == target);
}

struct EventCase {
  WrapMode mode;
  // Both are running times, not wrapped ones: a loop from 0.25 to 2.25 crosses the seam twice.
  float from, to;
  // Normally an event exactly at from is left out and one exactly at to is included, so frames
  // laid end to end fire it once. The first frame after a start sets this to get events at time 0.
  bool includeFrom;
  std::vector<std::string> fired;
};

TEST(ClipPlayback, CollectsEachEventOncePerPassInPlaybackOrder) {
  AnimationClip clip("c");
  clip.SetLength(1.0f);
  clip.AddEvent(animation_test::Event(0.0f, "start"));
  clip.AddEvent(animation_test::Event(0.5f, "mid"));
  clip.AddEvent(animation_test::Event(1.0f, "end"));
  // In the PingPong case from 0.75 to 1.75 the clip runs up to 1 and back to 0.25, so "end" fires
  // once at the turn and "mid" on the way down, at 1.5.
  const EventCase cases[] = {
      {WrapMode::Once, 0.0f, 0.0f, true, {"start"}},
      {WrapMode::Once, 0.0f, 0.25f, false, {}},
      {WrapMode::Once, 0.25f, 0.5f, false, {"mid"}},
      {WrapMode::Once, 0.5f, 0.75f, false, {}},  // the start of a stretch is not passed again
      {WrapMode::Once, 0.75f, 3.0f, false, {"end"}},  // past the end: clamped, once
      {WrapMode::Once, 1.0f, 0.25f, false, {"mid"}},  // backwards
      {WrapMode::Loop, 0.75f, 1.25f, false, {"end", "start"}},
      {WrapMode::Loop, 0.25f, 2.25f, false, {"mid", "end", "start", "mid", "end", "start"}},
      {WrapMode::PingPong, 0.75f, 1.75f, false, {"end", "mid"}},
      {WrapMode::PingPong, 1.75f, 2.25f, false, {"start"}},
      {WrapMode::ClampForever, 0.25f, 9.0f, false, {"mid", "end"}},
  };
  std::vector<const AnimationEvent*> out;
  for (const EventCase& c : cases) {
    // The same vector is passed for all cases without being emptied here, so CollectEvents must
    // clear it before it fills it.
    clip_playback::CollectEvents(clip, c.mode, c.from, c.to, c.includeFrom, out);
    std::vector<std::string> names;
    for (const auto* e : out) names.push_back(e->functionName);
    EXPECT_EQ(names, c.fired) << "mode " << static_cast<int>(c.mode) << " from " << c.from << " to " << c.to;
  }
}

TEST(ClipPlayback, HugeStretchesOfAShortLoopAreCapped) {
  AnimationClip clip("c");
  clip.SetLength(0.001f);
  clip.AddEvent(animation_test::Event(0.0005f, "tick"));
  std::vector<const AnimationEvent*> out;
  // 100 s of a 0.001 s loop would be about 100000 passes with one event each. The cap bounds the
  // work and the list after a long stall.
  clip_playback::CollectEvents(clip, WrapMode::Loop, 0.0f, 100.0f, false, out);
  EXPECT_EQ(static_cast<int>(out.size()), clip_playback::kMaxPasses);
}

TEST(ClipPlayback, LocalTimeFollowsTheWrapMode) {
  // With length 1, a loop at -0.25 lands on 0.75, since negative time wraps too and does not
  // clamp. PingPong repeats every 2, so 1.25 is on the way back at 2 - 1.25 = 0.75 and 2.25 is
  // going up again at 0.25.
  struct Case {
    WrapMode mode;
    float time, expected;
  } cases[] = {
      {WrapMode::Once, 1.5f, 1.0f},      {WrapMode::Once, -1.0f, 0.0f},  {WrapMode::Loop, 1.25f, 0.25f},
      {WrapMode::Loop, -0.25f, 0.75f},   {WrapMode::PingPong, 1.25f, 0.75f}, {WrapMode::PingPong, 2.25f, 0.25f},
      {WrapMode::ClampForever, 7.0f, 1.0f},
  };
  for (const Case& c : cases) EXPECT_FLOAT_EQ(clip_playback::LocalTime(c.time, 1.0f, c.mode), c.expected);
  // A length of zero has to be handled apart, as wrapping by it would divide by zero.
  EXPECT_FLOAT_EQ(clip_playback::LocalTime(3.0f, 0.0f, WrapMode::Loop), 0.0f);  // empty clip
}

}  // namespace
}  // namespace engine
