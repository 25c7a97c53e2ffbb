// A node body's group highlight and shape-change pulses, the faces' singing, and the face clips'
// events, driven through the real kitchen with stepped frames.
#include <string>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/base/log.h"
#include "engine/physics2d/rigidbody2d.h"
#include "rooms/kitchen/kitchen_monster_animator.h"
#include "rooms/kitchen/kitchen_monster_body.h"
#include "rooms/kitchen/kitchen_slime_animation_events.h"
#include "tests/rooms/kitchen/kitchen_fixture.h"

namespace kitchen_test {
namespace {

using engine::Vector3;
using zanthe::BlobFaceState;
using zanthe::KitchenMonsterBody;
using zanthe::NodeShapeEnum;

// Reaches a node's soft body and the two renderers the tests watch. Size pulses are read from the
// scale of the pivot above the target renderer, not from the node's own transform.
class BodyTest : public KitchenRoomTest {
 protected:
  KitchenMonsterBody* Body(const std::string& name) { return Get(name)->body; }
  engine::Renderer* Highlight(const std::string& name) { return Body(name)->highlightRenderer.Get(); }
  Vector3 PivotScale(const std::string& name) { return Body(name)->targetRenderer->transform()->parent()->localScale(); }
};

TEST_F(BodyTest, ALoneNodeFadesItsHighlightInAndKeepsItOn) {
  Load({{"A", "node_sphere", -3, 0.5f}});
  engine::Renderer* highlight = Highlight("A");
  ASSERT_NE(highlight, nullptr);
  // No wait is needed here: Load has already stepped 0.6 s, and the fade must be over by then.
  EXPECT_NEAR(Body("A")->highlightLerp(), 1.0f, 0.011f);
  EXPECT_TRUE(highlight->enabled());
  EXPECT_NE(highlight->sharedMaterial(), Body("A")->highlightMaterialInstance())
      << "the shared material is back once the fade is done";
}

// Joined, only the group's chosen node keeps its highlight; the other fades out on its own
// copy of the material and is then switched off.
TEST_F(BodyTest, OnlyOneNodeOfAJoinedGroupKeepsItsHighlight) {
  Load({{"A", "node_sphere", -3, 0.5f}, {"B", "node_sphere", -1.5f, 0.5f}});
  engine::Material* shared[] = {Highlight("A")->sharedMaterial(), Highlight("B")->sharedMaterial()};
  // The shared material's value is taken before joining, as the upper bound for the half-faded
  // copy further down.
  const float fullFade = shared[0]->GetFloat("_Fade");
  ASSERT_GT(fullFade, 0.0f);
  // Joins the two directly, without a drag, so the moment the group forms is known and the fade
  // can be caught after two frames.
  Get("A")->LoadTentacleTo(ToyOf("B"));
  Frames(2);
  ASSERT_EQ(Structures().size(), 1u);
  // Which node the group picks is left open, so the fading one is found by the material it wears.
  // "B" is also the answer when neither fades, hence the assertion two lines down.
  const std::string off = Highlight("A")->sharedMaterial() == Body("A")->highlightMaterialInstance() ? "A" : "B";
  const std::string on = off == "A" ? "B" : "A";
  ASSERT_EQ(Highlight(off)->sharedMaterial(), Body(off)->highlightMaterialInstance()) << "one node starts to fade";
  const float fade = Body(off)->highlightMaterialInstance()->GetFloat("_Fade");
  EXPECT_GT(fade, 0.0f);
  EXPECT_LT(fade, fullFade);
  EXPECT_TRUE(Highlight(off)->enabled());
  Seconds(1.0f);
  EXPECT_FALSE(Highlight(off)->enabled());
  EXPECT_LT(Body(off)->highlightLerp(), 0.011f);
  // The private copy is worn only during a fade; after a fade out the shared material returns as
  // well, though the renderer is off.
  EXPECT_NE(Highlight(off)->sharedMaterial(), Body(off)->highlightMaterialInstance());
  EXPECT_TRUE(Highlight(on)->enabled());
  EXPECT_NEAR(Body(on)->highlightLerp(), 1.0f, 0.011f);
}

TEST_F(BodyTest, ANodeInsideTheBigMonsterHidesItsHighlight) {
  Load({{"A", "node_sphere", -3, 0.5f}});
  zanthe::KitchenNodeMonster* a = Get("A");
  engine::Renderer* highlight = a->body->highlightRenderer.Get();
  manager->CleanPlayArea();
  // Checked without stepping a frame: the highlight must go off within the call, not fade out over
  // time.
  EXPECT_FALSE(highlight->enabled());
  manager->PrepareForPlayArea(a, {-2, 1, 0}, engine::Quaternion::Identity());
  Seconds(0.5f);
  EXPECT_TRUE(highlight->enabled());
}

// Starts with a comma because it is spliced in behind the node manager's other fields. The loop
// curve begins and ends at 0, so repeating it makes no jump. The speed curve rises by 40 over 10
// with tangents of 4, a straight line. The pop curve swings from 0.3 to -0.1 and is back at 0
// after 0.4 s.
constexpr const char* kShapeCurves = R"(,
  "shapeChangeLoopSizeCurve": {"keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 0.1}, {"time": 1, "value": 0}],
                               "postWrapMode": "Loop"},
  "shapeChangeLoopSizeTimeSpeedCurve": {"keys": [{"time": 0, "value": 0, "outTangent": 4}, {"time": 10, "value": 40, "inTangent": 4}]},
  "onShapeChangeSizeCurve": {"keys": [{"time": 0, "value": 0.3}, {"time": 0.2, "value": -0.1}, {"time": 0.4, "value": 0}]})";

TEST_F(BodyTest, AWaitingShapeChangeWobblesAndTheChangePopsBackToRest) {
  // Has to be set before Load, which writes it into the scene file; a later change would not reach
  // the loaded manager.
  managerFields = kShapeCurves;
  Load({{"A", "node_sphere", -3, 0.5f}});
  // Lets the node come to rest first, since this scale is the measure for everything below.
  Seconds(1.0f);
  const Vector3 rest = PivotScale("A");
  manager->ChangeShapeTo(Get("A"), NodeShapeEnum::Heavy, 1.0f);
  EXPECT_TRUE(Body("A")->IsShapeChangeWaiting());
  float widest = 0.0f;
  // Stops after 54 frames, 0.1 s before the change is due, so only the wobble is measured and
  // nothing of the pop.
  for (int i = 0; i * kStep < 0.9f; ++i) {
    Frame();
    widest = std::max(widest, PivotScale("A").x - rest.x);
    EXPECT_NEAR(PivotScale("A").z, rest.z, 1e-5f) << "the wobble keeps the depth";
  }
  EXPECT_GT(widest, 0.05f);
  // Nine more frames bring the time to 1.05 s: the shape has just changed at 1 s, and the pop,
  // which lasts 0.4 s, is still running. The half second after that takes it past its end.
  Seconds(0.15f);
  EXPECT_EQ(Get("A")->nodeShape, NodeShapeEnum::Heavy);
  EXPECT_FALSE(Body("A")->IsShapeChangeWaiting());
  EXPECT_TRUE(Body("A")->IsShapeChangePopping());
  Seconds(0.5f);
  EXPECT_FALSE(Body("A")->IsShapeChangePopping());
  EXPECT_NEAR(PivotScale("A").x, rest.x, 0.01f);
  EXPECT_NEAR(PivotScale("A").y, rest.y, 0.01f);
}

TEST_F(BodyTest, ARequestWhileAChangeWaitsIsIgnored) {
  managerFields = kShapeCurves;
  Load({{"A", "node_sphere", -3, 0.5f}});
  Seconds(1.0f);
  manager->ChangeShapeTo(Get("A"), NodeShapeEnum::Heavy, 0.5f);
  Seconds(0.2f);
  // If this request replaced the first, the change would come at 3.2 s. At 0.6 s, where the shape
  // is checked, only the first request's 0.5 s can have brought it.
  manager->ChangeShapeTo(Get("A"), NodeShapeEnum::Heavy, 3.0f);
  Seconds(0.4f);
  EXPECT_EQ(Get("A")->nodeShape, NodeShapeEnum::Heavy) << "the first request's time holds";
}

// Each song curve has the same value at both of its keys, so the result does not depend on how far
// the music has got. 1.5 and -0.5 lie on either side of the singing range, and the last row shows
// that a node without a mouth stays silent even at 0.4.
TEST_F(BodyTest, NodesSingWhileTheSongCurveIsBetweenZeroAndOne) {
  struct Case {
    const char* curveValue;
    const char* nodeFields;
    bool sings;
  };
  const Case cases[] = {{"0.4", "", true}, {"1.5", "", false}, {"-0.5", "", false},
                        {"0.4", "\"isMouthless\": true", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.curveValue) + " " + c.nodeFields);
    managerFields = std::string(R"(, "musicTimeToSingingNormalizedTimeCurve": {"keys": [{"time": 0, "value": )") +
                    c.curveValue + R"(}, {"time": 1000, "value": )" + c.curveValue + "}]}";
    Load({{"A", "node_sphere", -3, 0.5f, "", c.nodeFields}});
    Seconds(1.5f);
    zanthe::KitchenMonsterAnimator* face = Get("A")->faceAnimator;
    EXPECT_EQ(face->state == BlobFaceState::Singing, c.sings);
    EXPECT_EQ(face->faceAnimation()->IsPlaying("singing_loop"), c.sings);
    if (c.sings) {
      // After 1.5 s the clip still stands at 0.4, the curve's value: the curve sets the place in
      // the clip, which does not run on by itself.
      EXPECT_NEAR(face->faceAnimation()->GetState("singing_loop")->normalizedTime(), 0.4f, 0.02f);
    }
  }
}

TEST_F(BodyTest, WithoutASongCurveNoNodeSings) {
  Load({{"A", "node_sphere", -3, 0.5f}});
  Seconds(1.5f);
  EXPECT_FALSE(manager->IsSinging());
  EXPECT_NE(Get("A")->faceAnimator->state, BlobFaceState::Singing);
}

TEST_F(BodyTest, TheFaceClipsEventsReachTheKitchensAudioController) {
  std::vector<std::string> errors;
  // Collects only the errors from the log. The list is emptied again just before the drop, so
  // messages from loading do not count against the landing.
  const auto id = engine::Debug::SubscribeMain([&](const engine::LogMessage& m) {
    if (m.type == engine::LogType::Error) errors.push_back(m.message);
  });
  // The first addition points the kitchen at component 46, and the second puts the object that
  // carries it into the scene; the reference needs both.
  Load({{"A", "node_sphere", -2, 0.5f}}, R"(, "audioController": {"ref": 46})",
       R"(, {"id": 47, "name": "Kitchen Audio", "components": [{"type": "KitchenAudioController", "id": 46}]})");
  zanthe::KitchenMonsterAnimator* face = Get("A")->faceAnimator;
  auto* events = face->GetFaceTransform()->gameObject()->GetComponent<zanthe::KitchenSlimeAnimationEvents>();
  ASSERT_NE(events, nullptr);
  EXPECT_EQ(events->audioController(), Get<zanthe::KitchenAudioController>("Kitchen Audio"));
  Seconds(0.5f);
  errors.clear();
  Get("A")->rigidbody()->SetPosition({At("A").x, At("A").y + 2.0f});
  bool played = false;
  for (int i = 0; i * kStep < 2.0f && !played; ++i) {
    Frame();
    // The landing may pick either clip, so both are watched. Being past 0.1 s in one of them is
    // taken as proof that its event has fired, and `played` stays true once set.
    for (const char* clip : {"reaction_hit_ground", "reaction_hit_ground_b"}) {
      const engine::AnimationState* s = face->faceAnimation()->GetState(clip);
      played = played || (face->faceAnimation()->IsPlaying(clip) && s != nullptr && s->time() > 0.1f);
    }
  }
  // Ends the subscription while the list its callback writes to still exists.
  engine::Debug::Unsubscribe(id);
  EXPECT_TRUE(played) << "the landing face passed its clip's event";
  EXPECT_TRUE(errors.empty()) << (errors.empty() ? std::string() : errors.front());
}

}  // namespace
}  // namespace kitchen_test
