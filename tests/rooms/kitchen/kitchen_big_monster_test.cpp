// The big monster of a small kitchen: nodes going in and out of it, hold points under the
// fingers, eyes that are poked and spring back, and taps on the body that end in a burp; fingers
// and frames go through the real kitchen.
#include <cmath>

#include "core/camera/camera_target_controller.h"
#include "core/save/achievements.h"
#include "core/save/character_data.h"
#include "engine/animation/animator.h"
#include "engine/math/random.h"
#include "rooms/kitchen/kitchen_big_monster.h"
#include "tests/rooms/kitchen/kitchen_fixture.h"

namespace kitchen_test {
namespace {

using engine::TouchPhase;
using engine::Vector3;
using zanthe::Achievements;
using zanthe::KitchenBigMonster;

// The monster at (0, 3, 2): its eyes at depth 0 in front of the body, three hold points on the
// body's plane, and the kitchen's own animator controller on its model.
const std::string kMonster = R"(,
  {"id": 2500, "name": "Big Monster", "position": [0, 3, 2], "components": [
    {"type": "KitchenBigMonster", "id": 2501,
     "holdPoints": {"holdPointsTransforms": [{"ref": 2560}, {"ref": 2561}, {"ref": 2562}]},
     "eyes": {"rightEyeTransform": {"ref": 2540}, "middleEyeTransform": {"ref": 2541}, "leftEyeTransform": {"ref": 2542},
              "mouthTransform": {"ref": 2543},
              "eyeInfos": [{"transform": {"ref": 2540}, "shapeEnum": "Heavy", "flowReactionEnum": "ClockWise"}],
              "pullDampingCurve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]},
              "maxPullLoopCurve": {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 1}]},
              "maxPullLoopSpeedDueToDistanceCurve": {"keys": [{"time": 0, "value": 5}, {"time": 10, "value": 5}]}},
     "animator": {"mainAnimation": {"ref": 2531}},
     "brain": {"segments": [{"pivot": {"ref": 2541}, "parent": {"ref": 2520}},
                            {"pivot": {"ref": 2540}, "parent": {"ref": 2525}, "maxDistanceFromParent": 0.5},
                            {"pivot": {"ref": 2542}, "parent": {"ref": 2520}},
                            {"pivot": {"ref": 2543}, "parent": {"ref": 2520}}]}}],
   "children": [
    {"id": 2520, "name": "Body Pivot", "children": [
      {"id": 2530, "name": "Model", "components": [
        {"type": "Animator", "id": 2531, "controller": "animations/kitchen/big_monster/big_monster.controller.json"},
        {"type": "KitchenBigMonsterAnimationEvents"}]},
      {"id": 2525, "name": "Stalk Root", "position": [2, -1, -2], "children": [{"id": 2540, "name": "Right Eye"}]},
      {"id": 2541, "name": "Middle Eye", "position": [0, -0.5, -2]},
      {"id": 2542, "name": "Left Eye", "position": [-2, -1, -2], "children": [
        {"id": 2544, "name": "l_eye_white_GEO", "children": [{"id": 2545, "name": "l_eye_pupilOpen_GEO", "position": [0, 0, -0.4]}]}]},
      {"id": 2543, "name": "Mouth", "position": [0, -2, -2]}]},
    {"id": 2560, "name": "Hold Point 0", "position": [-3, 0, 0]},
    {"id": 2561, "name": "Hold Point 1", "position": [0, 0, 0]},
    {"id": 2562, "name": "Hold Point 2", "position": [3, 0, 0]}]},
  {"id": 2700, "name": "Audio", "components": [{"type": "KitchenAudioController", "id": 2701}]})";
// The numbers repeat the ids of the monster and audio components above. The text begins with a
// comma because it continues the kitchen's own list of fields.
const std::string kMonsterRefs = R"(, "bigMonster": {"ref": 2501}, "audioController": {"ref": 2701})";

// World positions worked out from the scene text: the monster at (0, 3, 2) plus the stalk root's
// (2, -1, -2) puts the right eye at (2, 2, 0). Moving a node above means changing these too.
const Vector3 kRightEye{2, 2, 0}, kMiddleEye{0, 2.5f, 0}, kLeftEye{-2, 2, 0}, kMouth{0, 1, 0};
const Vector3 kBody{0, 3.8f, 2};  // on the body's plane, away from every eye

// Loading is left to each test through LoadMonster, since the nodes, kitchen fields and extra
// objects differ; until then both pointers are null.
class BigMonsterTest : public KitchenRoomTest {
 protected:
  void LoadMonster(const std::vector<Placed>& things = {}, const std::string& kitchenFields = "",
                   const std::string& extra = "") {
    // Achievements outlive a scene, so one earned in an earlier test would spoil the burp checks.
    Achievements::ResetForTests();
    // The seed is fixed before loading, so random choices made during the load and after it repeat
    // from run to run.
    engine::Random::InitState(0);
    Load(things, kMonsterRefs + kitchenFields, kMonster + extra);
    // The assertions below leave only this helper, so a test keeps running after a failed load,
    // with a failure already noted.
    monster = kitchen->bigMonster.Get();
    ASSERT_NE(monster, nullptr);
    animator = monster->animator.mainAnimation.Get();
    ASSERT_NE(animator, nullptr);
  }
  // The press and the release fall in separate frames, and two more frames follow so that the
  // animator can show its reaction when the caller reads the state.
  void Tap(const Vector3& at, int finger = 0) {
    Touch(finger, TouchPhase::Began, at);
    Frame();
    Touch(finger, TouchPhase::Ended, at);
    Frames(2);
  }
  // The tests compare this name either whole or, for pokes, by its beginning.
  std::string State() { return animator->GetCurrentAnimatorStateInfo(0).name; }

  KitchenBigMonster* monster = nullptr;
  engine::Animator* animator = nullptr;
};

TEST_F(BigMonsterTest, NodesLeaveInTheOrderTheyCameInAndWaitAroundTheBodyWithoutPhysics) {
  engine::Random::InitState(0);
  LoadMonster({{"Node A", "node_sphere", -2.0f, 0.5f}, {"Node B", "node_sphere", 2.0f, 0.5f}});
  auto* a = Get("Node A");
  auto* b = Get("Node B");
  ASSERT_NE(a, nullptr);
  ASSERT_NE(b, nullptr);
  // The way the sucking hose hands over what it swallowed.
  monster->Add(a);
  monster->Add(b);
  monster->Add(a);
  monster->Add(nullptr);
  ASSERT_EQ(monster->NodeCount(), 2) << "a node inside is not added twice; a missing one is ignored";
  const Vector3 centre = monster->transform()->position();
  for (auto* n : {a, b}) {
    const Vector3 at = n->transform()->position();
    EXPECT_TRUE(n->IsAtBigMonster());
    EXPECT_FLOAT_EQ(at.z, centre.z) << "on the monster's plane";
    // Measured in x and y only, because depth has its own check; the small extra allows for
    // rounding at the edge.
    EXPECT_LE(std::hypot(at.x - centre.x, at.y - centre.y), 2.0f + 1e-4f) << "within two of the middle";
  }
  // Removing nothing must leave both nodes inside, as the next two lines show.
  monster->Remove(nullptr);
  // Get hands out the oldest node and takes it off the list, so the same call gives A, then B,
  // then null.
  EXPECT_EQ(monster->Get(), a);
  EXPECT_EQ(monster->Get(), b);
  EXPECT_EQ(monster->Get(), nullptr) << "empty";
  EXPECT_FALSE(monster->HasNodes());
}

TEST_F(BigMonsterTest, RemoveTakesOnlyTheNodeAskedForAndLeavesOneNotInsideAlone) {
  LoadMonster({{"Node A", "node_sphere", -2.0f, 0.5f}, {"Node B", "node_sphere", 2.0f, 0.5f},
               {"Node C", "node_sphere", 0.0f, 0.5f}});
  monster->Add(Get("Node A"));
  monster->Add(Get("Node B"));
  // C is a real node that was never added; the count of two shows that neither of the others was
  // taken in its place.
  monster->Remove(Get("Node C"));
  ASSERT_EQ(monster->NodeCount(), 2);
  monster->Remove(Get("Node A"));
  ASSERT_EQ(monster->NodeCount(), 1);
  // This Get belongs to the list's entry and only reads it, unlike the monster's own Get, which
  // takes a node out.
  EXPECT_EQ(monster->nodes().front().Get(), Get("Node B"));
}

TEST_F(BigMonsterTest, AFingerHoldsTheNearestFreeHoldPointAndTheLatestGrabWins) {
  LoadMonster();
  auto& points = monster->holdPoints.GetHoldPoints();
  // The entries are indexed below, so the test stops here if the scene did not supply all three.
  ASSERT_EQ(points.size(), 3u);
  Touch(0, TouchPhase::Began, {-2.6f, 3.2f, 2});
  Frame();
  EXPECT_TRUE(points[0].IsActive());
  // The second finger is 0.2 from point 0 but 2.8 from point 1. Point 0 is held by the first
  // finger, so it gets point 1 and not point 2, which is 5.8 away.
  Touch(1, TouchPhase::Began, {-2.8f, 3.0f, 2});
  Frame();
  EXPECT_TRUE(points[1].IsActive()) << "the nearest point is taken, so the next free one serves";
  EXPECT_EQ(monster->holdPoints.GetLatestUsedHoldPointTransform(), points[1].transform.Get());
  Touch(1, TouchPhase::Ended, {-2.8f, 3.0f, 2});
  Frame();
  EXPECT_FALSE(points[1].IsActive());
  // When the latest grab ends, the one before it counts again as long as its finger is still down.
  EXPECT_EQ(monster->holdPoints.GetLatestUsedHoldPointTransform(), points[0].transform.Get());
  Touch(0, TouchPhase::Ended, {-2.6f, 3.2f, 2});
  Frame();
  EXPECT_EQ(monster->holdPoints.GetLatestUsedHoldPoint(), nullptr);
  EXPECT_FALSE(monster->touchController.HasTouches());
}

TEST_F(BigMonsterTest, TouchesWhileTheStartScreenIsShownAreNotTaken) {
  // The extra objects give the kitchen a camera controller with two targets, which is what makes a
  // start screen exist in this scene.
  LoadMonster({}, R"(, "cameraController": {"ref": 71})", R"(,
  {"id": 70, "name": "Camera Rig", "components": [{"type": "CameraTargetController", "id": 71, "mainCamera": {"ref": 61},
     "targets": [{"transform": {"ref": 72}}, {"transform": {"ref": 73}}]}]},
  {"id": 72, "name": "Screen 0", "position": [0, 2, -9]},
  {"id": 73, "name": "Screen 1", "position": [0, 2, -9]})");
  Frame();
  // The precondition of the whole test: with a visible monster the missing touches below would
  // prove nothing.
  ASSERT_FALSE(monster->isVisible);
  Touch(0, TouchPhase::Began, kRightEye);
  Frame();
  EXPECT_FALSE(monster->touchController.HasTouches());
  EXPECT_FALSE(monster->eyes.IsRightEyePoked());
  // Hold point 2 at (3, 3, 2) is the nearest to the right eye, so it is the one a taken touch
  // would have used.
  EXPECT_FALSE(monster->holdPoints.GetHoldPoints()[2].IsActive());
  Touch(0, TouchPhase::Ended, kRightEye);
  Frame();
}

TEST_F(BigMonsterTest, AFingerOnAnEyeHoldsAPointToo_IsClaimed_AndReportsThatEye) {
  struct Case {
    Vector3 at;
    bool right, middle, left, any;
    Achievements::BlobType blob;
  };
  // One row per eye. The mouth is left out because it is not reported as an eye and has a test of
  // its own.
  const Case cases[] = {
      {kRightEye, true, false, false, true, Achievements::BlobType::R},
      {kMiddleEye, false, true, false, true, Achievements::BlobType::M},
      {kLeftEye, false, false, true, true, Achievements::BlobType::L},
  };
  LoadMonster();
  for (const Case& c : cases) {
    Touch(0, TouchPhase::Began, c.at);
    Frame();
    EXPECT_EQ(monster->eyes.IsRightEyePoked(), c.right);
    EXPECT_EQ(monster->eyes.IsMiddleEyePoked(), c.middle);
    EXPECT_EQ(monster->eyes.IsLeftEyePoked(), c.left);
    EXPECT_EQ(monster->eyes.IsAnyEyePoked(), c.any);
    EXPECT_NE(monster->holdPoints.GetLatestUsedHoldPoint(), nullptr) << "the hold points see the touch first";
    // The animator's parameter is chosen from the same row: the right eye first, then the middle
    // one, otherwise the left.
    EXPECT_TRUE(animator->GetBool(c.right ? "RightEyePoked" : c.middle ? "MiddleEyePoked" : "LeftEyePoked"));
    // Starting from false means that a blob with no entry in the usage data fails as well, not
    // just one whose flag is unset.
    bool reported = false;
    for (const auto& u : zanthe::CharacterData::Instance->blobUsageData) {
      if (u.blobTypeEnum == c.blob) reported = u.isEyePoked;
    }
    EXPECT_TRUE(reported) << "the poke is reported for its blob";
    Touch(0, TouchPhase::Ended, c.at);
    Frame();
    EXPECT_FALSE(monster->eyes.IsAnyEyePoked());
    Seconds(0.5f);
  }
}

TEST_F(BigMonsterTest, TheMouthCountsForSeveralPokesButNotAsAnEye) {
  LoadMonster();
  // The mouth and one eye make two pokes. With the eye released only the mouth is left, which is
  // neither several nor an eye.
  Touch(0, TouchPhase::Began, kMouth);
  Touch(1, TouchPhase::Began, kLeftEye);
  Frame();
  EXPECT_TRUE(monster->eyes.IsMultiplePoked());
  Touch(1, TouchPhase::Ended, kLeftEye);
  Frame();
  EXPECT_FALSE(monster->eyes.IsAnyEyePoked()) << "the mouth is no eye";
  EXPECT_FALSE(monster->eyes.IsMultiplePoked());
  Touch(0, TouchPhase::Ended, kMouth);
  Frame();
}

TEST_F(BigMonsterTest, APulledEyeFollowsTheFingerAndSpringsBackNoFasterThanThirty) {
  LoadMonster();
  // A segment is found by its pivot, so the eye's transform leads to the part of the brain that
  // holds its offset.
  auto* segment = monster->brain.GetSegment(runtime.FindGameObject("Left Eye")->transform());
  ASSERT_NE(segment, nullptr);
  Drag(0, kLeftEye, kLeftEye + Vector3{-3, 0, 0}, 0.3f, 0.5f);
  // The left eye is read from entry 2, so this depends on the order in which the eyes are listed.
  const auto& eye = monster->eyes.eyes()[2];
  float fastest = 0.0f;
  for (int i = 0; i < 120; ++i) {
    // The speed is read before each frame, so the value left by the drag itself is included in the
    // maximum.
    fastest = std::max(fastest, eye.releaseVelocity().Magnitude());
    Frame();
  }
  EXPECT_LE(fastest, 30.0f + 1e-3f);
  // After 120 frames the eye has to be nearly home; a speed limit alone would also be met by an
  // eye that never returned.
  EXPECT_LT(segment->extraOffset.Magnitude(), 0.05f) << "back at rest";
}

TEST_F(BigMonsterTest, AnEyeHeldFarOffPullsOutNoFartherThanItsCurveAndWobbles) {
  LoadMonster();
  auto* segment = monster->brain.GetSegment(runtime.FindGameObject("Middle Eye")->transform());
  ASSERT_NE(segment, nullptr);
  Touch(0, TouchPhase::Began, kMiddleEye);
  Frame();
  // Four units is well past distance 1, where the pull curve ends, so any further offset has to
  // come from the wobble.
  const Vector3 far = kMiddleEye + Vector3{0, -4, 0};
  Touch(0, TouchPhase::Moved, far);
  float most = 0.0f;
  for (int i = 0; i < 90; ++i) {
    Frame();
    // The first 61 frames are left out so that the eye's way outwards does not count; the
    // remaining 29 are searched for the largest swing.
    if (i > 60) most = std::max(most, segment->extraOffset.Magnitude());
  }
  // The pull curve reaches 1 at distance 1; the wobble adds at most 5 * 0.2 along the pull.
  EXPECT_GT(most, 1.5f) << "beyond the curve's range it wobbles out";
  // A full pull of 1 and a wobble of at most 1 add up to 2. The lower limit of 1.5 shows that the
  // wobble is really there.
  EXPECT_LE(most, 2.0f + 1e-3f);
  Touch(0, TouchPhase::Ended, far);
  Frame();
}

TEST_F(BigMonsterTest, TenQuickTapsOnTheBodyPokeAndTheEleventhBurps) {
  LoadMonster();
  int pokes = 0;
  std::vector<int> reactions;
  // Each round lasts a little over 0.6 seconds, far below the 4-second pause that would start the
  // count again.
  for (int tap = 1; tap <= 10; ++tap) {
    Tap(kBody);
    // Comparing only the beginning accepts each of the poke states, whatever follows the word.
    if (State().rfind("Poke", 0) == 0) {
      ++pokes;
      reactions.push_back(animator->GetInteger("ReactionNumber"));
    }
    Seconds(0.6f);  // the poke clip has ended
    EXPECT_EQ(State(), "Idle");
  }
  EXPECT_EQ(pokes, 10);
  // Only neighbours are compared, so a reaction may come back later but not twice in a row.
  for (size_t i = 1; i < reactions.size(); ++i) EXPECT_NE(reactions[i], reactions[i - 1]) << "they alternate";
  EXPECT_FALSE(Achievements::IsAchievementCompleted(Achievements::AchievementsList::burpIo));
  Tap(kBody);
  EXPECT_EQ(State(), "Burp");
  // The achievement comes from an event inside the clip, so the clip needs time to reach it;
  // checking straight after the tap would be too early.
  Seconds(1.0f);
  EXPECT_TRUE(Achievements::IsAchievementCompleted(Achievements::AchievementsList::burpIo))
      << "the burp clip's event asks for it";
  EXPECT_EQ(monster->animator.numberOfPokes(), 1) << "the count starts again with the burp's tap";
}

TEST_F(BigMonsterTest, TapsCountedWhileAReactionPlaysPlayNothing_APauseOrAnEyePokeStartsTheCountAgain) {
  LoadMonster();
  Tap(kBody);
  // The second tap is meant to land during a reaction, so the first must have started one.
  ASSERT_EQ(State().rfind("Poke", 0), 0u);
  Tap(kBody);
  EXPECT_EQ(monster->animator.numberOfPokes(), 2) << "counted while the poke plays";
  Seconds(4.5f);
  Tap(kBody);
  EXPECT_EQ(monster->animator.numberOfPokes(), 1) << "a pause of more than 4 s starts again";
  // A different finger is used from the one that tapped the body, so the two touches cannot be
  // confused.
  Touch(1, TouchPhase::Began, kRightEye);
  Frame();
  EXPECT_EQ(monster->animator.numberOfPokes(), 0) << "an eye poke clears the count";
  EXPECT_FALSE(animator->GetBool("PokeTimeOk"));
  Touch(1, TouchPhase::Ended, kRightEye);
  Frame();
  // The two waits lie on either side of the half second: 0.4 is still too early and 0.6 in all is
  // enough.
  Seconds(0.4f);
  EXPECT_FALSE(animator->GetBool("PokeTimeOk")) << "until half a second after the last poked frame";
  Seconds(0.2f);
  EXPECT_TRUE(animator->GetBool("PokeTimeOk"));
}

TEST_F(BigMonsterTest, ASegmentWithADistanceLimitNeverStraysFartherFromItsRest) {
  LoadMonster();
  auto* segment = monster->brain.GetSegment(runtime.FindGameObject("Right Eye")->transform());
  ASSERT_NE(segment, nullptr);
  // The right eye hangs from this stalk, so moving it carries the eye's resting place along while
  // the segment has to catch up.
  auto* pivot = runtime.FindGameObject("Stalk Root")->transform();
  Touch(0, TouchPhase::Began, {-3, 3, 2});
  Frame();
  float farthest = 0.0f;
  for (int i = 0; i < 30; ++i) {
    // Half a unit a frame, counted as 1/15 of a second, is 7.5 units a second and 15 in all. That
    // is far beyond the limit of 0.5 set in the scene, so a segment without the limit could trail
    // well behind.
    pivot->SetPosition(pivot->position() + Vector3{0.5f, 0, 0});
    runtime.Frame(0.5f);  // long frames count as 1/15 s
    // The distance is taken from the rest position of the same frame, which moves with the stalk,
    // and not from where the eye began.
    farthest = std::max(farthest, (segment->position - segment->RestPosition()).Magnitude());
  }
  EXPECT_LE(farthest, 0.5f + 1e-3f);
  Touch(0, TouchPhase::Ended, {-3, 3, 2});
  Frame();
}

TEST_F(BigMonsterTest, ThePupilsTurnToAGrabbedPointAfterAFifthOfASecondAndKeepLookingTwoSecondsAfter) {
  LoadMonster();
  // Only the left eye has the white and pupil nodes in the scene text, so the other two eyes
  // supply no pupil.
  ASSERT_EQ(monster->lookAt.eyes().size(), 1u) << "only the eye the rig has";
  const auto& pupil = monster->lookAt.eyes().front();
  // The left eye is at x = -2, so the point lies five units to its right and the pupil's offset
  // must grow in positive x.
  const Vector3 point{3, 3, 2};  // hold point 2, right of the left eye
  Touch(0, TouchPhase::Began, point);
  Frames(6);
  EXPECT_NEAR(pupil.currentLocalOffset().Magnitude(), 0.0f, 1e-4f) << "not before 0.2 s";
  Seconds(0.5f);
  EXPECT_GT(pupil.currentLocalOffset().x, 0.05f) << "turned towards the point";
  Touch(0, TouchPhase::Ended, point);
  Frame();
  // 1.5 seconds is inside the two that the pupils go on looking.
  Seconds(1.5f);
  EXPECT_GT(pupil.currentLocalOffset().x, 0.05f) << "still looking after the release";
  // Now 3.5 seconds after the release, which leaves 1.5 for the pupil to travel back once the
  // point is forgotten.
  Seconds(2.0f);
  EXPECT_LT(pupil.currentLocalOffset().Magnitude(), 0.05f) << "back to the middle";
}

TEST_F(BigMonsterTest, AShapedEyeSetsTheFlowWhilePokedAndItDiesAwayFiveSecondsAfter) {
  LoadMonster();
  // The right eye is the only one listed with a shape in the scene, and its flow reaction is
  // clockwise.
  Touch(0, TouchPhase::Began, kRightEye);
  Frames(3);
  EXPECT_TRUE(monster->physics.IsSuctionActive()) << "the right eye turns clockwise";
  EXPECT_FALSE(monster->physics.IsBlowActive());
  Touch(0, TouchPhase::Ended, kRightEye);
  Frame();
  Seconds(2.5f);
  EXPECT_TRUE(monster->IsFlowRunning());
  // Half of the five seconds has gone, so the speed should be 2.5 / 5 = 0.5; the tolerance covers
  // the few frames around the release.
  EXPECT_NEAR(monster->physics.GetCirculationSpeed(), 0.5f, 0.06f) << "five seconds of flow left, counting down";
  // 5.5 seconds after the release, just past the end of the flow.
  Seconds(3.0f);
  EXPECT_FALSE(monster->IsFlowRunning());
  // An eye without a shape starts no flow.
  Touch(0, TouchPhase::Began, kLeftEye);
  Frames(3);
  EXPECT_TRUE(monster->eyes.IsLeftEyePoked());
  EXPECT_FALSE(monster->IsFlowRunning());
  Touch(0, TouchPhase::Ended, kLeftEye);
  Frame();
}

TEST_F(BigMonsterTest, OnceTheHeldPointIsForgottenThePupilsFollowASwallowedNodeWhileTheFlowRuns) {
  LoadMonster({{"Node A", "node_sphere", -3.0f, 0.5f}});
  const auto& pupil = monster->lookAt.eyes().front();
  // A poke on the shaped eye: the finger also holds a point, which the pupils watch first.
  const auto pokeAndWait = [&] {
    Touch(1, TouchPhase::Began, kRightEye);
    Seconds(0.5f);
    Touch(1, TouchPhase::Ended, kRightEye);
    Frame();
    Seconds(2.5f);  // the held point is forgotten; the flow has 2.5 s left
  };
  pokeAndWait();
  ASSERT_TRUE(monster->IsFlowRunning());
  Vector3 target;
  // The result tells whether there is a target at all, so the vector is looked at only after a
  // true.
  EXPECT_FALSE(monster->lookAt.UpdateLookat(target)) << "nothing inside to look at";
  monster->Add(Get("Node A"));
  // The second poke starts the flow afresh, so the node is judged with the same time left as the
  // empty monster was.
  pokeAndWait();
  ASSERT_TRUE(monster->IsFlowRunning());
  ASSERT_TRUE(monster->lookAt.UpdateLookat(target));
  EXPECT_NEAR((target - (Get("Node A")->transform()->position() + Vector3{0, -0.5f, 0})).Magnitude(), 0.0f, 1e-3f)
      << "just below the node";
  EXPECT_GT(pupil.currentLocalOffset().Magnitude(), 0.01f);
  // The flow has about 2.5 seconds left and the gaze lasts half a second more, three in all, so
  // 3.5 is past both.
  Seconds(3.5f);
  EXPECT_FALSE(monster->lookAt.UpdateLookat(target)) << "half a second after the flow stops";
}

}  // namespace
}  // namespace kitchen_test
