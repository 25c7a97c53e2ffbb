/*
 * Checks how box, sphere and capsule colliders choose their first shape. A collider added by code
 * to an active object with a mesh takes its centre and size from the bounds of that mesh. Values
 * set by code before the object wakes, and values carried over by a copy, win over the fit, and
 * without a mesh the defaults stay. The fixture's WithMesh supplies the objects, all of them
 * sharing one lopsided mesh so that mixed-up axes give wrong numbers.
 */
#include <gtest/gtest.h>

#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/physics3d/box_collider.h"
#include "engine/physics3d/capsule_collider.h"
#include "engine/physics3d/physics.h"
#include "engine/physics3d/register_physics3d_types.h"
#include "engine/physics3d/sphere_collider.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/register_render_types.h"
#include "engine/scene/instantiate.h"
#include "tests/support/math_expect.h"

using namespace engine;

namespace {

// A mesh whose bounds are centred at (0, 0.5, 0.25), 2 wide, 4 high and 1 deep.
Mesh* Slab() {
  static Mesh mesh("slab");
  // Filled on the first call and then shared by every test here, so a test must not change it.
  if (mesh.vertexCount() == 0) {
    std::vector<Vector3> v;
    // The three low bits of i pick the low or high side on x, y and z. For example, i = 6 has bits
    // 1 and 2 set and gives (-1, 2.5, 0.75).
    for (int i = 0; i < 8; ++i) v.push_back({(i & 1) ? 1.0f : -1.0f, (i & 2) ? 2.5f : -1.5f, (i & 4) ? 0.75f : -0.25f});
    mesh.SetVertices(v);
    mesh.SetTriangles({0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5, 0, 1, 5, 0, 5, 4, 2, 6, 7, 2, 7, 3}, 0);
  }
  return &mesh;
}

// Holds the runtime that the tests work in. As a member it is constructed before the constructor
// body runs, so the types are registered while it already exists.
class ColliderFitTest : public ::testing::Test {
 protected:
  ColliderFitTest() {
    RegisterRenderTypes();  // copies need the types
    RegisterPhysics3DTypes();
  }
  static GameObject* WithMesh(bool active = true) {
    GameObject* g = GameObject::Create("Tooth");
    g->SetActive(active);
    // The mesh is in place before a caller adds its collider, since the fit reads it from the same
    // object.
    g->AddComponent<MeshFilter>()->SetSharedMesh(Slab());
    return g;
  }
  Runtime runtime{RuntimeOptions{0.02f}};
};

TEST_F(ColliderFitTest, ShapesAddedByCodeTakeTheMeshBounds) {
  const Vector3 centre(0, 0.5f, 0.25f);
  auto* box = WithMesh()->AddComponent<BoxCollider>();
  testing_support::ExpectNear(box->center(), centre, 1e-6f);
  testing_support::ExpectNear(box->size(), {2, 4, 1}, 1e-6f);

  auto* sphere = WithMesh()->AddComponent<SphereCollider>();
  testing_support::ExpectNear(sphere->center(), centre, 1e-6f);
  EXPECT_FLOAT_EQ(sphere->radius(), 2.0f);  // the largest half-extent

  auto* capsule = WithMesh()->AddComponent<CapsuleCollider>();
  testing_support::ExpectNear(capsule->center(), centre, 1e-6f);
  EXPECT_EQ(capsule->direction(), 1);  // the longest axis
  EXPECT_FLOAT_EQ(capsule->height(), 4.0f);
  // Across the long y axis the half-extents are 1 on x and 0.5 on z, and the larger one is taken.
  EXPECT_FLOAT_EQ(capsule->radius(), 1.0f);
}

TEST_F(ColliderFitTest, AFittedBoxGrowsFromItsAutomaticSize) {
  GameObject* g = WithMesh();
  g->transform()->SetPosition({10, 0, 0});
  auto* box = g->AddComponent<BoxCollider>();
  // Reading size() right after adding must already give the fitted (2, 4, 1), otherwise the margin
  // would be added to the default size.
  box->SetSize(box->size() + Vector3(0.1f, 0.15f, 0.0f));
  testing_support::ExpectNear(box->size(), {2.1f, 4.15f, 1.0f}, 1e-6f);
  RaycastHit hit;
  // The physics world must use the grown box too, not only the component. Its half width is 2.1 /
  // 2 = 1.05, so the near face is at x = 8.95.
  ASSERT_TRUE(Physics::Raycast(Ray({0, 0.5f, 0.25f}, {1, 0, 0}), hit, 100));
  EXPECT_EQ(hit.collider, box);
  EXPECT_NEAR(hit.point.x, 10.0f - 1.05f, 1e-4f);
  ASSERT_TRUE(Physics::Raycast(Ray({10, 10, 0.25f}, {0, -1, 0}), hit, 100));
  EXPECT_NEAR(hit.point.y, 0.5f + 2.075f, 1e-4f);
}

TEST_F(ColliderFitTest, ShapesGivenByCodeOrDataAreKept) {
  // Set before the object woke: kept.
  GameObject* sleeping = WithMesh(false);
  auto* set = sleeping->AddComponent<SphereCollider>();
  // The mesh would have given a radius of 2, so 0.3 shows that waking the object did not fit it
  // again.
  set->SetRadius(0.3f);
  sleeping->SetActive(true);
  EXPECT_FLOAT_EQ(set->radius(), 0.3f);

  // No mesh: the defaults.
  auto* bare = GameObject::Create("Bare")->AddComponent<BoxCollider>();
  EXPECT_EQ(bare->size(), Vector3::One());
  EXPECT_EQ(bare->center(), Vector3::Zero());

  // A copy keeps the original's shape, not the mesh's.
  auto* original = WithMesh()->AddComponent<BoxCollider>();
  original->SetSize({0.5f, 0.5f, 0.5f});
  original->SetCenter({0, 0, 0});
  // The copy has the mesh as well, so a fit on waking would turn its size back into (2, 4, 1).
  GameObject* copy = Instantiate(original->gameObject());
  auto* copied = copy->GetComponent<BoxCollider>();
  ASSERT_NE(copied, nullptr);
  EXPECT_EQ(copied->size(), Vector3(0.5f, 0.5f, 0.5f));
  EXPECT_EQ(copied->center(), Vector3::Zero());
}

}  // namespace
