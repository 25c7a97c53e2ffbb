/*
 * Checks the answers of 3D colliders to rays, closest points, sweeps and overlaps, first on single
 * shapes and then through the scene-wide Physics calls. Tables of rays go through RunCases, which
 * asks one collider directly, while the later tests put several colliders in the world and check
 * which are chosen by distance, layer and trigger setting. Two rules recur: a ray that starts
 * inside a solid does not hit it, and a query sees changes to colliders with no step in between.
 * The last test compares a cube mesh with a box of the same pose, so each serves as a check on the
 * other.
 */
#include <gtest/gtest.h>

#include <array>
#include <functional>

#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/physics3d/box_collider.h"
#include "engine/physics3d/capsule_collider.h"
#include "engine/physics3d/mesh_collider.h"
#include "engine/physics3d/physics.h"
#include "engine/physics3d/sphere_collider.h"
#include "tests/support/math_expect.h"

using namespace engine;

namespace {

// A closed unit cube, clockwise seen from outside.
Mesh* Cube() {
  static Mesh mesh("cube");
  // Built once and shared by the tests. A test that edits vertices has to work on its own copy.
  if (mesh.vertexCount() == 0) {
    std::vector<Vector3> v;
    // Bits 0, 1 and 2 of i choose the sign of x, y and z, so corner 5 is (0.5, -0.5, 0.5). The
    // triangle lists below depend on this numbering.
    for (int i = 0; i < 8; ++i) v.push_back({(i & 1) ? 0.5f : -0.5f, (i & 2) ? 0.5f : -0.5f, (i & 4) ? 0.5f : -0.5f});
    mesh.SetVertices(v);
    mesh.SetTriangles({0, 2, 3, 0, 3, 1,   // -z
                       4, 5, 7, 4, 7, 6,   // +z
                       0, 4, 6, 0, 6, 2,   // -x
                       1, 3, 7, 1, 7, 5,   // +x
                       0, 1, 5, 0, 5, 4,   // -y
                       2, 6, 7, 2, 7, 3}); // +y
  }
  return &mesh;
}

// Gives each test its own runtime, and helpers that place one shape per object.
class ColliderQueryTest : public ::testing::Test {
 protected:
  template <class T>
  T* Make(const Vector3& at, int layer = 0) {
    // Position and layer are set before the collider is added, so it starts out in its final
    // place.
    GameObject* g = GameObject::Create("Shape");
    g->transform()->SetPosition(at);
    g->SetLayer(layer);
    return g->AddComponent<T>();
  }
  static void ExpectNear(const Vector3& a, const Vector3& b, float eps = 1e-4f) {
    testing_support::ExpectNear(a, b, eps);
  }
  Runtime runtime{RuntimeOptions{0.02f}};
};

// One ray and its expected answer. When hits is false, distance and normal are not compared.
struct RayCase {
  const char* what;
  Vector3 origin;
  Vector3 direction;
  float maxDistance;
  bool hits;
  float distance;
  Vector3 normal;
};

// Every shape is a unit-sized solid at the origin: box of size 1, sphere of radius 0.5, capsule of
// radius 0.5 and height 2 along y (cut down to a sphere on x and z), a closed unit cube mesh.
void RunCases(Collider* c, const std::vector<RayCase>& cases) {
  for (const RayCase& rc : cases) {
    RaycastHit hit;
    const bool got = c->Raycast(Ray(rc.origin, rc.direction), hit, rc.maxDistance);
    EXPECT_EQ(got, rc.hits) << rc.what;
    // A wrong hit or miss is already reported above, and on a miss there is no hit data worth
    // comparing.
    if (!got || !rc.hits) continue;
    EXPECT_NEAR(hit.distance, rc.distance, 1e-4f) << rc.what;
    EXPECT_NEAR(hit.normal.x, rc.normal.x, 1e-4f) << rc.what;
    EXPECT_NEAR(hit.normal.y, rc.normal.y, 1e-4f) << rc.what;
    EXPECT_NEAR(hit.normal.z, rc.normal.z, 1e-4f) << rc.what;
    EXPECT_EQ(hit.collider, c) << rc.what;
  }
}

TEST_F(ColliderQueryTest, BoxRays) {
  // A ray from z = -5 reaches the near face at -0.5 after 4.5 units, so a reach of 4.4 falls just
  // short. Touching an edge counts as a hit, while a start on the face counts as inside and
  // misses.
  RunCases(Make<BoxCollider>({0, 0, 0}),
           {{"outside, straight on", {0, 0, -5}, {0, 0, 1}, 100, true, 4.5f, {0, 0, -1}},
            {"from above", {0.2f, 3, 0.1f}, {0, -1, 0}, 100, true, 2.5f, {0, 1, 0}},
            {"inside", {0, 0, 0}, {0, 0, 1}, 100, false, 0, {}},
            {"on the face", {0, 0, -0.5f}, {0, 0, 1}, 100, false, 0, {}},
            {"grazing an edge", {0.5f, 0.5f, -5}, {0, 0, 1}, 100, true, 4.5f, {0, 0, -1}},
            {"just past the edge", {0.5001f, 0, -5}, {0, 0, 1}, 100, false, 0, {}},
            {"pointing away", {0, 0, -5}, {0, 0, -1}, 100, false, 0, {}},
            {"short of reach", {0, 0, -5}, {0, 0, 1}, 4.4f, false, 0, {}}});
}

TEST_F(ColliderQueryTest, RotatedScaledBoxRays) {
  auto* box = Make<BoxCollider>({10, 0, 0});
  box->transform()->SetRotation(Quaternion::Euler(0, 45, 0));
  // Size 1 scaled by 2 gives half-sides of 1 on x and z. Turned by 45 degrees, a corner points at
  // the ray, sqrt(2) from the centre. The raised centre puts the box between y = 0.5 and 1.5, so
  // the ray at 0.45 passes below.
  box->transform()->SetLocalScale({2, 1, 2});
  box->SetCenter({0, 1, 0});
  RaycastHit hit;
  ASSERT_TRUE(box->Raycast(Ray({10, 1, -10}, {0, 0, 1}), hit, 100));
  EXPECT_NEAR(hit.distance, 10.0f - std::sqrt(2.0f), 1e-4f);  // the rotated square's corner
  EXPECT_FALSE(box->Raycast(Ray({10, 0.45f, -10}, {0, 0, 1}), hit, 100));  // under the raised centre
}

TEST_F(ColliderQueryTest, SphereRays) {
  // The grazing ray touches at the equator, level with the centre, so its distance is the full 5
  // and its normal points sideways.
  RunCases(Make<SphereCollider>({0, 0, 0}),
           {{"outside", {0, 0, -5}, {0, 0, 1}, 100, true, 4.5f, {0, 0, -1}},
            {"inside", {0.1f, 0, 0}, {1, 0, 0}, 100, false, 0, {}},
            {"grazing", {0.5f, 0, -5}, {0, 0, 1}, 100, true, 5.0f, {1, 0, 0}},
            {"just missing", {0.501f, 0, -5}, {0, 0, 1}, 100, false, 0, {}},
            {"behind", {0, 0, 5}, {0, 0, 1}, 100, false, 0, {}}});
}

TEST_F(ColliderQueryTest, CapsuleRays) {
  auto* capsule = Make<CapsuleCollider>({0, 0, 0});
  // The cap centres are at y = 0.5 and -0.5. The shoulder ray at y = 0.8 is 0.3 above the upper
  // one, so it meets the cap at x = -sqrt(0.25 - 0.09) = -0.4. Dividing the offset (-0.4, 0.3) by
  // the radius gives the normal (-0.8, 0.6).
  RunCases(capsule, {{"body from the side", {-5, 0, 0}, {1, 0, 0}, 100, true, 4.5f, {-1, 0, 0}},
                     {"top cap", {0, 5, 0}, {0, -1, 0}, 100, true, 4.0f, {0, 1, 0}},
                     {"cap shoulder", {-5, 0.5f + 0.3f, 0}, {1, 0, 0}, 100, true, 5.0f - 0.4f, {-0.8f, 0.6f, 0}},
                     {"inside the body", {0, 0.7f, 0}, {1, 0, 0}, 100, false, 0, {}},
                     {"inside a cap", {0, 0.9f, 0}, {0, 1, 0}, 100, false, 0, {}},
                     {"grazing the body", {-5, 0, 0.5f}, {1, 0, 0}, 100, true, 5.0f, {0, 0, 1}},
                     {"over the top", {-5, 1.01f, 0}, {1, 0, 0}, 100, false, 0, {}},
                     {"along the axis from below", {0, -5, 0}, {0, 1, 0}, 100, true, 4.0f, {0, -1, 0}}});
  // Now the long axis is z, so the ray along z meets a cap 1 unit from the centre, after 4 units.
  // Lying along y, the capsule would have been hit after 4.5.
  capsule->SetDirection(2);
  RaycastHit hit;
  ASSERT_TRUE(capsule->Raycast(Ray({0, 0, -5}, {0, 0, 1}), hit, 100));
  EXPECT_NEAR(hit.distance, 4.0f, 1e-4f);
}

TEST_F(ColliderQueryTest, MeshRaysHitFrontFacesOnly) {
  auto* mesh = Make<MeshCollider>({0, 0, 0});
  mesh->SetSharedMesh(Cube());
  RunCases(mesh, {{"outside", {0.1f, 0.1f, -5}, {0, 0, 1}, 100, true, 4.5f, {0, 0, -1}},
                  {"inside a closed mesh", {0, 0, 0}, {0, 0, 1}, 100, false, 0, {}},
                  {"from above", {0.1f, 5, 0.2f}, {0, -1, 0}, 100, true, 4.5f, {0, 1, 0}},
                  {"missing", {2, 0, -5}, {0, 0, 1}, 100, false, 0, {}}});
  ExpectNear(mesh->ClosestPoint({3, 0.2f, 0.1f}), {0.5f, 0.2f, 0.1f});
  ExpectNear(mesh->ClosestPoint({0.1f, 0.1f, 0.1f}), {0.1f, 0.1f, 0.1f});  // inside: the point itself
  // A negative scale on one axis reverses the winding of each triangle. Without allowing for that,
  // the front-face test would let this ray in through the near side.
  mesh->transform()->SetLocalScale({-1, 1, 1});  // mirrored: still solid from outside
  RaycastHit hit;
  EXPECT_TRUE(mesh->Raycast(Ray({0.1f, 0.1f, -5}, {0, 0, 1}), hit, 100));
}

TEST_F(ColliderQueryTest, ClosestPointsAndBounds) {
  auto* box = Make<BoxCollider>({0, 0, 0});
  auto* sphere = Make<SphereCollider>({5, 0, 0});
  auto* capsule = Make<CapsuleCollider>({-5, 0, 0});
  ExpectNear(box->ClosestPoint({3, 0.2f, 9}), {0.5f, 0.2f, 0.5f});
  ExpectNear(box->ClosestPoint({0.1f, 0, 0}), {0.1f, 0, 0});
  ExpectNear(sphere->ClosestPoint({5, 3, 0}), {5, 0.5f, 0});
  ExpectNear(capsule->ClosestPoint({-5, 9, 0}), {-5, 1, 0});
  ExpectNear(capsule->ClosestPoint({-7, 0.2f, 0}), {-5.5f, 0.2f, 0});
  // A sphere stays a sphere under uneven scale: the radius becomes 0.5 times 3, so the bounds are
  // 3 on each axis.
  sphere->transform()->SetLocalScale({1, 3, 2});
  EXPECT_EQ(sphere->bounds().size(), Vector3(3, 3, 3));  // the largest scale component
  EXPECT_EQ(capsule->bounds().size(), Vector3(1, 2, 1));
  // A disabled collider has empty bounds and returns the asked point unchanged as the closest one.
  box->SetEnabled(false);
  EXPECT_EQ(box->bounds().size(), Vector3::Zero());
  ExpectNear(box->ClosestPoint({3, 0, 0}), {3, 0, 0});
}

TEST_F(ColliderQueryTest, SceneRaycastTakesTheNearestSelectedCollider) {
  auto* nearBox = Make<BoxCollider>({0, 0, 2}, 3);
  auto* farBox = Make<BoxCollider>({0, 0, 6}, 0);
  auto* trigger = Make<SphereCollider>({0, 0, 4});
  trigger->SetIsTrigger(true);
  // From z = -5 the near box is 6.5 away, the trigger 8.5 and the far box 10.5. Each query below
  // shuts out the nearest remaining one, by layer mask or trigger setting, to bring out the next.
  const Ray ray({0, 0, -5}, {0, 0, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(ray, hit));
  EXPECT_EQ(hit.collider, nearBox);
  ASSERT_TRUE(Physics::Raycast(ray, hit, 100, ~(1 << 3)));
  EXPECT_EQ(hit.collider, trigger);
  ASSERT_TRUE(Physics::Raycast(ray, hit, 100, ~(1 << 3), QueryTriggerInteraction::Ignore));
  EXPECT_EQ(hit.collider, farBox);
  EXPECT_FALSE(Physics::Raycast(ray, hit, 6.0f, 1 << 0, QueryTriggerInteraction::Ignore));  // farBox face at 10.5

  auto all = Physics::RaycastAll(ray, 100);
  ASSERT_EQ(all.size(), 3u);
  EXPECT_EQ(all[0].collider, nearBox);
  EXPECT_EQ(all[2].collider, farBox);

  // Each collider is taken out in a different way: disabled, on an inactive object, and on a
  // destroyed one.
  nearBox->SetEnabled(false);
  trigger->gameObject()->SetActive(false);
  Object::Destroy(farBox->gameObject());  // pending destruction counts as gone
  EXPECT_FALSE(Physics::Raycast(ray, hit));
}

TEST_F(ColliderQueryTest, SphereCastsFindFirstAndAllHits) {
  auto* a = Make<SphereCollider>({0.7f, 0, 3});     // off the ray, within the swept radius
  auto* b = Make<BoxCollider>({0, 0, 8});
  Make<SphereCollider>({3, 0, 5});                   // too far to the side
  auto* around = Make<SphereCollider>({0, 0, -5});  // overlapping the start: left out
  const Ray ray({0, 0, -5}, {0, 0, 1});
  RaycastHit hit;
  // The swept radius 0.3 plus the sphere's 0.5 reaches 0.8 to the side, which covers the offset of
  // 0.7. A plain ray would miss this sphere.
  ASSERT_TRUE(Physics::SphereCast(ray, 0.3f, hit, 100));
  EXPECT_EQ(hit.collider, a);
  // The hit point lies on the surface of the sphere that was struck, 0.5 from its centre, not at
  // the centre of the moving sphere.
  EXPECT_NEAR((hit.point - a->WorldCenter()).Magnitude(), 0.5f, 1e-3f);
  const auto hits = Physics::SphereCastAll(ray, 0.3f, 100);
  ASSERT_EQ(hits.size(), 2u);
  EXPECT_EQ(hits[1].collider, b);
  // The box's face is at z = 7.5. The moving centre stops 0.3 before it, at 7.2, which is 12.2
  // from the start.
  EXPECT_NEAR(hits[1].distance, 8.0f - 0.5f - 0.3f + 5.0f, 1e-3f);
  EXPECT_NE(hits[0].collider, around);
}

TEST_F(ColliderQueryTest, OverlapSphereFillsTheCallersBuffer) {
  auto* near = Make<SphereCollider>({0.5f, 0, 0}, 9);
  auto* mid = Make<BoxCollider>({1.2f, 0, 0}, 9);
  Make<BoxCollider>({1.6f, 0, 0}, 9);
  Make<BoxCollider>({0, 0, 0}, 4);     // other layer
  Make<SphereCollider>({5, 0, 0}, 9);  // out of reach
  std::array<Collider*, 2> buffer{};
  // Three colliders on layer 9 are within 1.2, the last with its face at x = 1.1. The buffer holds
  // two, so the result is the number written, not the number found.
  EXPECT_EQ(Physics::OverlapSphereNonAlloc({0, 0, 0}, 1.2f, buffer, 1 << 9), 2);
  EXPECT_EQ(buffer[0], near);
  EXPECT_EQ(buffer[1], mid);
  EXPECT_EQ(Physics::OverlapSphere({0, 0, 0}, 1.2f, 1 << 9).size(), 3u);
}

TEST_F(ColliderQueryTest, SceneQueriesSeeEveryChangeAtOnce) {
  auto* box = Make<BoxCollider>({0, 0, 5});
  const Ray ray({0, 0, -5}, {0, 0, 1});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(ray, hit));
  EXPECT_NEAR(hit.distance, 9.5f, 1e-4f);
  // The near face goes from 4.5 to 1.5, so the distance drops by 3. With a depth of 3 it then
  // moves to 0.5 and the distance becomes 5.5.
  box->transform()->SetPosition({0, 0, 2});  // moved
  ASSERT_TRUE(Physics::Raycast(ray, hit));
  EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);
  box->SetSize({1, 1, 3});  // resized
  ASSERT_TRUE(Physics::Raycast(ray, hit));
  EXPECT_NEAR(hit.distance, 5.5f, 1e-4f);
  GameObject* parent = GameObject::Create("Parent");
  box->transform()->SetParent(parent->transform());
  // Only the parent is written here, yet the box has to leave the ray's path along with it.
  parent->transform()->SetPosition({0, 10, 0});  // carried by its parent
  EXPECT_FALSE(Physics::Raycast(ray, hit));
  parent->transform()->SetPosition({0, 0, 0});
  box->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast(ray, hit));
  box->SetEnabled(true);
  EXPECT_TRUE(Physics::Raycast(ray, hit));

  // A mesh edited in place.
  auto* mesh = Make<MeshCollider>({0, 0, 0});
  Mesh cube("own cube");
  // Copies the cube's data, because scaling the shared mesh would upset the other tests that use
  // it.
  cube.SetVertices(Cube()->vertices());
  cube.SetTriangles(Cube()->GetTriangles(0), 0);
  Mesh* own = &cube;
  mesh->SetSharedMesh(own);
  // The box is still in the world, but it spans z from 0.5 to 3.5, so this ray at z = 0.2 can meet
  // only the mesh.
  const Ray up({0.1f, -5, 0.2f}, {0, 1, 0});
  ASSERT_TRUE(Physics::Raycast(up, hit));
  EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
  std::vector<Vector3> v = own->vertices();
  // The bottom face moves from y = -0.5 to -2, which shortens the ray from 4.5 to 3.
  for (Vector3& p : v) p = p * 4.0f;
  own->SetVertices(v);
  own->RecalculateBounds();
  ASSERT_TRUE(Physics::Raycast(up, hit));
  EXPECT_EQ(hit.collider, mesh);
  EXPECT_NEAR(hit.distance, 3.0f, 1e-4f);
}

// The triangle tree answers as the box of the same place does, from every side and inside.
TEST_F(ColliderQueryTest, MeshQueriesMatchTheBoxTheyOutline) {
  auto* mesh = Make<MeshCollider>({3, 1, -2});
  mesh->SetSharedMesh(Cube());
  auto* box = Make<BoxCollider>({3, 1, -2});
  for (Collider* c : {static_cast<Collider*>(mesh), static_cast<Collider*>(box)}) {
    // Mesh and box get the same uneven scale and rotation, so differences can only come from how
    // each shape answers.
    c->transform()->SetRotation(Quaternion::Euler(20, 35, -10));
    c->transform()->SetLocalScale({2, 0.5f, 1.5f});
  }
  // A fixed seed keeps the rays the same from run to run, so a reported index can be looked at
  // again.
  unsigned seed = 7;
  auto next = [&] {
    seed = seed * 1664525u + 1013904223u;
    // Dropping 8 bits leaves 24, which a float holds exactly. Dividing by 2^24 gives 0 up to just
    // under 1, and the rest maps that to -1 up to just under 1.
    return static_cast<float>(seed >> 8) / static_cast<float>(1u << 24) * 2.0f - 1.0f;
  };
  int hits = 0;
  for (int i = 0; i < 200; ++i) {
    // Starts lie within 3 units of the centre on each axis and targets within 1, so the rays pass
    // near the shape. Some may start inside, where both colliders must report a miss.
    const Vector3 from = Vector3(3, 1, -2) + Vector3(next(), next(), next()) * 3.0f;
    const Ray ray(from, Vector3(3, 1, -2) + Vector3(next(), next(), next()) - from);
    RaycastHit a, b;
    const bool ha = mesh->Raycast(ray, a, 100), hb = box->Raycast(ray, b, 100);
    ASSERT_EQ(ha, hb) << i;
    if (ha) {
      ++hits;
      EXPECT_NEAR(a.distance, b.distance, 1e-3f) << i;
      ExpectNear(a.normal, b.normal, 1e-3f);
    }
    ExpectNear(mesh->ClosestPoint(from), box->ClosestPoint(from), 1e-3f);
    EXPECT_EQ(mesh->OverlapsSphere(from, 0.5f), box->OverlapsSphere(from, 0.5f)) << i;
  }
  // If nearly all rays missed, the comparisons above would agree without testing much.
  EXPECT_GT(hits, 50);
}

}  // namespace
