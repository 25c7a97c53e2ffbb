// Node monsters join toys and each other into structures and come apart again, driven by
// fingers through the room's drag controller, with real 2D physics.
#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/physics2d/fixed_joint2d.h"
#include "engine/physics2d/hinge_joint2d.h"
#include "engine/physics2d/slider_joint2d.h"
#include "engine/physics2d/spring_joint2d.h"
#include "engine/physics2d/wheel_joint2d.h"
#include "tests/rooms/kitchen/kitchen_fixture.h"

using namespace zanthe;
using namespace kitchen_test;
using engine::Vector3;
using Names = std::vector<std::vector<std::string>>;

// Builds small rows of nodes and toys, joins them, and checks how holding relations turn into
// joints, groups and structures. Joins come either from simulated fingers, which need frames to
// take effect, or from LoadTentacleTo, which joins at once and lets a test start from a finished
// structure. The held toy lists its holders and joints, while each node keeps its tentacles and a
// group shared with what it is linked to. Structures() gives the names of linked nodes, so a node
// on its own does not appear there.
TEST_F(KitchenRoomTest, ADragNextToANodeJoinsThemWhenTheFingerLifts) {
  Load({{"A", "node_sphere", -3, 0.5f}, {"B", "node_sphere", 0, 0.5f}});
  KitchenNodeMonster* a = Get("A");
  KitchenNodeMonster* b = Get("B");
  Frames(30);
  EXPECT_TRUE(Structures().empty()) << "untouched nodes reach for nothing";
  Drag(0, At("A"), {-1.1f, 0.55f, 0}, 0.3f, 0.6f);
  Frames(2);
  EXPECT_GT(At("A").x, -2.0f) << "the finger moved A next to B";
  ASSERT_EQ(b->GetToy()->connectedNodes.size(), 1u) << "A's tentacle holds B";
  EXPECT_EQ(b->GetToy()->connectedNodes[0].Get(), a);
  EXPECT_NE(dynamic_cast<engine::FixedJoint2D*>(b->GetToy()->joints()[0].Get()), nullptr);
  EXPECT_EQ(a->group, b->group);
  EXPECT_EQ(Structures(), (Names{{"A", "B"}}));
  EXPECT_EQ(a->tentacles.size(), 2u) << "one holding, one free";
  EXPECT_FALSE(a->GetTentacle()->IsGrabbingObject());
}

TEST_F(KitchenRoomTest, AQuickTouchDoesNotGiveTheHandTimeToClose) {
  // The nodes start 1.1 apart, the distance at which the drag test leaves them, so reach is not
  // what is missing here, only time.
  Load({{"A", "node_sphere", -3, 0.5f}, {"B", "node_sphere", -1.9f, 0.5f}});
  Touch(0, engine::TouchPhase::Began, At("A"));
  Frame();
  Frame();
  Touch(0, engine::TouchPhase::Ended, At("A"));
  Frames(10);
  EXPECT_TRUE(Structures().empty()) << "the hand closes over 0.1 s of reaching; two frames are not enough";
}

TEST_F(KitchenRoomTest, TwoFingersPullingANodeFromWhatItHoldsTearTheTentacleOff) {
  Load({{"A", "node_sphere", -3, 0.5f}, {"B", "node_sphere", -2, 0.5f}});
  Get("A")->LoadTentacleTo(ToyOf("B"));
  ASSERT_EQ(Structures(), (Names{{"A", "B"}}));
  // Both positions are read before the touches, so the finger offsets below stay relative to where
  // the nodes started.
  const Vector3 a0 = At("A"), b0 = At("B");
  Touch(0, engine::TouchPhase::Began, a0);
  Touch(1, engine::TouchPhase::Began, b0);
  Frame();
  bool softened = false;
  // The fingers reach their full offset at step 30 and then hold still; the remaining steps give
  // the tear time to happen. The loop ends as soon as the structure is gone, so the checks after
  // it see the state right after the tear.
  for (int i = 1; i <= 150 && !Structures().empty(); ++i) {
    const float t = std::min(1.0f, i / 30.0f);
    // Each finger goes 2.5 outwards and both rise by 1, so the gap between them widens by 5
    // without either node being lifted past the other.
    Touch(0, engine::TouchPhase::Moved, a0 + Vector3(-2.5f, 1.0f, 0) * t);
    Touch(1, engine::TouchPhase::Moved, b0 + Vector3(2.5f, 1.0f, 0) * t);
    Frame();
    // Remembered across frames, because the pull is over by the time the loop ends.
    softened = softened || Get("A")->pulledInfo().isPulling;
  }
  EXPECT_TRUE(softened) << "the pull is seen before the tear";
  EXPECT_TRUE(Structures().empty()) << "held above 1.3 for more than 0.5 s, the tentacle lets go";
  EXPECT_TRUE(ToyOf("B")->connectedNodes.empty());
  // This must be read before another frame runs, while the pause on regrabbing still lasts.
  EXPECT_FALSE(ToyOf("B")->IsGrabbable()) << "no regrab for 0.2 s";
  EXPECT_NE(Get("A")->group, Get("B")->group);
  Touch(0, engine::TouchPhase::Ended, At("A"));
  Touch(1, engine::TouchPhase::Ended, At("B"));
  Frames(3);
}

// Releases of a node that holds a toy, `gap` seconds apart.
struct TapCase {
  const char* name;
  // The wait after the first tap. The two releases end up this long plus three frames apart: two
  // after the first release and one for the second touch.
  float gap;
  bool letsGo;
  // GoogleTest finds this friend by argument-dependent lookup and prints the case's name in its
  // messages instead of the raw bytes.
  friend void PrintTo(const TapCase& c, std::ostream* os) { *os << c.name; }
};

class NodeDoubleTap : public KitchenRoomTest, public ::testing::WithParamInterface<TapCase> {};

INSTANTIATE_TEST_SUITE_P(Cases, NodeDoubleTap,
                         ::testing::Values(TapCase{"quick", 0.1f, true}, TapCase{"slow", 0.5f, false}));

// C holds A and A holds B, so A is both holder and held. Letting go of everything therefore has to
// undo a joint in each direction.
TEST_P(NodeDoubleTap, TwoQuickReleasesMakeTheNodeLetGoOfEverything) {
  Load({{"A", "node_sphere", -3, 0.5f}, {"B", "node_sphere", -2, 0.5f}, {"C", "node_sphere", -4, 0.5f}});
  Get("A")->LoadTentacleTo(ToyOf("B"));
  Get("C")->LoadTentacleTo(ToyOf("A"));
  ASSERT_EQ(Structures(), (Names{{"C", "A", "B"}}));
  for (int tap = 0; tap < 2; ++tap) {
    Touch(0, engine::TouchPhase::Began, At("A"));
    Frame();
    Touch(0, engine::TouchPhase::Ended, At("A"));
    Frames(2);
    // Only the first tap is followed by the wait; after the second, the two frames above are
    // enough to see the result.
    if (tap == 0) Seconds(GetParam().gap);
  }
  if (GetParam().letsGo) {
    EXPECT_TRUE(Structures().empty()) << "A drops what it holds and what holds it";
    EXPECT_TRUE(ToyOf("A")->connectedNodes.empty());
    EXPECT_TRUE(ToyOf("B")->connectedNodes.empty());
  } else {
    EXPECT_EQ(Structures(), (Names{{"C", "A", "B"}}));
  }
}

// A holds B, B holds C, and D stands apart as a group that the split must not disturb.
TEST_F(KitchenRoomTest, ReleasingTheMiddleOfAChainSplitsItIntoGroupsInTheOrderOfTheirFirstMember) {
  Load({{"A", "node_sphere", -3, 0.5f}, {"B", "node_sphere", -2, 0.5f}, {"C", "node_heavy", -1, 0.5f},
        {"D", "node_sphere", 2, 0.5f}});
  KitchenNodeMonster* a = Get("A");
  KitchenNodeMonster* b = Get("B");
  a->LoadTentacleTo(ToyOf("B"));
  b->LoadTentacleTo(ToyOf("C"));
  Frame();
  EXPECT_EQ(Structures(), (Names{{"A", "B", "C"}}));
  // The heavy node counts 3 and the spheres 1 each, so the chain weighs 5; after the split B and C
  // keep 4 and A has 1.
  EXPECT_FLOAT_EQ(a->group->liftingWeight, 1.0f + 1.0f + 3.0f);

  // The first tentacle is the one that took B, which the next check confirms before it is handed
  // to the release.
  KitchenMonsterTentacle* holdingB = a->tentacles[0].Get();
  ASSERT_EQ(holdingB->GetGrabbedToy(), ToyOf("B"));
  ToyOf("B")->ReleaseFromJoint(a, holdingB, false);
  Frame();
  // A is alone now and drops out of this list, yet it still has a group of its own.
  EXPECT_EQ(Structures(), (Names{{"B", "C"}}));
  EXPECT_FLOAT_EQ(b->group->liftingWeight, 4.0f);
  EXPECT_FLOAT_EQ(a->group->liftingWeight, 1.0f);
  EXPECT_EQ(ToyOf("C")->group, b->group) << "a held toy takes its holders' group";
  // The three groups are D's, A's and the one of B and C. D's comes first because the split groups
  // are placed behind those left alone.
  ASSERT_EQ(manager->monsterGroups.size(), 3u);
  EXPECT_TRUE(manager->monsterGroups[0]->Contains(Get("D"))) << "untouched groups keep their place";
}

// The apple links two nodes that do not hold each other. They count as one structure through it,
// although the toy itself is not listed.
TEST_F(KitchenRoomTest, AToyHeldByTwoNodesKeepsAGroupWhenOneLetsGo) {
  Load({{"A", "node_sphere", -3, 0.5f}, {"B", "node_sphere", -1, 0.5f}, {"Apple", "toy_apple", -2, 0.3f}});
  Get("A")->LoadTentacleTo(ToyOf("Apple"));
  Get("B")->LoadTentacleTo(ToyOf("Apple"));
  ASSERT_EQ(Structures(), (Names{{"B", "A"}}));
  KitchenMonsterTentacle* aHand = Get("A")->tentacles[0].Get();
  ToyOf("Apple")->ReleaseFromJoint(Get("A"), aHand, false);
  // B still holds the apple, but one node with a toy is not a structure, so the list is empty
  // while B's group lives on.
  EXPECT_TRUE(Structures().empty());
  ASSERT_NE(ToyOf("Apple")->group, nullptr) << "still held by B";
  EXPECT_EQ(ToyOf("Apple")->group, Get("B")->group);
  EXPECT_FALSE(ToyOf("Apple")->IsAvailableForRecycling());
}

// Each node holds the other, so a query that follows holders or held toys without remembering
// where it has been would never end. A cannot take itself as a toy either, which IsValidToy must
// answer from inside the same loop.
TEST_F(KitchenRoomTest, TouchQueriesEndOnAHoldingCycle) {
  Load({{"A", "node_sphere", -3, 0.5f}, {"B", "node_sphere", -2, 0.5f}});
  Get("A")->LoadTentacleTo(ToyOf("B"));
  Get("B")->LoadTentacleTo(ToyOf("A"));
  EXPECT_FALSE(Get("A")->HasTouch());
  EXPECT_FALSE(Get("A")->group->HasTouch());
  EXPECT_FALSE(ToyOf("B")->HasTouch());
  EXPECT_FALSE(Get("A")->IsValidToy(ToyOf("A")));
  Frames(5);  // the grab search walks the same chains
}

// The joint a node makes for a toy of each joint type.
struct JointCase {
  const char* name;
  const char* node;
  const char* toy;
  // Where the toy stands relative to the node at x 0. The sign matters for the hinge, whose motor
  // turns the other way on the left.
  float toyX;
  // Compared as text with the name of the joint's runtime type, so it must match the class name
  // exactly.
  const char* expectedType;
};

class JointChoice : public KitchenRoomTest, public ::testing::WithParamInterface<JointCase> {};

INSTANTIATE_TEST_SUITE_P(
    Cases, JointChoice,
    ::testing::Values(JointCase{"fixed", "node_sphere", "toy_apple", 1.0f, "FixedJoint2D"},
                      JointCase{"spring", "node_sphere", "toy_banana", 1.0f, "SpringJoint2D"},
                      JointCase{"springOnHeavy", "node_heavy", "toy_banana", 1.0f, "FixedJoint2D"},
                      JointCase{"slider", "node_sphere", "toy_fork", 1.0f, "SliderJoint2D"},
                      JointCase{"hingeRight", "node_sphere", "toy_carrot", 1.0f, "HingeJoint2D"},
                      JointCase{"hingeLeft", "node_sphere", "toy_carrot", -1.0f, "HingeJoint2D"}),
    [](const auto& info) { return std::string(info.param.name); });

// The checks common to all joints come first; after them only the cast that matches the joint made
// succeeds, so each case runs its own block. Fixed joints have no further settings to check.
TEST_P(JointChoice, TheToysJointTypeAndTheNodesShapePickTheJoint) {
  const JointCase& c = GetParam();
  Load({{"N", c.node, 0, 2.0f}, {"T", c.toy, c.toyX, 2.0f}});
  KitchenToy* toy = ToyOf("T");
  for (KitchenToy* t : {toy}) t->rigidbody()->SetGravityScale(0.0f);
  Get("N")->rigidbody()->SetGravityScale(0.0f);
  // Measured before the grab, because the joint's lengths are fractions of it. At a distance of 1
  // the spring rests at 0.8 and the slider may move between 0.7 and 1.2.
  const float d = (At("T") - At("N")).Magnitude();
  Get("N")->LoadTentacleTo(toy);
  ASSERT_EQ(toy->joints().size(), 1u);
  engine::Joint2D* joint = toy->joints()[0].Get();
  EXPECT_STREQ(joint->GetType().name(), c.expectedType);
  EXPECT_EQ(joint->gameObject(), Get("N")->gameObject()) << "the joint sits on the holding node";
  EXPECT_EQ(joint->connectedBody(), toy->rigidbody());
  if (auto* spring = dynamic_cast<engine::SpringJoint2D*>(joint)) {
    EXPECT_FLOAT_EQ(spring->frequency(), 5.0f);
    EXPECT_NEAR(spring->distance(), 0.8f * d, 1e-4f);
    KitchenMonsterTentacle* t = Get("N")->tentacles[0].Get();
    // Softening lengthens the spring by the given amount: at a distance of 1 it goes from 0.8 to
    // 1.05, and hardening brings it back to 0.8.
    t->SoftenJoint(0.25f);
    EXPECT_NEAR(spring->distance(), 0.8f * d + 0.25f, 1e-4f);
    t->HardenJoint();
    EXPECT_NEAR(spring->distance(), 0.8f * d, 1e-4f) << "hardening restores the grab distance";
  }
  if (auto* slider = dynamic_cast<engine::SliderJoint2D*>(joint)) {
    EXPECT_TRUE(slider->useLimits());
    EXPECT_NEAR(slider->limits().min, 0.7f * d, 1e-4f);
    EXPECT_NEAR(slider->limits().max, 1.2f * d, 1e-4f);
  }
  if (auto* hinge = dynamic_cast<engine::HingeJoint2D*>(joint)) {
    EXPECT_TRUE(hinge->useMotor());
    EXPECT_FLOAT_EQ(hinge->motor().motorSpeed, c.toyX > 0 ? -2000.0f : 2000.0f) << "spins away from the node's side";
  }
}

TEST_F(KitchenRoomTest, ANodePulledFromWhatItHoldsScreamsHigherTheHarderItIsPulledAndFromWhereItIs) {
  Load({{"A", "node_sphere", -3, 0.5f}, {"B", "node_sphere", -2, 0.5f}});
  Get("A")->LoadTentacleTo(ToyOf("B"));
  // Finds the scream by its clip's path among the sources now playing, or gives null. The spelling
  // in the search text has to match the asset's path, or the test would hear nothing.
  auto scream = [&]() -> engine::AudioSource* {
    for (engine::AudioSource* s : runtime.FindObjectsOfType<engine::AudioSource>()) {
      if (s->isPlaying() && s->clip() != nullptr && s->clip()->path().find("slime_voice_dragged_appart") != std::string::npos) {
        return s;
      }
    }
    return nullptr;
  };
  EXPECT_EQ(scream(), nullptr) << "quiet while nobody pulls";
  const Vector3 a0 = At("A"), b0 = At("B");
  Touch(0, engine::TouchPhase::Began, a0);
  Touch(1, engine::TouchPhase::Began, b0);
  Frame();
  float firstPitch = 0.0f, lastPitch = 0.0f, firstStrength = 0.0f, lastStrength = 0.0f, lastPan = 0.0f;
  for (int i = 1; i <= 150 && !Structures().empty(); ++i) {
    const float t = std::min(1.0f, i / 30.0f);
    Touch(0, engine::TouchPhase::Moved, a0 + Vector3(-2.5f, 1.0f, 0) * t);
    Touch(1, engine::TouchPhase::Moved, b0 + Vector3(2.5f, 1.0f, 0) * t);
    Frame();
    const engine::AudioSource* s = scream();
    // Frames without both a scream and a pull are skipped, so pitch, pan and strength below always
    // belong to the same frame.
    if (s == nullptr || !Get("A")->pulledInfo().isPulling) continue;
    lastPitch = s->pitch();
    lastPan = s->panStereo();
    lastStrength = Get("A")->pulledInfo().pulledStrength;
    // A pitch of zero marks that nothing has been recorded yet, so the first values are taken once
    // and the last ones keep moving on.
    if (firstPitch == 0.0f) {
      firstPitch = lastPitch;
      firstStrength = lastStrength;
    }
  }
  ASSERT_GT(firstPitch, 0.0f) << "the pull screams";
  // The strength must have grown for the pitch comparison to mean anything. Comparing differences
  // cancels the voice's own note, which the test does not know: 0.4 more strength should give 0.1
  // more pitch.
  ASSERT_GT(lastStrength, firstStrength);
  // Pitch = the voice's note + 0.25 per unit of pull strength.
  EXPECT_NEAR(lastPitch - firstPitch, (lastStrength - firstStrength) * 0.25f, 0.02f);
  const float viewportX = engine::Camera::main()->WorldToViewportPoint(At("A")).x;
  EXPECT_LT(lastPan, 0.0f) << "the node is on the left of the screen";
  // The pan is 0.8 of the way from the screen's centre: a node at viewport x 0.25 gives -0.2. The
  // wide tolerance allows for the node moving between the last recorded frame and this reading.
  EXPECT_NEAR(lastPan, (viewportX - 0.5f) * 0.8f, 0.05f);
  Touch(0, engine::TouchPhase::Ended, At("A"));
  Touch(1, engine::TouchPhase::Ended, At("B"));
  Seconds(1.0f);
  EXPECT_EQ(scream(), nullptr) << "the scream fades once the tentacle has torn off";
}
