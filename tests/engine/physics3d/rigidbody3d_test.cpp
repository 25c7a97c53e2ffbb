/*
 * Runs small scenes through the engine's runtime and compares the outcome with hand-worked
 * physics. Each test builds objects with the fixture's helpers, steps a number of frames, then
 * reads positions, velocities or a ContactLog. Step counts leave room for the motion: with gravity
 * 10, a ball of radius 0.5 dropped from 3 falls 2.5 in about 0.71 s, or 36 frames. Some tests
 * change process-wide settings such as gravity or layer masks and leave restoring them to the
 * fixture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/physics3d/capsule_collider.h"
#include "engine/physics3d/mesh_collider.h"
#include "engine/render/mesh.h"
#include "tests/engine/physics3d/physics3d_test_support.h"

using namespace engine;
using physics3d_test::ContactLog;
using physics3d_test::kStep;
using physics3d_test::Physics3DTest;

namespace {

// Bits 0, 1 and 2 of the index choose the sign of x, y and z, so corner 5 (binary 101) is (half,
// -half, half). The triangles are wound alike, with the cross product of their edges pointing out
// of the cube; keep that when editing the indices. The caller must keep the mesh alive while a
// collider uses it.
std::unique_ptr<Mesh> CubeMesh(float half) {
  auto mesh = std::make_unique<Mesh>("Cube");
  std::vector<Vector3> v;
  for (int i = 0; i < 8; ++i) v.push_back({(i & 1) ? half : -half, (i & 2) ? half : -half, (i & 4) ? half : -half});
  mesh->SetVertices(v);
  mesh->SetTriangles({0, 2, 1, 1, 2, 3, 4, 5, 6, 5, 7, 6, 0, 1, 4, 1, 5, 4, 2, 6, 3, 3, 6, 7, 0, 4, 2, 2, 4, 6, 1, 3, 5, 3, 7, 5});
  return mesh;
}

// Both triangles are wound so that the cross product of their edges points up, towards the side
// the ball lands on.
std::unique_ptr<Mesh> QuadMesh(float half) {
  auto mesh = std::make_unique<Mesh>("Quad");
  mesh->SetVertices({{-half, 0, -half}, {half, 0, -half}, {-half, 0, half}, {half, 0, half}});
  mesh->SetTriangles({0, 2, 1, 1, 2, 3});
  return mesh;
}

// Destroys its target from the next fixed update, just before that step's simulation.
class Demolisher : public Behaviour {
  ENGINE_OBJECT(Demolisher, Behaviour)

 public:
  GameObject* target = nullptr;

 protected:
  void FixedUpdate() override {
    // Clearing the pointer in the same statement makes this happen once; later updates find null.
    if (target != nullptr) Object::Destroy(target), target = nullptr;
  }
};

struct FallCase {
  const char* name;
  // Builds the scene (owning any mesh it needs) and returns the faller.
  std::function<Rigidbody*(std::vector<std::unique_ptr<Mesh>>&)> build;
  // Height of the body's centre at rest. The floor's surface is at 0, so it equals half the body's
  // vertical extent.
  float restHeight;
  // googletest finds this function by argument lookup and prints the case's name instead of its
  // raw bytes.
  friend void PrintTo(const FallCase& c, std::ostream* os) { *os << c.name; }
};

class Falling3D : public Physics3DTest, public ::testing::WithParamInterface<FallCase> {};

// The table is filled during static initialisation, but the builders run inside the test body,
// when the fixture's runtime exists.
const FallCase kFalls[] = {
    {"box", [](auto&) { Physics3DTest::Floor(); return Physics3DTest::Crate({0, 3, 0}); }, 0.5f},
    {"sphere", [](auto&) { Physics3DTest::Floor(); return Physics3DTest::Ball({0, 3, 0}); }, 0.5f},
    {"lying capsule",
     [](auto&) {
       Physics3DTest::Floor();
       GameObject* g = Physics3DTest::Make("Capsule", {0, 3, 0});
       auto* capsule = g->AddComponent<CapsuleCollider>();
       // Direction 0 lays the capsule along x, so it comes to rest on its side, one radius above
       // the floor, rather than standing on an end.
       capsule->SetDirection(0);
       return g->AddComponent<Rigidbody>();
     },
     0.5f},
    {"convex mesh body",
     [](auto& meshes) {
       Physics3DTest::Floor();
       meshes.push_back(CubeMesh(0.5f));
       GameObject* g = Physics3DTest::Make("MeshBody", {0, 3, 0});
       g->AddComponent<MeshCollider>()->SetSharedMesh(meshes.back().get());
       return g->AddComponent<Rigidbody>();
     },
     0.5f},
    {"sphere on a mesh floor",
     [](auto& meshes) {
       meshes.push_back(QuadMesh(10.0f));
       Physics3DTest::Make("MeshFloor", {0, 0, 0})->AddComponent<MeshCollider>()->SetSharedMesh(meshes.back().get());
       return Physics3DTest::Ball({0, 3, 0});
     },
     0.5f},
};

INSTANTIATE_TEST_SUITE_P(Shapes, Falling3D, ::testing::ValuesIn(kFalls), [](const auto& info) {
  std::string n = info.param.name;
  // googletest accepts only letters, digits and underscores in these names, so "lying capsule"
  // becomes "lying_capsule". The cast matters because isalnum is undefined for negative char
  // values.
  for (char& c : n) c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
  return n;
});

}  // namespace

TEST_P(Falling3D, LandsAndRests) {
  std::vector<std::unique_ptr<Mesh>> meshes;
  Rigidbody* rb = GetParam().build(meshes);
  // Five seconds: the landing takes under one, and the rest lets the body settle and fall asleep.
  Step(250);
  EXPECT_NEAR(rb->position().y, GetParam().restHeight, 0.03f);
  EXPECT_NEAR(rb->position().x, 0.0f, 0.3f) << "a first touch on one end may tip it a little";
  EXPECT_LT(rb->velocity().Magnitude(), 0.05f);
  EXPECT_TRUE(rb->IsSleeping());
  // The meshes are locals and end before the fixture's runtime does, so the objects using them
  // have to be destroyed here and not left to the fixture.
  for (auto* o : runtime.activeScene().GetRootGameObjects()) Object::Destroy(o);
  Step();  // the bodies go before the meshes they were made from
}

TEST_F(Physics3DTest, TransformWritesTeleportAndTheStepWritesBack) {
  Rigidbody* rb = Ball({0, 5, 0});
  Step();
  // The write happens between two steps. Gravity acts along y alone, so x and z must come back
  // unchanged while y has already dropped below 5.
  rb->transform()->SetPosition({3, 5, 1});
  Step();
  EXPECT_NEAR(rb->position().x, 3.0f, 1e-4f);
  EXPECT_NEAR(rb->position().z, 1.0f, 1e-4f);
  EXPECT_LT(rb->position().y, 5.0f);
  EXPECT_LT(rb->velocity().y, 0.0f) << "the fall goes on: a teleport keeps the velocity";
}

TEST_F(Physics3DTest, DragFollowsTheEngineFormula) {
  Physics::SetGravity({0, 0, 0});
  Rigidbody* rb = Ball({0, 0, 0});
  rb->SetDrag(5.0f);
  rb->SetVelocity({10, 0, 0});
  Step();
  // Drag divides the speed: 10 / (1 + 0.02 * 5) is about 9.091. Multiplying by (1 - 0.1) instead
  // would give 9, far outside the tolerance.
  EXPECT_NEAR(rb->velocity().x, 10.0f / (1.0f + kStep * 5.0f), 1e-4f);
}

TEST_F(Physics3DTest, AngularVelocityIsInRadiansPerSecond) {
  Physics::SetGravity({0, 0, 0});
  Rigidbody* rb = Ball({0, 0, 0});
  // With drag left on, the spin would decay and the angles below would fall short.
  rb->SetAngularDrag(0.0f);
  rb->SetAngularVelocity({0, Mathf::PI / 2.0f, 0});
  // One second at a quarter turn per second gives 90 degrees.
  Step(50);
  EXPECT_NEAR(rb->angularVelocity().y, Mathf::PI / 2.0f, 1e-4f);
  EXPECT_NEAR(Quaternion::Angle(rb->rotation(), Quaternion::Euler(0, 90, 0)), 0.0f, 0.5f);
  // A velocity change adds in the same unit.
  rb->AddTorque({0, Mathf::PI / 2.0f, 0}, ForceMode::VelocityChange);
  // The added change doubles the rate to PI, so half a second turns another 90 degrees, to 180 in
  // total.
  Step(25);
  EXPECT_NEAR(rb->angularVelocity().y, Mathf::PI, 1e-4f);
  EXPECT_NEAR(Quaternion::Angle(rb->rotation(), Quaternion::Euler(0, 180, 0)), 0.0f, 0.5f);
}

TEST_F(Physics3DTest, CollisionEnterOncePerContactWithTheVelocityBeforeTheStep) {
  BoxCollider* floor = Floor();
  auto* floorLog = floor->gameObject()->AddComponent<ContactLog>();
  Rigidbody* ball = Ball({0, 3, 0});
  auto* log = ball->gameObject()->AddComponent<ContactLog>();
  Step(100);
  ASSERT_EQ(log->enters.size(), 1u);
  const Collision& c = log->enters[0];
  EXPECT_EQ(c.collider, floor);
  EXPECT_EQ(c.thisCollider, ball->GetComponent<Collider>());
  EXPECT_EQ(c.rigidbody, nullptr) << "the floor is scenery";
  // Falling 2.5 under gravity 10 ends at about 7 units per second, so -5 leaves a margin. A value
  // near zero would mean the log had seen the velocity after the impact.
  EXPECT_LT(log->velocityBeforeEnter[0].y, -5.0f);
  // Relative velocity is the other side's minus one's own. The floor does not move, which leaves
  // the ball's velocity negated.
  EXPECT_EQ(c.relativeVelocity, -log->velocityBeforeEnter[0]);
  ASSERT_GE(c.contactCount, 1);
  EXPECT_NEAR(c.contacts[0].normal.y, 1.0f, 1e-3f) << "from the floor towards the ball";
  EXPECT_NEAR(c.contacts[0].point.y, 0.0f, 0.05f);
  EXPECT_GT(log->stays, 10);
  ASSERT_EQ(floorLog->enters.size(), 1u);
  EXPECT_EQ(floorLog->enters[0].collider, ball->GetComponent<Collider>());
  EXPECT_EQ(floorLog->enters[0].rigidbody, ball);
  // Each side receives the normal pointing towards itself, so the floor sees the ball's normal
  // reversed.
  EXPECT_NEAR(floorLog->enters[0].contacts[0].normal.y, -1.0f, 1e-3f);

  // Lifting the ball off ends the contact, and the exit must arrive within two steps, long before
  // it can land again.
  ball->SetPosition({0, 3, 0});
  Step(2);
  EXPECT_EQ(log->exits.size(), 1u);
  Step(60);
  EXPECT_EQ(log->enters.size(), 2u) << "touching again is a new contact";
}

TEST_F(Physics3DTest, TriggerIsEnteredAndLeft) {
  BoxCollider* area = Make("Area", {0, 0, 0})->AddComponent<BoxCollider>();
  area->SetSize({4, 1, 4});
  area->SetIsTrigger(true);
  auto* areaLog = area->gameObject()->AddComponent<ContactLog>();
  Rigidbody* ball = Ball({0, 3, 0}, 0.25f);
  auto* log = ball->gameObject()->AddComponent<ContactLog>();
  Step(100);
  // The area spans -0.5 to 0.5 in y, and two seconds of free fall carry the ball some 20 units
  // down, well past it.
  EXPECT_LT(ball->position().y, -3.0f) << "a trigger stops nothing";
  ASSERT_EQ(log->triggerEnters.size(), 1u);
  EXPECT_EQ(log->triggerEnters[0], area);
  EXPECT_GE(log->triggerStays, 1);
  ASSERT_EQ(log->triggerExits.size(), 1u);
  ASSERT_EQ(areaLog->triggerEnters.size(), 1u);
  EXPECT_EQ(areaLog->triggerEnters[0], ball->GetComponent<Collider>());
  EXPECT_EQ(areaLog->triggerExits.size(), 1u);
  EXPECT_TRUE(log->enters.empty());
}

TEST_F(Physics3DTest, IgnoredPairsPassThroughEachOther) {
  BoxCollider* floor = Floor();
  Rigidbody* ghost = Ball({0, 2, 0});
  // The control: it must land on the same floor, which shows that the exemption covers one pair
  // and not the floor as a whole.
  Rigidbody* solid = Ball({3, 2, 0});
  PhysicsWorld3D::IgnoreCollision(ghost->GetComponent<Collider>(), floor);
  // Asked with the arguments swapped, because a pair has no order.
  EXPECT_TRUE(PhysicsWorld3D::GetIgnoreCollision(floor, ghost->GetComponent<Collider>()));
  Step(60);
  EXPECT_LT(ghost->position().y, -1.0f);
  EXPECT_NEAR(solid->position().y, 0.5f, 0.03f);

  PhysicsWorld3D::IgnoreCollision(ghost->GetComponent<Collider>(), floor, false);
  ghost->SetPosition({0, 2, 0});
  // Setting the position keeps the velocity, and 1.2 s of falling has built up about 12 units per
  // second, so it is cleared for a fresh drop.
  ghost->SetVelocity({0, 0, 0});
  Step(60);
  EXPECT_NEAR(ghost->position().y, 0.5f, 0.03f) << "undone, the pair collides again";
}

TEST_F(Physics3DTest, LayerMatrixDecidesWhatCollides) {
  BoxCollider* floor = Floor();
  floor->gameObject()->SetLayer(9);
  Rigidbody* ghost = Ball({0, 2, 0});
  ghost->gameObject()->SetLayer(8);
  PhysicsWorld3D::IgnoreLayerCollision(8, 9);
  // Set as (8, 9) and asked as (9, 8): the matrix is symmetric.
  EXPECT_TRUE(PhysicsWorld3D::GetIgnoreLayerCollision(9, 8));
  Step(60);
  EXPECT_LT(ghost->position().y, -1.0f);
}

TEST_F(Physics3DTest, KinematicBodyMovedByItsTransformPushes) {
  Physics::SetGravity({0, 0, 0});
  Rigidbody* pusher = Crate({-2, 0, 0});
  pusher->SetIsKinematic(true);
  Rigidbody* ball = Ball({0, 0, 0});
  // 0.1 per 0.02 s step is 5 units per second, and 25 steps carry the crate from -2 to 0.5. The
  // gap to the ball is 1 unit, from the crate's face at -1.5 to the ball's side at -0.5, so it
  // closes after about ten steps and the rest is pushing.
  for (int i = 0; i < 25; ++i) {
    pusher->transform()->Translate(Vector3(0.1f, 0, 0), Space::World);
    Step();
  }
  EXPECT_NEAR(pusher->position().x, 0.5f, 1e-4f) << "the kinematic body goes exactly where it is put";
  EXPECT_GT(ball->velocity().x, 3.0f) << "pushed with about the pusher's 5 m/s";
}

TEST_F(Physics3DTest, DestroyedObjectLeavesTheSimulationAtOnce) {
  BoxCollider* floor = Floor();
  Rigidbody* ball = Ball({0, 0.5f, 0});
  Step(30);
  ASSERT_NEAR(ball->velocity().y, 0.0f, 0.05f);
  GameObject::Create("Demolisher")->AddComponent<Demolisher>()->target = floor->gameObject();
  // A resting ball may be asleep, and a sleeping body would not pick up gravity in the single step
  // measured below.
  ball->WakeUp();
  Step();
  // One step of free fall is 10 * 0.02 = 0.2; any support from the floor would keep the speed near
  // zero.
  EXPECT_NEAR(ball->velocity().y, -10.0f * kStep, 1e-3f) << "the floor was gone for the very step it was destroyed in";
}

TEST_F(Physics3DTest, CollidersLearnTheirBody) {
  Rigidbody* rb = Crate({0, 0, 0});
  GameObject* child = GameObject::Create("Child", rb->transform());
  auto* sphere = child->AddComponent<SphereCollider>();
  EXPECT_EQ(rb->GetComponent<Collider>()->attachedRigidbody(), rb);
  // The collider on the child object is checked after a step, while the body's own collider has to
  // know it before one.
  Step();
  EXPECT_EQ(sphere->attachedRigidbody(), rb);
  rb->SetEnabled(false);
  // Disabling the body detaches the child's collider without waiting for a step.
  EXPECT_EQ(sphere->attachedRigidbody(), nullptr);
}

TEST_F(Physics3DTest, TriggerAndKinematicSwitchesTakeEffectAtTheNextStep) {
  Floor();
  Rigidbody* ball = Ball({0, 2, 0});
  auto* collider = ball->GetComponent<SphereCollider>();
  Step(60);
  ASSERT_NEAR(ball->position().y, 0.5f, 0.03f);
  collider->SetIsTrigger(true);
  // 0.4 s of falling covers 0.8, so the ball goes from 0.5 to about -0.3, enough to tell it from
  // one still lying on the floor.
  Step(20);
  EXPECT_LT(ball->position().y, 0.0f) << "as a trigger it falls through everything";
  collider->SetIsTrigger(false);
  ball->SetPosition({0, 2, 0});
  ball->SetVelocity({0, 0, 0});
  Step(60);
  EXPECT_NEAR(ball->position().y, 0.5f, 0.03f) << "solid again, it lands again";
  ball->SetPosition({0, 3, 0});
  ball->SetIsKinematic(true);
  Step(20);
  // Compared exactly, since neither gravity nor leftover velocity may move it at all.
  EXPECT_EQ(ball->position(), Vector3(0, 3, 0)) << "kinematic: it stays where it is put";
  ball->SetIsKinematic(false);
  // Dynamic again, it drops from 3 and needs about 36 of these 60 steps to land.
  Step(60);
  EXPECT_NEAR(ball->position().y, 0.5f, 0.03f);
}
