/*
 * Loads mesh and material files from the assets folder and checks what callers rely on. The mesh
 * test puts each mesh in a MeshCollider and casts rays at it, so wrong winding shows up as a
 * missed or unexpected hit. The material tests check that the placeholder files have a set of
 * properties and that one file reads back known defaults. Each test sets the asset root before its
 * first load, because the paths are relative to it.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/physics3d/mesh_collider.h"
#include "engine/render/material.h"
#include "engine/scene/asset_database.h"
#include "engine/render/register_render_types.h"

using namespace engine;

namespace {

// The environment variable wins over the path compiled in under the same name, so a built test can
// run against another source tree.
std::string AssetsDir() {
  const char* env = std::getenv("ZANTHE_SOURCE_DIR");
  return std::string(env != nullptr ? env : ZANTHE_SOURCE_DIR) + "/assets";
}

// The generated primitives: solid from outside, not hit from inside, normals outward.
TEST(PrimitiveAssetsTest, GeneratedMeshesLoadAndFaceOutward) {
  RegisterRenderTypes();
  AssetDatabase::SetRoot(AssetsDir());
  Runtime runtime{RuntimeOptions{0.02f}};
  struct Case {
    const char* file;
    float halfWidth;  // along x at the centre
    // Open shapes get only the load and normal-count checks in the loop; the rays there need a
    // closed surface.
    bool closed;
  };
  const Case cases[] = {{"meshes/box.mesh.json", 0.5f, true},      {"meshes/sphere.mesh.json", 0.5f, true},
                        {"meshes/capsule.mesh.json", 0.5f, true},  {"meshes/cylinder.mesh.json", 0.5f, true},
                        {"meshes/tube.mesh.json", 0.5f, false},    {"meshes/quad.mesh.json", 0.0f, false}};
  for (const Case& c : cases) {
    auto* mesh = AssetDatabase::Load<Mesh>(c.file);
    ASSERT_NE(mesh, nullptr) << c.file;
    EXPECT_EQ(mesh->normals().size(), mesh->vertices().size()) << c.file;
    GameObject* g = GameObject::Create(c.file);
    auto* collider = g->AddComponent<MeshCollider>();
    collider->SetSharedMesh(mesh);
    RaycastHit hit;
    if (c.closed) {
      // The ray runs slightly off centre. On an ideal sphere it meets the surface at x =
      // -sqrt(0.25 - 0.01 - 0.0025) = -0.487, so the distance is 4.513 and the normal's x about
      // -0.97, both within the limits below.
      ASSERT_TRUE(collider->Raycast(Ray({-5, 0.1f, 0.05f}, {1, 0, 0}), hit, 100)) << c.file;
      EXPECT_NEAR(hit.distance, 5.0f - c.halfWidth, 0.05f) << c.file;  // facets lie a little inside
      EXPECT_LT(hit.normal.x, -0.9f) << c.file;
      // From inside, the ray can only meet the far wall from behind, so a hit would mean that
      // triangles there face inward.
      EXPECT_FALSE(collider->Raycast(Ray({0, 0.1f, 0.05f}, {1, 0, 0}), hit, 100)) << c.file;
    }
    Object::Destroy(g);
  }
  // The quad faces a camera looking along +z.
  auto* quad = AssetDatabase::Load<Mesh>("meshes/quad.mesh.json");
  ASSERT_NE(quad, nullptr);
  EXPECT_EQ(quad->normals()[0], Vector3(0, 0, -1));
  GameObject* g = GameObject::Create("quad");
  g->AddComponent<MeshCollider>()->SetSharedMesh(quad);
  RaycastHit hit;
  EXPECT_TRUE(g->GetComponent<MeshCollider>()->Raycast(Ray({0.1f, 0.1f, -3}, {0, 0, 1}), hit, 10));
  EXPECT_FALSE(g->GetComponent<MeshCollider>()->Raycast(Ray({0.1f, 0.1f, 3}, {0, 0, -1}), hit, 10));
}

}  // namespace

namespace {

// The rooms ask these materials whether they have a property before they drive it.
TEST(PlaceholderMaterialsTest, EveryPlaceholderMaterialHasThePropertiesTheRoomsAskFor) {
  RegisterRenderTypes();
  AssetDatabase::SetRoot(AssetsDir());
  Runtime runtime{RuntimeOptions{0.02f}};
  // The two spellings differ only in case but are separate names, so a material must have both.
  const char* asked[] = {"_PanTime", "_pannerSpeed", "_PannerSpeed", "_OverlayOpacity"};
  int materials = 0;
  for (const auto& entry : std::filesystem::directory_iterator(AssetsDir() + "/materials/placeholder")) {
    const std::string file = "materials/placeholder/" + entry.path().filename().string();
    std::string error;
    const auto* material = AssetDatabase::Load<Material>(file, &error);
    ASSERT_NE(material, nullptr) << file << ": " << error;
    for (const char* name : asked) EXPECT_TRUE(material->HasProperty(name)) << file << " " << name;
    ++materials;
  }
  // Without this an empty folder would pass, as the loop would have checked nothing.
  EXPECT_GT(materials, 10);
}

// Values the rooms read before they set any: a panner moves at speed 1, an overlay starts clear.
TEST(PlaceholderMaterialsTest, AskedPropertiesReadTheirDefaults) {
  RegisterRenderTypes();
  AssetDatabase::SetRoot(AssetsDir());
  Runtime runtime{RuntimeOptions{0.02f}};
  const auto* flask = AssetDatabase::Load<Material>("materials/placeholder/lab_flask.mat.json");
  ASSERT_NE(flask, nullptr);
  EXPECT_FLOAT_EQ(flask->GetFloat("_PannerSpeed"), 1.0f);
  EXPECT_FLOAT_EQ(flask->GetFloat("_pannerSpeed"), 1.0f);
  EXPECT_FLOAT_EQ(flask->GetFloat("_PanTime"), 0.0f);
  EXPECT_FLOAT_EQ(flask->GetFloat("_OverlayOpacity"), 0.0f);
}

}  // namespace
