// The node's shape change, pick-up reach and sticking, the toys' release logic and the kitchen
// bank's lookups, each in the small kitchen with the real templates and bank.
#include <gtest/gtest.h>

#include "engine/physics2d/circle_collider2d.h"
#include "engine/physics2d/hinge_joint2d.h"
#include "engine/physics2d/polygon_collider2d.h"
#include "tests/rooms/kitchen/kitchen_fixture.h"

using namespace zanthe;
using namespace kitchen_test;
using engine::Vector3;

// Walks one node from sphere to heavy through the timer and back again at once. After each change
// the node and its toy must point to the same new collider.
TEST_F(KitchenRoomTest, ATimedShapeChangeCopiesTheTemplateAndSwapsTheColliderForGood) {
  Load({{"A", "node_sphere", 0, 0.5f}});
  KitchenNodeMonster* a = Get("A");
  // The note counter is static and keeps its value between tests, so only the difference from this
  // start is compared.
  const int pitch0 = KitchenNodeMonsterShapeChanger::_notePitch;
  manager->ChangeShapeTo(a, NodeShapeEnum::Heavy, 0.5f);
  EXPECT_TRUE(a->shapeChanger->IsPending());
  // If this request replaced the pending one, the node would still be a sphere after 0.7 s and the
  // Heavy check below would fail.
  manager->ChangeShapeTo(a, NodeShapeEnum::Sphere, 0.1f);  // ignored while one is pending
  // The two waits bracket the 0.5 s timer with 0.2 s to spare on each side: checked at 0.3 s, then
  // at 0.7 s.
  Seconds(0.3f);
  EXPECT_EQ(a->nodeShape, NodeShapeEnum::Sphere) << "not before the timer runs out";
  Seconds(0.4f);
  EXPECT_EQ(a->nodeShape, NodeShapeEnum::Heavy);
  EXPECT_FALSE(a->shapeChanger->IsPending());
  EXPECT_FLOAT_EQ(a->rigidbody()->mass(), 3.0f);
  auto* poly = dynamic_cast<engine::PolygonCollider2D*>(a->collider());
  ASSERT_NE(poly, nullptr) << "the node's collider is the new one, not the destroyed circle";
  EXPECT_FALSE(poly->IsDestroyed());
  EXPECT_EQ(poly->points().size(), 4u);
  EXPECT_EQ(a->GetToy()->collider(), poly) << "its toy sees the same collider";
  // Adding 9 before the remainder keeps the difference positive when the counter wraps: from 8 to
  // 0 it is (0 - 8 + 9) % 9 = 1.
  EXPECT_EQ((KitchenNodeMonsterShapeChanger::_notePitch - pitch0 + 9) % 9, 1);

  manager->ChangeShapeTo(a, NodeShapeEnum::Heavy, 0.5f);
  EXPECT_FALSE(a->shapeChanger->IsPending()) << "a request for its own shape is ignored";
  // No frame runs between this call and the checks, so the change has to be complete when the call
  // returns.
  manager->ChangeShapeTo(a, NodeShapeEnum::Sphere, -1.0f);
  EXPECT_EQ(a->nodeShape, NodeShapeEnum::Sphere) << "a request without a delay changes the shape at once";
  auto* circle = dynamic_cast<engine::CircleCollider2D*>(a->collider());
  ASSERT_NE(circle, nullptr);
  EXPECT_FLOAT_EQ(circle->radius(), 0.5f);
  EXPECT_EQ(a->GetToy()->collider(), circle);
  Frames(5);  // the physics step and the grab search run with the new collider
  // Four requests were made, but only the two that changed the shape moved the note on.
  EXPECT_EQ((KitchenNodeMonsterShapeChanger::_notePitch - pitch0 + 9) % 9, 2);
}

TEST_F(KitchenRoomTest, ShapeChangeNotesCycleThroughNineAcrossNodes) {
  Load({{"A", "node_sphere", -2, 0.5f}, {"B", "node_sphere", 2, 0.5f}});
  const int pitch0 = KitchenNodeMonsterShapeChanger::_notePitch;
  // A takes the five even turns and B the four odd ones, which shows that the nodes share one
  // counter. Each turn asks for the shape the node does not have, because a request for its own
  // shape is ignored and would not advance the note.
  for (int i = 0; i < 9; ++i) {
    KitchenNodeMonster* n = Get(i % 2 == 0 ? "A" : "B");
    manager->ChangeShapeTo(n, n->nodeShape == NodeShapeEnum::Sphere ? NodeShapeEnum::Heavy : NodeShapeEnum::Sphere, -1);
  }
  EXPECT_EQ(KitchenNodeMonsterShapeChanger::_notePitch, pitch0) << "nine changes come back to the same note";
}

// A touch `gap` beside the right edge of a node's collider.
struct ReachCase {
  // Distance in world units from the collider's edge, not from the node's centre.
  float gap;
  bool picks;
};

class PickUpReach : public KitchenRoomTest, public ::testing::WithParamInterface<ReachCase> {};

// One case on each side of the half unit: touches at 0.9 and 1.1 from the centre of a sphere with
// radius 0.5.
INSTANTIATE_TEST_SUITE_P(Cases, PickUpReach, ::testing::Values(ReachCase{0.4f, true}, ReachCase{0.6f, false}));

TEST_P(PickUpReach, ATouchBesideTheNodePicksItUpWithinHalfAUnit) {
  Load({{"A", "node_sphere", 0, 0.5f}});
  // The position is copied once, so the release below happens at the same point as the touch even
  // if the node has moved by then.
  const Vector3 at = At("A");
  Touch(0, engine::TouchPhase::Began, {at.x + 0.5f + GetParam().gap, at.y, 0});
  Frame();
  EXPECT_EQ(Get("A")->dragger->HasTouch(), GetParam().picks);
  Touch(0, engine::TouchPhase::Ended, {at.x + 0.5f + GetParam().gap, at.y, 0});
  Frames(3);
}

TEST_F(KitchenRoomTest, TwoQuickReleasesOfAHeldToyMakeEveryHolderLetGo) {
  Load({{"A", "node_sphere", -1, 0.5f}, {"B", "node_sphere", 1, 0.5f}, {"Apple", "toy_apple", 0, 0.3f}});
  KitchenToy* apple = ToyOf("Apple");
  Get("A")->LoadTentacleTo(apple);
  Get("B")->LoadTentacleTo(apple);
  ASSERT_EQ(apple->connectedNodes.size(), 2u);
  // The apple is looked up again for the release, since it may have moved during the frame in
  // between.
  auto tap = [&] {
    Touch(0, engine::TouchPhase::Began, At("Apple"));
    Frame();
    Touch(0, engine::TouchPhase::Ended, At("Apple"));
    Frames(2);
  };
  tap();
  EXPECT_EQ(apple->connectedNodes.size(), 2u) << "the first release after entering is never a double tap";
  EXPECT_EQ(apple->tapCount(), 1);
  // The pause is short enough for the next release to count as the second of a double tap; the
  // hinge test below waits 0.5 s to avoid exactly that.
  Seconds(0.1f);
  tap();
  EXPECT_TRUE(apple->connectedNodes.empty());
  EXPECT_TRUE(apple->joints().empty());
  EXPECT_EQ(apple->group, nullptr);
  EXPECT_FALSE(apple->IsGrabbable()) << "a release blocks grabbing for 0.2 s";
  EXPECT_GT(apple->rigidbody()->velocity().Magnitude(), 5.0f) << "kicked off, up and away";
  // While both held the apple they were joined through it; with the holds gone each node must be
  // in a group of its own.
  EXPECT_NE(Get("A")->group, Get("B")->group);
}

TEST_F(KitchenRoomTest, ASingleReleaseOfAHingedToyTogglesItsMotorAndHalvesTheSpinWhenOff) {
  Load({{"A", "node_sphere", 0, 2.0f}, {"Carrot", "toy_carrot", 1.0f, 2.0f}});
  // Without gravity on either body the pair floats, so the carrot's spin comes from the hinge
  // motor and not from falling or lying on the floor.
  Get("A")->rigidbody()->SetGravityScale(0.0f);
  KitchenToy* carrot = ToyOf("Carrot");
  carrot->rigidbody()->SetGravityScale(0.0f);
  Get("A")->LoadTentacleTo(carrot);
  auto* hinge = dynamic_cast<engine::HingeJoint2D*>(carrot->joints()[0].Get());
  ASSERT_NE(hinge, nullptr);
  // Gives the motor time to bring the carrot up to speed before its spin is measured.
  Frames(20);
  auto release = [&] {
    Touch(0, engine::TouchPhase::Began, At("Carrot"));
    Frame();
    Touch(0, engine::TouchPhase::Ended, At("Carrot"));
    Frames(3);
  };
  release();
  EXPECT_TRUE(hinge->useMotor()) << "the first release after entering only starts the tap count";
  // Long enough that the next release is a single one. Any sooner and it could pair with the first
  // and make the node let go.
  Seconds(0.5f);
  const float spinBefore = carrot->rigidbody()->angularVelocity();
  release();
  EXPECT_FALSE(hinge->useMotor());
  EXPECT_EQ(carrot->connectedNodes.size(), 1u) << "one release keeps the hold";
  // The factor is 0.6 and not 0.5 to leave room for the frames stepped since the release. The
  // comparison is strict, so it also fails if the carrot never spun.
  EXPECT_LT(std::abs(carrot->rigidbody()->angularVelocity()), 0.6f * std::abs(spinBefore));
}

TEST_F(KitchenRoomTest, VoiceLookupsNumberEachTypeAndCollisionSoundsFallBackToTheFirstEntry) {
  Load({{"Fork", "toy_fork", 0, 0.2f}, {"Apple", "toy_apple", 2, 0.3f}});
  KitchenAudioHub* bank = AudioHub::kitchen.Get();
  ASSERT_NE(bank, nullptr);
  KitchenMonsterVoiceCharacteristic* floaty = bank->GetVoiceOfType(KitchenMonsterVoiceType::Floaty);
  ASSERT_NE(floaty, nullptr);
  // A lookup has a side effect: it raises the number on the shared entry. Loading may have made
  // lookups already, so the checks count on from this value.
  const int first = floaty->characteristicID;
  for (int i = 1; i <= 3; ++i) {
    EXPECT_EQ(bank->GetVoiceOfType(KitchenMonsterVoiceType::Floaty), floaty) << "one shared entry";
    EXPECT_EQ(floaty->characteristicID, first + i);
  }
  EXPECT_EQ(bank->GetVoiceOfType(KitchenMonsterVoiceType::None), nullptr);
  const KitchenMonsterCollisionCharacteristic* soda = bank->GetCollisionCharacteristic(KitchenMonsterCollisionType::Soda);
  ASSERT_NE(soda, nullptr);
  // The addresses are compared, so the lookup has to return the bank's own entry and not an equal
  // copy.
  EXPECT_EQ(soda, &bank->collisions.front()) << "a type without an entry gets the first";
  EXPECT_EQ(ToyOf("Fork")->collisionSoundEffect.Get(),
            bank->GetCollisionCharacteristic(KitchenMonsterCollisionType::Cutlery)->collisionEffect.Get());
  EXPECT_EQ(ToyOf("Apple")->pickUpSoundEffect.Get(), bank->collisions.front().pickupEffect.Get());
}

TEST_F(KitchenRoomTest, ASphereNodeSticksWhereItHitsAStickyWallAndComesOffWhenPulledAway) {
  Load({{"A", "node_sphere", 3.5f, 3.0f}});
  KitchenNodeMonster* a = Get("A");
  a->rigidbody()->SetGravityScale(0.0f);
  // The sphere's edge starts at x = 4 and the contact is at 5.5, so at 12 a second it arrives
  // after about an eighth of a second, well within the 60 frames allowed.
  a->rigidbody()->SetVelocity({12.0f, 0.0f});
  for (int i = 0; i < 60 && !a->sticker->isSticking(); ++i) Frame();
  ASSERT_TRUE(a->sticker->isSticking());
  EXPECT_TRUE(a->stickyJoint()->enabled());
  EXPECT_NEAR(a->stickyJoint()->connectedAnchor().x, 5.5f, 0.05f) << "held at the contact point";
  Frames(10);
  EXPECT_LT(a->rigidbody()->velocity().Magnitude(), 0.5f) << "stopped dead";
  EXPECT_TRUE(a->sticker->isSticking());

  const Vector3 from = At("A");
  // The finger moves from about x = 5 to 2.5, which is 3 from the contact point and far past the
  // distance of 1 at which the node comes off.
  Drag(0, from, from + Vector3(-2.5f, 0.0f, 0.0f), 0.5f, 0.3f);
  EXPECT_FALSE(a->sticker->isSticking()) << "pulled more than 1 from the contact, it comes off";
  EXPECT_FALSE(a->stickyJoint()->enabled());
}

TEST_F(KitchenRoomTest, EveryVisitNumbersTheVoicesFromOne) {
  for (int visit = 0; visit < 2; ++visit) {
    Load({{"L", "node_light", 0, 0.5f}});
    KitchenAudioHub* bank = AudioHub::kitchen.Get();
    ASSERT_NE(bank, nullptr);
    // This lookup is itself the fourth. If the numbers carried over from one visit to the next,
    // the second visit would read 8 here.
    EXPECT_EQ(bank->GetVoiceOfType(KitchenMonsterVoiceType::Floaty)->characteristicID, 4)
        << "the light node's, its voice's and its face's lookups were the first three of visit " << visit;
  }
}

TEST_F(KitchenRoomTest, TheMagnetFollowsAFingerAndOtherwiseHoldsItsPlace) {
  Load({{"Magnet", "toy_magnet", 0, 0.3f}});
  auto* magnet = Get<KitchenToyMagnet>("Magnet");
  ASSERT_NE(magnet, nullptr);
  // The joint exists from the start and stays in use throughout; a finger changes only the force
  // it may apply.
  ASSERT_TRUE(magnet->relativeJoint2D);
  EXPECT_FLOAT_EQ(magnet->relativeJoint2D->maxForce(), KitchenToyMagnet::HOLDING_FORCE);
  Touch(0, engine::TouchPhase::Began, At("Magnet"));
  Frames(3);
  EXPECT_FLOAT_EQ(magnet->relativeJoint2D->maxForce(), KitchenToyMagnet::DRAGGED_FORCE);
  Touch(0, engine::TouchPhase::Ended, At("Magnet"));
  Frames(3);
  EXPECT_FLOAT_EQ(magnet->relativeJoint2D->maxForce(), KitchenToyMagnet::HOLDING_FORCE);
}

TEST_F(KitchenRoomTest, TheSlimeRenderersGroupHandsItselfToTheKitchenWhenTheSceneStarts) {
  // The kitchen's own fields are left empty and do not refer to the group, so the pointer checked
  // below can only have been set by the group itself.
  Load({}, "", R"(, {"name": "Kitchen Aspect Assets", "components": [{"type": "KitchenAspectAssetGroup", "id": 95}]})");
  EXPECT_EQ(kitchen->aspectAssetGroup.Get(), Get<KitchenAspectAssetGroup>("Kitchen Aspect Assets"));
}

TEST_F(KitchenRoomTest, NodesOfOneVoiceTypeSingOnRisingNotesAndOthersKeepTheirOwn) {
  Load({{"A", "node_sphere", -3, 0.5f}, {"B", "node_sphere", -1, 0.5f}, {"L", "node_light", 1, 0.5f}});
  // Each node, its voice and its face look the voice up once, so a node's voice takes every
  // third note.
  const float semitone = 1.05946f;
  // The larger note is divided by the smaller, so the test does not depend on which node was set
  // up first. Three lookups apart means three semitones, a ratio of about 1.189.
  const float a = Get("A")->voice->pitchNote(), b = Get("B")->voice->pitchNote();
  EXPECT_NEAR(std::max(a, b) / std::min(a, b), semitone * semitone * semitone, 1e-3f);
  // The light node looks its voice up first and the voice itself second, so the voice gets number
  // 2 and a pitch of two semitones, about 1.122.
  EXPECT_NEAR(Get("L")->voice->pitchNote(), semitone * semitone, 1e-3f) << "the first floaty voice";
}
