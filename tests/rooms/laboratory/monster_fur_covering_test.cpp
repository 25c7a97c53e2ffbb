// Fur built over a small covered mesh through real frames: one piece per vertex weighted by its
// red colour, none in a no-fur area, following the chosen blend shape, and skinned like its body.
#include "rooms/laboratory/monster_fur_covering.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "tests/effects/effects_fixture.h"

namespace {

using engine::GameObject;
using engine::Vector3;
using zanthe::MonsterFurCovering;

// Four vertices in a row along x, facing up, with red weights 1, 0.5, 0 and 1.
std::unique_ptr<engine::Mesh> Row() {
  // The caller owns the mesh and has to keep it alive while components point to it.
  auto mesh = std::make_unique<engine::Mesh>("row");
  mesh->SetVertices({{0, 0, 0}, {1, 0, 0}, {2, 0, 0}, {3, 0, 0}});
  mesh->SetNormals(std::vector<Vector3>(4, Vector3::Up()));
  mesh->SetTangents(std::vector<engine::Vector4>(4, engine::Vector4(0, 0, 1, 1)));
  // Each vertex has its own u, which lets a test tell which vertex a copied blade stands on: 0.2
  // is vertex 1 and 0.3 is the bare vertex 2.
  mesh->SetUVs({{0.1f, 0}, {0.2f, 0}, {0.3f, 0}, {0.4f, 0}});
  mesh->SetColors({{1, 0, 0, 1}, {0.5f, 0, 0, 1}, {0, 0, 0, 1}, {1, 0, 0, 1}});
  mesh->SetTriangles({0, 1, 2, 1, 3, 2}, 0);
  // At its full weight of 100 the shape lifts all four vertices by one unit.
  mesh->AddBlendShapeFrame("raised", 100.0f, std::vector<Vector3>(4, Vector3(0, 1, 0)));
  return mesh;
}

// A thin blade one unit tall along its own up.
std::unique_ptr<engine::Mesh> Blade() {
  // The tip is the second of three vertices. Tips() relies on that position, so a change to the
  // vertex order or count here must be carried over there.
  auto mesh = std::make_unique<engine::Mesh>("blade");
  mesh->SetVertices({{0, 0, 0}, {0, 1, 0}, {0.1f, 0, 0}});
  mesh->SetNormals({{0, 0, 1}, {0, 0, 1}, {0, 0, 1}});
  mesh->SetTriangles({0, 1, 2}, 0);
  return mesh;
}

class FurCoveringTest : public effects_test::EffectsTest {
 protected:
  // The body stands at x = 10 while the expected tips lie at x = 0, 1 and 3, so the tests also
  // show that the fur is built in the body's own space and not in the world's.
  FurCoveringTest() : row(Row()), blade(Blade()) {
    body = GameObject::Create("Body");
    body->transform()->SetPosition({10, 0, 0});
  }

  MonsterFurCovering* Cover() {
    // Tests add the body's mesh component before calling this, then run two frames before they
    // read the fur. Tests that change a setting later call Furify themselves.
    auto* fur = body->AddComponent<MonsterFurCovering>();
    fur->accessories.emplace_back(blade.get());
    return fur;
  }
  // The blade tips of the built fur, in the body's space, lowest x first.
  static std::vector<Vector3> Tips(const engine::Mesh& built) {
    // Starts at index 1 and steps by three, the tip's place in each copied blade. Sorting by x
    // then frees the checks from the order in which the pieces were built.
    std::vector<Vector3> tips;
    for (std::size_t i = 1; i < built.vertices().size(); i += 3) tips.push_back(built.vertices()[i]);
    std::sort(tips.begin(), tips.end(), [](const Vector3& a, const Vector3& b) { return a.x < b.x; });
    return tips;
  }
  // Compares the distance between the points with the tolerance and prints the actual point on
  // failure.
  static void ExpectNear(const Vector3& a, const Vector3& b) { EXPECT_NEAR((a - b).Magnitude(), 0.0f, 1e-4f) << a.x << " " << a.y << " " << a.z; }

  // The fixture owns both meshes; the components and the accessory list get plain pointers to
  // them.
  std::unique_ptr<engine::Mesh> row, blade;
  GameObject* body = nullptr;
};

TEST_F(FurCoveringTest, EachWeightedVertexCarriesAPieceSizedByItsWeight) {
  body->AddComponent<engine::MeshFilter>()->SetSharedMesh(row.get());
  body->AddComponent<engine::MeshRenderer>();
  MonsterFurCovering* fur = Cover();
  Frames(2);
  ASSERT_NE(fur->furObject(), nullptr);
  EXPECT_EQ(fur->furObject()->transform()->parent(), body->transform());
  const engine::Mesh* built = fur->furObject()->GetComponent<engine::MeshFilter>()->sharedMesh();
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(fur->furPieceCount(), 3) << "the vertex of weight 0 stays bare";
  const std::vector<Vector3> tips = Tips(*built);
  ASSERT_EQ(tips.size(), 3u);
  ExpectNear(tips[0], {0, 1, 0});
  // The tip is the vertex plus the blade's height times the weight: at vertex 1, 1 x 0.5 = 0.5 up.
  ExpectNear(tips[1], {1, 0.5f, 0});
  ExpectNear(tips[2], {3, 1, 0});
  // Every copy takes the texture coordinate of the vertex it stands on.
  std::vector<float> us;
  for (const engine::Vector2& uv : built->uv()) us.push_back(uv.x);
  // Three hits are the three vertices of the one blade on vertex 1. Exact comparison works because
  // the coordinate is copied, not computed.
  EXPECT_EQ(std::count(us.begin(), us.end(), 0.2f), 3);
  EXPECT_EQ(std::count(us.begin(), us.end(), 0.3f), 0);
}

TEST_F(FurCoveringTest, TheChosenBlendShapeMovesThePiecesWithTheSurface) {
  body->AddComponent<engine::MeshFilter>()->SetSharedMesh(row.get());
  MonsterFurCovering* fur = Cover();
  Frames(2);
  fur->blendShapeIndex = 0;
  // Rebuilds the fur at once, so the new mesh can be read without running another frame.
  fur->Furify();
  const std::vector<Vector3> tips = Tips(*fur->furObject()->GetComponent<engine::MeshFilter>()->sharedMesh());
  ASSERT_EQ(tips.size(), 3u);
  // The shape raises the vertex by 1 and the blade adds 1, which puts the tip at 2.
  ExpectNear(tips[0], {0, 2, 0});
  // A blend shape the mesh does not have leaves the surface as it is.
  fur->blendShapeIndex = 5;
  fur->Furify();
  ExpectNear(Tips(*fur->furObject()->GetComponent<engine::MeshFilter>()->sharedMesh())[0], {0, 1, 0});
}

// One placement of the bald area, measured from the last vertex at x = 3. Three pieces mean that
// vertex kept its fur, two that it lies inside the area.
struct AreaCase {
  Vector3 offsetFromLastVertex;
  float radius;
  bool customDistance;
  int pieces;
};

TEST_F(FurCoveringTest, ANoFurAreaLeavesTheVerticesInsideItBare) {
  body->AddComponent<engine::MeshFilter>()->SetSharedMesh(row.get());
  MonsterFurCovering* fur = Cover();
  GameObject* area = GameObject::Create("Bald Spot", body->transform());
  // The radius of 0 is only a start value; each case below sets its own before rebuilding.
  fur->noFurAreas.push_back({area->transform(), 0.0f, false, {}});
  Frames(2);
  // The squared distance is compared with the radius; the custom distance halves x and doubles y.
  const AreaCase cases[] = {
      {{0, 0, 0}, 0.25f, false, 2},   {{0.4f, 0, 0}, 0.25f, false, 2}, {{0.6f, 0, 0}, 0.25f, false, 3},
      {{0.8f, 0, 0}, 0.25f, true, 2}, {{0, 0.3f, 0}, 0.25f, true, 3},  {{0, 0.3f, 0}, 0.25f, false, 2},
  };
  // Without the custom distance, 0.4 squared is 0.16, inside 0.25, and 0.6 squared is 0.36,
  // outside. With it, 0.8 along x counts as 0.4 and lies inside, while 0.3 along y counts as 0.6
  // and lies outside.
  for (const AreaCase& c : cases) {
    area->transform()->SetLocalPosition(Vector3(3, 0, 0) + c.offsetFromLastVertex);
    fur->noFurAreas[0].radius = c.radius;
    fur->noFurAreas[0].useCustomDistance = c.customDistance;
    fur->Furify();
    EXPECT_EQ(fur->furPieceCount(), c.pieces) << c.offsetFromLastVertex.x << " " << c.offsetFromLastVertex.y << " "
                                              << c.customDistance;
  }
}

TEST_F(FurCoveringTest, FurOverASkinnedBodyIsSkinnedWithTheBodysBonesAndEachVertexsWeight) {
  GameObject* bone = GameObject::Create("Bone", body->transform());
  std::vector<engine::BoneWeight> weights(4);
  // The weights are 0.25, 0.5, 0.75 and 1, all different, so a piece's weight tells which vertex
  // it came from.
  for (int i = 0; i < 4; ++i) {
    weights[static_cast<std::size_t>(i)].boneIndex0 = 0;
    weights[static_cast<std::size_t>(i)].weight0 = 0.25f * static_cast<float>(i + 1);
  }
  row->SetBoneWeights(weights);
  row->SetBindposes({engine::Matrix4x4::Identity()});
  auto* skin = body->AddComponent<engine::SkinnedMeshRenderer>();
  skin->SetSharedMesh(row.get());
  skin->SetBones({bone->transform()});
  skin->SetRootBone(bone->transform());
  skin->SetQuality(engine::SkinQuality::Bone2);
  MonsterFurCovering* fur = Cover();
  Frames(2);
  ASSERT_NE(fur->furObject(), nullptr);
  const auto* furSkin = fur->furObject()->GetComponent<engine::SkinnedMeshRenderer>();
  ASSERT_NE(furSkin, nullptr);
  EXPECT_EQ(furSkin->rootBone(), bone->transform());
  EXPECT_EQ(furSkin->bones(), std::vector<engine::Transform*>{bone->transform()});
  EXPECT_EQ(furSkin->quality(), engine::SkinQuality::Bone2);
  const engine::Mesh* built = furSkin->sharedMesh();
  ASSERT_NE(built, nullptr);
  EXPECT_EQ(built->bindposes().size(), 1u);
  ASSERT_EQ(built->boneWeights().size(), 9u);
  // Three pieces of three vertices, each piece weighted as its vertex (vertex 2 is bare).
  const float expected[] = {0.25f, 0.5f, 1.0f};
  // Integer division gives each run of three vertices one expected weight. Unlike the tip checks,
  // this one depends on the pieces being built in vertex order. The 0.75 of vertex 2 must not
  // appear.
  for (std::size_t k = 0; k < 9; ++k) EXPECT_EQ(built->boneWeights()[k].weight0, expected[k / 3]) << k;
}

TEST_F(FurCoveringTest, ScaleZeroHidesTheFurAndALaterBuildShowsTheSameObject) {
  body->AddComponent<engine::MeshFilter>()->SetSharedMesh(row.get());
  MonsterFurCovering* fur = Cover();
  Frames(2);
  // Kept to show below that a rebuild reuses the object instead of making a second one.
  const GameObject* built = fur->furObject();
  ASSERT_NE(built, nullptr);
  fur->accessoryScale = 0.0f;
  fur->Furify();
  // A scale of zero switches the renderer off and leaves the object in place.
  EXPECT_FALSE(fur->furRenderer()->enabled());
  fur->accessoryScale = 2.0f;
  fur->Furify();
  EXPECT_TRUE(fur->furRenderer()->enabled());
  EXPECT_EQ(fur->furObject(), built);
  // Blade height 1 x weight 1 x scale 2 puts the first tip at 2.
  ExpectNear(Tips(*fur->furObject()->GetComponent<engine::MeshFilter>()->sharedMesh())[0], {0, 2, 0});
}

}  // namespace
