/*
 * Drives 2D bodies through the fixture's helpers and compares positions, speeds and query results
 * with values worked out by hand. The falling test runs once for each entry of a shape table, and
 * the other tests each set up one situation of their own. Most of them follow the same path: make
 * bodies, change a setting or a transform, step, then read the body back. Where a check comes
 * before the next step, it shows that the change takes effect at once, without waiting for the
 * simulation. Tests about speed turn gravity and often angular drag off, so that the expected
 * numbers stay exact.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>

#include "engine/physics2d/capsule_collider2d.h"
#include "engine/physics2d/polygon_collider2d.h"
#include "tests/engine/physics2d/physics2d_test_support.h"

using namespace engine;
using physics2d_test::Physics2DTest;

namespace {

// One row of the shape table. addShape puts the collider on an empty object, and PrintTo gives
// gtest the name to show in place of the raw bytes of the struct.
struct FallCase {
  const char* name;
  std::function<void(GameObject*)> addShape;
  float restHeight;  // centre height when resting on a floor whose top is y = 0
  friend void PrintTo(const FallCase& c, std::ostream* os) { *os << c.name; }
};

class FallingBody : public Physics2DTest, public ::testing::WithParamInterface<FallCase> {};

// Each rest height is the distance from the object's origin down to the lowest point of the shape:
// 0.5 for the unit box, half of 2 for the capsule, and 1 for the L, whose bottom edge lies at y =
// -1.
const FallCase kFallCases[] = {
    {"box", [](GameObject* g) { g->AddComponent<BoxCollider2D>(Vector2(1.0f, 1.0f)); }, 0.5f},
    {"circle", [](GameObject* g) { g->AddComponent<CircleCollider2D>(0.5f); }, 0.5f},
    {"capsule", [](GameObject* g) { g->AddComponent<CapsuleCollider2D>(Vector2(1.0f, 2.0f), CapsuleDirection2D::Vertical); }, 1.0f},
    {"concave L polygon",
     [](GameObject* g) {
       g->AddComponent<PolygonCollider2D>(std::vector<Vector2>{{-1, -1}, {1, -1}, {1, 0}, {0, 0}, {0, 1}, {-1, 1}});
     },
     1.0f},
    {"twelve-sided polygon",
     [](GameObject* g) {
       std::vector<Vector2> ring;
       // Corners sit at 15, 45, 75 degrees and so on, so the lowest edge runs level between 255
       // and 285 degrees. It lies cos(15 degrees), about 0.966, below the centre, which is the
       // rest height given. Starting at 0 degrees would put a corner at the bottom instead.
       for (int i = 0; i < 12; ++i) {
         const float a = (15.0f + 30.0f * static_cast<float>(i)) * Mathf::Deg2Rad;
         ring.push_back({std::cos(a), std::sin(a)});
       }
       g->AddComponent<PolygonCollider2D>(ring);
     },
     std::cos(15.0f * Mathf::Deg2Rad)},
};

INSTANTIATE_TEST_SUITE_P(Shapes, FallingBody, ::testing::ValuesIn(kFallCases),
                         [](const auto& info) {
                           // gtest accepts only letters, digits and underscores in these names, so
                           // "twelve-sided polygon" becomes "twelve_sided_polygon". The cast is
                           // needed because isalnum is undefined for negative char values.
                           std::string n = info.param.name;
                           for (char& c : n) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return n;
                         });

}  // namespace

TEST_P(FallingBody, LandsOnTheFloorAndComesToRest) {
  // The wall is 1 high and centred at -0.5, which puts its top at y = 0 as the rest heights
  // assume.
  Wall({0.0f, -0.5f}, {20.0f, 1.0f});
  GameObject* g = Make("Faller", {0.0f, 4.0f});
  // The depth of 3 has no meaning to a 2D body. It is set so that a write-back which resets z
  // would show up below.
  g->transform()->SetPosition(Vector3(0.0f, 4.0f, 3.0f));
  GetParam().addShape(g);
  auto* rb = g->AddComponent<Rigidbody2D>();
  // Four simulated seconds leave time for the fall, the settling and the body going to sleep.
  Step(200);
  const Vector3 p = g->transform()->position();
  EXPECT_NEAR(p.y, GetParam().restHeight, 0.03f);
  EXPECT_NEAR(p.x, 0.0f, 0.01f);
  EXPECT_EQ(p.z, 3.0f) << "the simulation keeps the transform's depth";
  EXPECT_NEAR(rb->rotation(), 0.0f, 0.5f);
  EXPECT_LT(rb->velocity().Magnitude(), 0.01f);
  EXPECT_TRUE(rb->IsSleeping());
}

TEST_F(Physics2DTest, TransformWritesTeleportTheBodyAtOnce) {
  Rigidbody2D* rb = Crate({0.0f, 5.0f});
  Step();
  // No step runs between these writes and the checks, so the body and the queries have to pick up
  // the new pose by themselves.
  rb->transform()->SetPosition(Vector3(4.0f, 5.0f, 0.0f));
  rb->transform()->SetRotation(Quaternion::Euler(0.0f, 0.0f, 30.0f));
  EXPECT_EQ(rb->position(), Vector2(4.0f, 5.0f));
  EXPECT_NEAR(rb->rotation(), 30.0f, 1e-3f);
  Collider2D* found[2] = {};
  EXPECT_EQ(Physics2D::OverlapCircle({4.0f, 5.0f}, 0.1f, found), 1) << "queries see the move before any step";
  EXPECT_EQ(Physics2D::OverlapCircle({0.0f, 5.0f}, 0.1f, found), 0);
  Step();
  EXPECT_NEAR(rb->position().x, 4.0f, 1e-4f);
  EXPECT_LT(rb->position().y, 5.0f) << "and the fall goes on from the new place";
}

TEST_F(Physics2DTest, BodyPoseSettersMoveTheTransformToo) {
  Rigidbody2D* rb = Crate({0.0f, 5.0f});
  rb->SetPosition({2.0f, 3.0f});
  // 450 is one whole turn plus 90 degrees. The body reports all 450, while a quaternion cannot
  // hold whole turns, so the transform reads 90.
  rb->SetRotation(450.0f);
  EXPECT_EQ(Vector2(rb->transform()->position()), Vector2(2.0f, 3.0f));
  EXPECT_NEAR(rb->rotation(), 450.0f, 1e-3f) << "the body keeps whole turns";
  EXPECT_NEAR(rb->transform()->eulerAngles().z, 90.0f, 1e-3f);
}

TEST_F(Physics2DTest, AngularVelocityIsInDegreesPerSecondCounterClockwise) {
  Physics2D::SetGravity({0.0f, 0.0f});
  Rigidbody2D* rb = Crate({0.0f, 0.0f});
  // Without drag the speed stays at 90, and fifty steps, one second, give a quarter turn.
  rb->SetAngularDrag(0.0f);
  rb->SetAngularVelocity(90.0f);
  Step(50);
  EXPECT_NEAR(rb->angularVelocity(), 90.0f, 1e-3f);
  EXPECT_NEAR(rb->rotation(), 90.0f, 0.01f);
  EXPECT_NEAR(rb->transform()->eulerAngles().z, 90.0f, 0.01f);
  EXPECT_NEAR(rb->transform()->right().y, 1.0f, 1e-4f) << "counter-clockwise: +x turns to +y";
}

TEST_F(Physics2DTest, MaxRotationSpeedLimitsDegreesPerStep) {
  Physics2D::SetGravity({0.0f, 0.0f});
  // The limit is given in degrees per step, not per second. At 50 steps a second, -1000 degrees
  // per second would be -20 per step, so it is cut to -1 per step, or -50 per second. The sign has
  // to survive the cut.
  Physics2D::SetMaxRotationSpeed(1.0f);
  Rigidbody2D* rb = Crate({0.0f, 0.0f});
  rb->SetAngularDrag(0.0f);
  rb->SetAngularVelocity(-1000.0f);
  Step();
  EXPECT_NEAR(rb->angularVelocity(), -1.0f / physics2d_test::kStep, 1e-2f);
}

TEST_F(Physics2DTest, MassIsSetDirectlyAndImpulsesFollowIt) {
  Physics2D::SetGravity({0.0f, 0.0f});
  Rigidbody2D* rb = Crate({0.0f, 0.0f}, {2.0f, 2.0f});
  rb->SetMass(2.0f);
  // An impulse changes the velocity at once by impulse over mass, 4 / 2 = 2, with no step needed.
  rb->AddForce({4.0f, 0.0f}, ForceMode2D::Impulse);
  EXPECT_NEAR(rb->velocity().x, 2.0f, 1e-5f);
  rb->SetVelocity({0.0f, 0.0f});
  rb->AddForce({4.0f, 0.0f});  // continuous: acts over the next step
  EXPECT_EQ(rb->velocity().x, 0.0f);
  Step();
  // The same 4 as a force gives an acceleration of 2, which over one step of 0.02 seconds adds
  // only 0.04.
  EXPECT_NEAR(rb->velocity().x, 4.0f / 2.0f * physics2d_test::kStep, 1e-5f);
  EXPECT_NEAR(rb->inertia(), 2.0f * (4.0f + 4.0f) / 12.0f, 1e-3f) << "a 2x2 box of mass 2";

  rb->SetMass(-1.0f);
  // Every comparison with NaN is false, so a guard that only asked whether the mass is 0 or less
  // would let this one through.
  rb->SetMass(std::nanf(""));
  EXPECT_EQ(rb->mass(), 2.0f) << "a mass that is not above 0 is refused";
}

TEST_F(Physics2DTest, CentreOfMassIsComputedUntilSet) {
  Rigidbody2D* rb = Body("Offset", {0.0f, 0.0f});
  auto* box = rb->gameObject()->AddComponent<BoxCollider2D>(Vector2(1.0f, 1.0f));
  box->SetOffset({1.0f, 0.0f});
  EXPECT_NEAR(rb->centerOfMass().x, 1.0f, 1e-5f);
  // Reads the computed centre (1, 0) and writes back (1, 0.5), which ends the automatic
  // computation.
  rb->SetCenterOfMass(rb->centerOfMass() + Vector2(0.0f, 0.5f));
  // An automatic centre would follow the box to x = 2. The check below expects x to stay at 1.
  box->SetOffset({2.0f, 0.0f});
  EXPECT_EQ(rb->centerOfMass(), Vector2(1.0f, 0.5f)) << "a set centre stays";
  EXPECT_NEAR(rb->worldCenterOfMass().y, 0.5f, 1e-5f);
}

TEST_F(Physics2DTest, KinematicBodyMovedByItsTransformPushesWithItsSpeed) {
  Physics2D::SetGravity({0.0f, 0.0f});
  Rigidbody2D* pusher = Crate({-2.0f, 0.0f});
  pusher->SetIsKinematic(true);
  Rigidbody2D* ball = Ball({0.0f, 0.0f});
  for (int i = 0; i < 20; ++i) {
    // 0.1 units per step at 50 steps a second is a speed of 5. The body is never given that
    // velocity, so the push on the ball has to come from the distance the transform moved.
    pusher->transform()->Translate(Vector3(0.1f, 0.0f, 0.0f), Space::World);
    Step();
    EXPECT_NEAR(pusher->position().x, -2.0f + 0.1f * static_cast<float>(i + 1), 1e-4f) << "the move lands exactly";
  }
  EXPECT_EQ(pusher->velocity(), Vector2()) << "its own velocity is left as it was";
  EXPECT_GT(ball->velocity().x, 4.0f) << "pushed at about the pusher's 5 units per second";
}

TEST_F(Physics2DTest, UnsimulatedBodyStaysAndRereadsItsTransformWhenResumed) {
  Rigidbody2D* rb = Crate({0.0f, 5.0f});
  rb->SetSimulated(false);
  Step(10);
  EXPECT_EQ(rb->position(), Vector2(0.0f, 5.0f));
  Collider2D* found[1] = {};
  EXPECT_EQ(Physics2D::OverlapCircle({0.0f, 5.0f}, 0.1f, found), 0) << "its colliders are out too";
  // Written while the body is out of the simulation. It must be picked up on resuming, or the body
  // would come back at (0, 5).
  rb->transform()->SetPosition(Vector3(3.0f, 1.0f, 0.0f));
  rb->SetSimulated(true);
  EXPECT_EQ(rb->position(), Vector2(3.0f, 1.0f));
  Step();
  EXPECT_LT(rb->position().y, 1.0f);
}

TEST_F(Physics2DTest, DestroyedObjectLeavesTheWorldAtOnce) {
  Wall({0.0f, -0.5f}, {20.0f, 1.0f});
  Rigidbody2D* rb = Crate({0.0f, 0.5f});
  Step(5);
  Collider2D* found[2] = {};
  ASSERT_EQ(Physics2D::OverlapCircle({0.0f, 0.5f}, 0.1f, found), 1);
  // The first query below runs before any step, so the removal cannot be left for the next one to
  // do.
  Object::Destroy(rb->gameObject());
  EXPECT_EQ(Physics2D::OverlapCircle({0.0f, 0.5f}, 0.1f, found), 0);
  // Room for two hits: if the crate were still there, the ray would report it as well as the floor
  // and the count would be 2.
  RaycastHit2D hits[2];
  EXPECT_EQ(Physics2D::Raycast({0.0f, 3.0f}, {0.0f, -1.0f}, hits, 10.0f), 1) << "only the floor is left";
  Step(2);
  EXPECT_EQ(Physics2D::OverlapCircle({0.0f, 0.5f}, 0.1f, found), 0);
}

TEST_F(Physics2DTest, LayerMatrixDecidesWhatCollides) {
  Physics2D::IgnoreLayerCollision(8, 9);
  EXPECT_FALSE(Physics2D::LayersCollide(9, 8)) << "the matrix is symmetric";
  BoxCollider2D* floor = Wall({0.0f, -0.5f}, {20.0f, 1.0f});
  // The floor is on layer 9, so the ball on layer 8 falls through it while the one on layer 10
  // lands. The second ball shows that only the chosen pair is ignored.
  floor->gameObject()->SetLayer(9);
  Rigidbody2D* ghost = Ball({0.0f, 2.0f});
  ghost->gameObject()->SetLayer(8);
  Rigidbody2D* solid = Ball({3.0f, 2.0f});
  solid->gameObject()->SetLayer(10);
  Step(50);
  EXPECT_LT(ghost->position().y, -2.0f);
  EXPECT_NEAR(solid->position().y, 0.5f, 0.03f);

  // Clears bit 9 in the mask of layer 10. Reading the mask of layer 9 then shows bit 10 cleared
  // too, because a pair is shared by both of its layers.
  Physics2D::SetLayerCollisionMask(10, ~(1 << 9));
  EXPECT_EQ(Physics2D::GetLayerCollisionMask(9) & (1 << 10), 0);
  // The ball is already resting on the floor here, so the change has to end a contact that exists,
  // not just prevent new ones.
  Step(50);
  EXPECT_LT(solid->position().y, -2.0f) << "a matrix change reaches contacts already touching";
}

TEST_F(Physics2DTest, BouncinessAboveTheVelocityThresholdOnly) {
  PhysicsMaterial2D bouncy("Bouncy", 0.4f, 1.0f);
  Wall({0.0f, -0.5f}, {20.0f, 1.0f})->SetSharedMaterial(&bouncy);
  Rigidbody2D* fast = Ball({0.0f, 3.0f});
  fast->SetSharedMaterial(&bouncy);
  // The fall from y = 3 stays far below a speed of 100, so even a bounciness of 1 gives no
  // rebound.
  Physics2D::SetVelocityThreshold(100.0f);
  Step(60);
  EXPECT_LT(fast->position().y, 0.6f) << "below the threshold nothing bounces";
  Physics2D::SetVelocityThreshold(1.0f);
  // Position and velocity are both reset so that the second drop starts from rest like the first,
  // with only the threshold changed.
  fast->SetPosition({0.0f, 3.0f});
  fast->SetVelocity({0.0f, 0.0f});
  float highest = 0.0f;
  for (int i = 0; i < 60; ++i) {
    Step();
    if (i > 20) highest = Mathf::Max(highest, fast->position().y);
  }
  EXPECT_GT(highest, 2.0f) << "it bounces back up";
}

// A body or a wall whose parent moves is moved with it before the next step, as a move of its
// own transform would.
TEST_F(Physics2DTest, MovingAParentMovesTheBodiesAndWallsBelowIt) {
  engine::Physics2D::SetGravity({0.0f, 0.0f});
  engine::GameObject* shelf = Make("Shelf", {0.0f, 0.0f});
  Rigidbody2D* cup = Crate({0.0f, 1.0f});
  cup->transform()->SetParent(shelf->transform());
  BoxCollider2D* board = Wall({5.0f, 0.0f}, {2.0f, 0.2f});
  board->transform()->SetParent(shelf->transform());
  // Lets the cup and the board settle into the world at their first places before the parent
  // moves.
  Step(3);
  shelf->transform()->SetPosition(engine::Vector3(10.0f, 0.0f, 0.0f));
  Step();
  EXPECT_NEAR(cup->position().x, 10.0f, 1e-4f);
  // The board was at x = 5 and its parent moved by 10, so a ray straight down at x = 15 must meet
  // it.
  RaycastHit2D hit = Physics2D::Raycast({15.0f, 5.0f}, {0.0f, -1.0f});
  EXPECT_EQ(hit.collider, board) << "the wall went with its parent";
  shelf->transform()->SetPosition(engine::Vector3(10.0f, 2.0f, 0.0f));
  // The cup stood 1 above the shelf, which is now at y = 2, so it should be at 3.
  Step();
  EXPECT_NEAR(cup->position().y, 3.0f, 1e-4f) << "and again on the next move";
}
