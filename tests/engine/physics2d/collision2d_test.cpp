/*
 * Drops bodies onto a static floor and checks what collision callbacks report, when they run and
 * which handlers hear them. A test builds a scene, adds CollisionLog components and calls Step;
 * the log samples its body's velocity in FixedUpdate, the step follows, and a hit is stored beside
 * that sample. Logs therefore have to be attached before the stepping that brings the hit. One
 * parameterized drop runs for several collider shapes, while the other tests each take a scene of
 * their own.
 */
#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>

#include "engine/physics2d/capsule_collider2d.h"
#include "engine/physics2d/polygon_collider2d.h"
#include "tests/engine/physics2d/physics2d_test_support.h"
#include "tests/engine/platform/test_support.h"

using namespace engine;
using physics2d_test::CollisionLog;
using physics2d_test::Physics2DTest;

namespace {

struct ShapeCase {
  const char* name;
  std::function<void(GameObject*)> add;
  // gtest finds this by argument-dependent lookup and prints the name instead of dumping the
  // struct's bytes.
  friend void PrintTo(const ShapeCase& c, std::ostream* os) { *os << c.name; }
};

class CollisionOnce : public Physics2DTest, public ::testing::WithParamInterface<ShapeCase> {};

// A callback fired per piece instead of per collider would log extra hits for the last two shapes.
// The polygon's notch at (0, 0) opens upwards, so it lands on its flat underside.
const ShapeCase kShapes[] = {
    {"box", [](GameObject* g) { g->AddComponent<BoxCollider2D>(Vector2(1.0f, 1.0f)); }},
    {"capsule of three pieces",
     [](GameObject* g) { g->AddComponent<CapsuleCollider2D>(Vector2(2.0f, 0.8f), CapsuleDirection2D::Horizontal); }},
    {"concave polygon of several pieces",
     [](GameObject* g) {
       g->AddComponent<PolygonCollider2D>(std::vector<Vector2>{{-1, -0.5f}, {1, -0.5f}, {1, 0.5f}, {0.5f, 0.5f}, {0, 0}, {-0.5f, 0.5f}, {-1, 0.5f}});
     }},
};

INSTANTIATE_TEST_SUITE_P(Shapes, CollisionOnce, ::testing::ValuesIn(kShapes), [](const auto& info) {
  std::string n = info.param.name;
  // gtest allows only letters, digits and underscores here, so "capsule of three pieces" becomes
  // capsule_of_three_pieces. The cast is needed because isalnum is undefined for negative char
  // values.
  for (char& c : n) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return n;
});

}  // namespace

TEST_P(CollisionOnce, PerContactWithTheVelocityBeforeTheSolver) {
  BoxCollider2D* floor = Wall({0.0f, -0.5f}, {20.0f, 1.0f});
  auto* floorLog = floor->gameObject()->AddComponent<CollisionLog>();
  GameObject* g = Make("Faller", {0.0f, 3.0f});
  GetParam().add(g);
  auto* rb = g->AddComponent<Rigidbody2D>();
  auto* log = g->AddComponent<CollisionLog>();
  // The box drops 2.5 units in about 0.7 s and arrives at roughly -7 units per second. The rest of
  // the 3 s would expose a second hit while it lies still.
  Step(150);

  ASSERT_EQ(log->hits.size(), 1u);
  const Collision2D& hit = log->hits[0];
  EXPECT_EQ(hit.collider, floor);
  EXPECT_EQ(hit.otherCollider, g->GetComponent<Collider2D>());
  EXPECT_EQ(hit.rigidbody, nullptr) << "the floor is scenery";
  EXPECT_EQ(hit.otherRigidbody, rb);
  EXPECT_EQ(hit.gameObject(), floor->gameObject());
  EXPECT_LT(log->velocityBeforeHit[0].y, -5.0f);
  // Equality is exact on purpose: one step of gravity adds 10 * 0.02 = 0.2, so a velocity taken
  // after integration would not match.
  EXPECT_EQ(hit.relativeVelocity, -log->velocityBeforeHit[0]) << "the floor's velocity minus the faller's";
  ASSERT_GE(hit.contactCount, 1);
  EXPECT_NEAR(hit.contacts[0].normal.y, 1.0f, 1e-5f) << "from the floor towards the faller";
  EXPECT_NEAR(hit.contacts[0].point.y, 0.0f, 0.2f);

  ASSERT_EQ(floorLog->hits.size(), 1u);
  EXPECT_EQ(floorLog->hits[0].collider, g->GetComponent<Collider2D>());
  EXPECT_EQ(floorLog->hits[0].relativeVelocity, log->velocityBeforeHit[0]);
  EXPECT_NEAR(floorLog->hits[0].contacts[0].normal.y, -1.0f, 1e-5f);
}

TEST_F(Physics2DTest, CollisionsArriveAfterTheStepWithPosesWrittenBack) {
  Wall({0.0f, -0.5f}, {20.0f, 1.0f});
  Rigidbody2D* crate = Crate({0.0f, 2.0f});
  Rigidbody2D* bystander = Ball({5.0f, 0.5f});
  auto* log = crate->gameObject()->AddComponent<CollisionLog>();
  // The expectations sit inside the callback, so this flag makes the test fail if no hit ever
  // comes.
  bool checked = false;
  log->onHit = [&](const Collision2D&) {
    EXPECT_EQ(Vector2(crate->transform()->position()), crate->position());
    // Changing the world from inside the callback is safe: it is not inside the solver.
    Object::Destroy(bystander->gameObject());
    Ball({-5.0f, 3.0f});
    // Two slots, so that a bystander still present at x 5 would show up as a second hit.
    RaycastHit2D hits[2];
    EXPECT_EQ(Physics2D::Raycast({5.0f, 3.0f}, {0.0f, -1.0f}, hits, 10.0f), 1) << "only the floor";
    checked = true;
  };
  Step(60);
  EXPECT_TRUE(checked);
}

TEST_F(Physics2DTest, TouchingAgainAfterPartingIsANewContact) {
  Wall({0.0f, -0.5f}, {20.0f, 1.0f});
  Rigidbody2D* ball = Ball({0.0f, 2.0f});
  auto* log = ball->gameObject()->AddComponent<CollisionLog>();
  Step(60);
  ASSERT_EQ(log->hits.size(), 1u);
  // Lifting the ball ends the contact. The new fall of 2.5 units takes about 36 steps, well within
  // the 60 that follow.
  ball->SetPosition({0.0f, 3.0f});
  Step(60);
  EXPECT_EQ(log->hits.size(), 2u);
}

TEST_F(Physics2DTest, HandlersOnTheBodyObjectHearCollisionsOfChildColliders) {
  Wall({0.0f, -0.5f}, {20.0f, 1.0f});
  Rigidbody2D* rb = Body("Parent", {0.0f, 3.0f});
  auto* parentLog = rb->gameObject()->AddComponent<CollisionLog>();
  GameObject* child = GameObject::Create("Child", rb->transform());
  child->AddComponent<CircleCollider2D>(0.5f);
  auto* childLog = child->AddComponent<CollisionLog>();
  Step(80);
  EXPECT_EQ(childLog->hits.size(), 1u);
  EXPECT_EQ(parentLog->hits.size(), 1u);
  EXPECT_NEAR(rb->position().y, 0.5f, 0.03f) << "the child's collider carries the parent's body";
}

TEST_F(Physics2DTest, ColliderReplacedAtOnceTakesOverTheBody) {
  Wall({0.0f, -0.5f}, {20.0f, 1.0f});
  Rigidbody2D* rb = Ball({0.0f, 2.0f});
  Step(60);
  ASSERT_NEAR(rb->position().y, 0.5f, 0.03f);
  // A handle can still be asked after the component is gone, when a raw pointer would dangle.
  const Handle<Collider2D> old(rb->GetComponent<Collider2D>());
  rb->gameObject()->DestroyComponentImmediate(old.Get());
  auto* polygon = rb->gameObject()->AddComponent<PolygonCollider2D>(std::vector<Vector2>{{-1, -1}, {1, -1}, {1, 1}, {-1, 1}});
  EXPECT_FALSE(old);
  Collider2D* found[2] = {};
  // The probe reaches from x 0.85 to 0.95: outside the old circle of radius 0.5, inside the
  // polygon's half width of 1 and clear of the floor.
  ASSERT_EQ(Physics2D::OverlapCircle({0.9f, rb->position().y}, 0.05f, found), 1) << "the new shape counts at once";
  EXPECT_EQ(found[0], polygon);
  // The polygon starts sunk 0.5 into the floor, its centre at 0.5 with a half height of 1, so the
  // solver has to push it up.
  Step(60);
  EXPECT_NEAR(rb->position().y, 1.0f, 0.03f) << "the body now rests on its larger shape";
}

TEST_F(Physics2DTest, AHandlerThatThrowsIsLoggedAndTheNextHandlerStillHearsTheHit) {
  engine::test_support::LogRecorder logs;
  Wall({0.0f, -0.5f}, {20.0f, 1.0f});
  Rigidbody2D* ball = Ball({0.0f, 2.0f});
  auto* failing = ball->gameObject()->AddComponent<CollisionLog>();
  failing->onHit = [](const Collision2D&) { throw std::runtime_error("cracked"); };
  auto* next = ball->gameObject()->AddComponent<CollisionLog>();
  Step(60);
  EXPECT_EQ(next->hits.size(), 1u);
  EXPECT_EQ(logs.errors(), (std::vector<std::string>{"CollisionLog.OnCollisionEnter2D on 'Ball': cracked"}));
}
