/*
 * Checks the data side of rendering without drawing: material properties, mesh building and
 * combining, blend shapes, and who owns a copy. Renderers and filters point at a shared asset
 * until their own material or mesh is asked for, which makes a copy that takes the slot.
 * Destroying such a copy empties its handles at once, while the memory goes when the runtime
 * finishes a frame, so those tests call Frame before looking again. Refused calls are checked by
 * their return value and by what they leave unchanged.
 */
#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/register_render_types.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/scene/asset_database.h"
#include "tests/engine/platform/test_support.h"

using namespace engine;

namespace {

class MaterialMeshTest : public ::testing::Test {
 protected:
  Shader* MakeShader() {
    // The static keeps registration to once per process, however many tests ask for the shader.
    // The pointer stays usable across tests because Register takes over the object.
    static Shader* shader = Shader::Register(std::make_unique<Shader>(
        "Test/MaterialMesh",
        std::vector<ShaderProperty>{{"_Color", ShaderPropertyType::Color, 0.0f, {1, 1, 1, 1}, ""},
                                    {"_Progress", ShaderPropertyType::Float, 0.75f, {}, ""}},
        RenderQueue::Transparent));
    return shader;
  }
  Runtime runtime{RuntimeOptions{0.02f}};
};

TEST_F(MaterialMeshTest, PropertiesByNameAndIdWithShaderDefaults) {
  Material m(MakeShader());
  const int id = Shader::PropertyToID("_Progress");
  EXPECT_EQ(id, Shader::PropertyToID("_Progress"));
  EXPECT_TRUE(m.HasProperty("_Progress"));
  EXPECT_FALSE(m.HasProperty("_Nope"));
  EXPECT_FLOAT_EQ(m.GetFloat(id), 0.75f);      // the declared default
  EXPECT_EQ(m.color(), Color::White());
  m.SetFloat(id, 0.5f);
  EXPECT_FLOAT_EQ(m.GetFloat("_Progress"), 0.5f);
  // The shader does not declare this name, so a material also has to keep values for undeclared
  // properties.
  m.SetFloatArray("_GraphArray", {1, 2, 3});
  EXPECT_EQ(m.GetFloatArray("_GraphArray"), (std::vector<float>{1, 2, 3}));
  EXPECT_EQ(m.renderQueue(), RenderQueue::Transparent);
  m.SetRenderQueue(m.renderQueue() + 100);
  // The transparent queue is 3000, and a queue may be any number in between, not just a named one.
  EXPECT_EQ(m.renderQueue(), 3100);
  m.EnableKeyword("INSIDE_BIG_BLOB");
  m.DisableKeyword("INSIDE_BIG_BLOB");
  EXPECT_FALSE(m.IsKeywordEnabled("INSIDE_BIG_BLOB"));
  EXPECT_TRUE(m.SetPass(0));
  // The shader has a single pass, so index 1 is already out of range.
  EXPECT_FALSE(m.SetPass(1));
}

TEST_F(MaterialMeshTest, RendererCopiesTheSharedMaterialOnceOnFirstAccess) {
  Material shared(MakeShader(), "Shared");
  shared.SetColor(Color::Red());
  GameObject* g = GameObject::Create("R");
  auto* r = g->AddComponent<MeshRenderer>();
  r->SetSharedMaterial(&shared);
  // The first access to material makes the copy, so reading through it is not free of side
  // effects. Use sharedMaterial to look without copying.
  Material* own = r->material();
  ASSERT_NE(own, nullptr);
  EXPECT_NE(own, &shared);
  EXPECT_EQ(own->color(), Color::Red());
  EXPECT_EQ(r->material(), own);          // reused
  EXPECT_EQ(r->sharedMaterial(), own);    // the slot now holds the copy
  // Changing the copy must leave the shared material red, or other renderers using it would change
  // colour too.
  own->SetColor(Color::Blue());
  EXPECT_EQ(shared.color(), Color::Red());
  r->SetSharedMaterial(&shared);          // assigning the shared one back
  EXPECT_EQ(r->sharedMaterial(), &shared);
  EXPECT_EQ(r->material(), own);          // the same copy comes back
  EXPECT_EQ(r->materials().size(), 1u);
}

TEST_F(MaterialMeshTest, MeshesBuildCombineAndGuardIndices) {
  Debug::SetEcho(false, false);
  Mesh quad("quad");
  quad.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 1, 0}, {1, 0, 0}});
  EXPECT_TRUE(quad.SetTriangles({0, 1, 2, 0, 2, 3}));
  EXPECT_FALSE(quad.SetTriangles({0, 1, 9}));   // outside the vertices
  EXPECT_FALSE(quad.SetTriangles({0, 1}));      // not whole triangles
  // Both refused calls left the earlier six indices in place.
  EXPECT_EQ(quad.triangles().size(), 6u);
  quad.RecalculateNormals();
  EXPECT_EQ(quad.normals()[0], Vector3(0, 0, -1));  // clockwise from -z faces -z

  // 20000 quads = 80000 vertices: needs 32-bit indices.
  std::vector<CombineInstance> pieces;
  for (int i = 0; i < 20000; ++i) pieces.push_back({&quad, 0, Matrix4x4::Translate({static_cast<float>(i), 0, 0})});
  Mesh big("big");
  // The highest index would be 79999, above the 65535 that 16 bits can hold, so the combine is
  // refused until the format is widened.
  EXPECT_FALSE(big.CombineMeshes(pieces));
  ASSERT_TRUE(big.SetIndexFormat(IndexFormat::UInt32));
  ASSERT_TRUE(big.CombineMeshes(pieces));
  EXPECT_EQ(big.vertexCount(), 80000);
  EXPECT_EQ(big.subMeshCount(), 1);
  // The last piece starts at vertex 79996 and its last index is 3, which gives 79999. Its right
  // edge is at 19999 + 1, the 20000 in the bounds below.
  EXPECT_EQ(big.GetIndices(0).back(), 79999u);
  EXPECT_EQ(big.bounds().max(), Vector3(20000, 1, 0));
  // Going back to 16 bits is refused while the mesh still has 80000 vertices.
  EXPECT_FALSE(big.SetIndexFormat(IndexFormat::UInt16));
  Mesh parts("parts");
  // Passing false keeps each piece as its own submesh. The vertices still share one list, so the
  // second piece's indices are shifted by the 4 vertices of the first.
  ASSERT_TRUE(parts.CombineMeshes({{&quad, 0, Matrix4x4::Identity()}, {&quad, 0, Matrix4x4::Identity()}}, false));
  EXPECT_EQ(parts.subMeshCount(), 2);
  EXPECT_EQ(parts.GetTriangles(1).front(), 4);
  Debug::SetEcho(false, true);
}

TEST_F(MaterialMeshTest, BlendShapeWeightsClampAndBlend) {
  Debug::SetEcho(false, false);
  Mesh mesh("face");
  mesh.SetVertices({{0, 0, 0}, {1, 0, 0}, {0, 1, 0}});
  mesh.SetTriangles({0, 2, 1});
  ASSERT_TRUE(mesh.AddBlendShapeFrame("smile", 100.0f, {{0, 0, 2}, {0, 0, 2}, {0, 0, 2}}));
  EXPECT_FALSE(mesh.AddBlendShapeFrame("smile", 50.0f, {{}, {}, {}}));  // weights must rise
  GameObject* g = GameObject::Create("Face");
  auto* skin = g->AddComponent<SkinnedMeshRenderer>();
  skin->SetSharedMesh(&mesh);
  // The shape's last frame is at 100, so 250 is cut down to that.
  skin->SetBlendShapeWeight(0, 250.0f);
  EXPECT_FLOAT_EQ(skin->GetBlendShapeWeight(0), 100.0f);
  skin->SetBlendShapeWeight(0, 50.0f);
  skin->SetBlendShapeWeight(3, 10.0f);  // no such shape: refused
  EXPECT_FLOAT_EQ(skin->GetBlendShapeWeight(3), 0.0f);
  // Weight 50 is halfway to the frame at 100, so half of the z offset of 2 is added and vertex 1
  // becomes (1, 0, 1).
  EXPECT_EQ(mesh.BlendedVertices(skin->blendShapeWeights())[1], Vector3(1, 0, 1));
  GameObject* bone = GameObject::Create("Root bone");
  bone->transform()->SetPosition({0, 5, 0});
  skin->SetRootBone(bone->transform());
  // The bounds follow the root bone: the mesh's centre is at y = 0.5 and the bone adds 5. The
  // shape moves vertices along z only and does not affect this.
  EXPECT_FLOAT_EQ(skin->bounds().center.y, 5.5f);
  Debug::SetEcho(false, true);
}

TEST_F(MaterialMeshTest, FilterMeshCopiesOnFirstAccess) {
  Mesh shared("shared");
  shared.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
  shared.SetTriangles({0, 1, 2});
  GameObject* g = GameObject::Create("F");
  auto* f = g->AddComponent<MeshFilter>();
  f->SetSharedMesh(&shared);
  // As with a renderer's material, the first access copies the mesh and puts the copy in the
  // filter's slot.
  Mesh* own = f->mesh();
  ASSERT_NE(own, &shared);
  EXPECT_EQ(own->triangles(), shared.triangles());
  EXPECT_EQ(f->mesh(), own);
  EXPECT_EQ(f->sharedMesh(), own);
}

TEST_F(MaterialMeshTest, DestroyFreesARenderersOwnMaterialAndAFiltersOwnMesh) {
  Material shared(MakeShader());
  Mesh sharedMesh("box");
  GameObject* g = GameObject::Create("Thing");
  auto* filter = g->AddComponent<MeshFilter>();
  filter->SetSharedMesh(&sharedMesh);
  auto* r = g->AddComponent<MeshRenderer>();
  r->SetSharedMaterial(&shared);
  Handle<Material> copy(r->material());
  Handle<Mesh> meshCopy(filter->mesh());
  ASSERT_TRUE(copy && meshCopy);
  // Saved before the destroy, because the handle gives null afterwards and the object could no
  // longer be asked for its slot.
  const std::uint32_t slot = copy.Get()->slotIndex(), generation = copy.Get()->slotGeneration();
  Object::Destroy(copy.Get());
  Object::Destroy(meshCopy.Get());
  EXPECT_FALSE(copy);  // at once
  EXPECT_EQ(r->sharedMaterial(), nullptr);
  // The frame carries out the delayed destruction. Before it the handles already read as empty,
  // and after it the slot lookup finds nothing either.
  runtime.Frame(0.02f);
  EXPECT_EQ(r->sharedMaterial(), nullptr);
  EXPECT_EQ(filter->sharedMesh(), nullptr);
  EXPECT_EQ(detail::LookupObject(slot, generation), nullptr);  // freed, not just hidden
  EXPECT_TRUE(IsAlive(&shared));
  // The destroyed copy must not come back here, unlike a living one, which is reused when the
  // shared material is assigned again.
  r->SetSharedMaterial(&shared);  // a new copy on the next access
  EXPECT_NE(r->material(), &shared);
}

TEST_F(MaterialMeshTest, DestroyOnALoadedAssetIsRefusedOnceAndARunTimeOneEmptiesItsHandles) {
  // The loader has to know the type name "Material" before it can build one from text.
  RegisterRenderTypes();
  test_support::LogRecorder log;
  std::string error;
  auto* loaded = AssetDatabase::LoadFromText("materials/destroy_me.mat.json", R"({"type": "Material"})", &error);
  ASSERT_NE(loaded, nullptr) << error;
  Object::Destroy(loaded);
  // The second call is refused as well but adds no second error, which the count below relies on.
  Object::Destroy(loaded);
  runtime.Frame(0.02f);
  EXPECT_TRUE(IsAlive(loaded));
  ASSERT_EQ(log.errors().size(), 1u);
  EXPECT_NE(log.errors()[0].find("materials/destroy_me.mat.json"), std::string::npos);

  auto made = std::make_unique<Material>(MakeShader());
  GameObject* g = GameObject::Create("Thing");
  auto* r = g->AddComponent<MeshRenderer>();
  r->SetSharedMaterial(made.get());
  // The material belongs to the unique_ptr, so Destroy may only empty the handles to it. Freeing
  // it as well would delete it twice.
  Object::Destroy(made.get());
  runtime.Frame(0.02f);
  EXPECT_EQ(r->sharedMaterial(), nullptr);  // its maker still frees it
}

// A piece placed on a vertex of a shaped head, aimed along that vertex's shaped tangent, as a
// covering of fur pieces is built: the shape's tangent deltas, and the pieces' tangents and
// second uv set, come through the combine.
TEST_F(MaterialMeshTest, CombiningCarriesTangentsTheSecondUvSetAndShapeTangentsAimPieces) {
  Mesh head("head");
  head.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
  head.SetTriangles({0, 1, 2});
  head.SetTangents({{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}});
  const Vector3 turn(-1, 1, 0);  // the shape turns every tangent from +x to +y
  // The position deltas are zeros and the normal deltas are left empty, so this frame changes
  // tangents only.
  ASSERT_TRUE(head.AddBlendShapeFrame("Round", 100, std::vector<Vector3>(3), {}, {turn, turn, turn}));
  EXPECT_FALSE(head.AddBlendShapeFrame("Bad", 100, std::vector<Vector3>(3), {}, {turn}));  // one per vertex
  std::vector<Vector3> dv, dn, dt;
  ASSERT_TRUE(head.GetBlendShapeFrameVertices(0, 0, dv, dn, dt));
  EXPECT_EQ(dn, std::vector<Vector3>(3));  // a frame without normal deltas reads zeros
  const Vector4& t = head.tangents()[1];
  // The deltas are offsets to add to the base tangent: (1, 0, 0) + (-1, 1, 0) gives (0, 1, 0).
  const Vector3 aim = Vector3(t.x, t.y, t.z) + dt[1];
  EXPECT_EQ(aim, Vector3(0, 1, 0));
  Debug::SetEcho(false, false);
  // The shape has a single frame, so index 1 is refused.
  EXPECT_FALSE(head.GetBlendShapeFrameVertices(0, 1, dv, dn, dt));
  Debug::SetEcho(false, true);

  Mesh piece("piece");  // points along +x, its tangent too
  piece.SetVertices({{0, 0, 0}, {0, 0.1f, 0}, {1, 0, 0}});
  piece.SetTriangles({0, 1, 2});
  piece.SetTangents({{1, 0, 0, 1}, {1, 0, 0, 1}, {1, 0, 0, 1}});
  piece.SetUV2s({{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}});
  // The rotation is applied first, about the piece's own root, and the move to the head's vertex
  // second. The tip goes from (1, 0, 0) to (0, 1, 0) and then to (0, 2, 0).
  const Matrix4x4 place = Matrix4x4::Translate(head.vertices()[1]) * Matrix4x4::Rotate(Quaternion::FromToRotation(Vector3::Right(), aim));
  Mesh fur("fur");
  // The result holds three vertices of each piece, so indices 0 to 2 are the placed one and 3 to 5
  // the mirrored one. A scale of -1 on one axis reverses handedness, which the tangent carries in
  // w.
  ASSERT_TRUE(fur.CombineMeshes({{&piece, 0, place}, {&piece, 0, Matrix4x4::Scale({-1, 1, 1})}}));
  ASSERT_EQ(fur.tangents().size(), 6u);
  EXPECT_NEAR(fur.tangents()[0].x, 0.0f, 1e-5f);
  EXPECT_NEAR(fur.tangents()[0].y, 1.0f, 1e-5f);
  EXPECT_FLOAT_EQ(fur.tangents()[0].w, 1.0f);
  EXPECT_NEAR(fur.vertices()[2].y, 2.0f, 1e-5f);  // the tip, along the aim from the vertex
  EXPECT_FLOAT_EQ(fur.tangents()[3].x, -1.0f);    // mirrored: the handedness flips
  EXPECT_FLOAT_EQ(fur.tangents()[3].w, -1.0f);
  ASSERT_EQ(fur.uv2().size(), 6u);
  EXPECT_EQ(fur.uv2()[4], Vector2(0.5f, 0.5f));

  Mesh bare("bare");  // a piece without them: left out, as the other attributes are
  bare.SetVertices({{0, 0, 0}, {0, 1, 0}, {1, 0, 0}});
  bare.SetTriangles({0, 1, 2});
  // This combines into the mesh that already had tangents and a second uv set. Empty lists
  // afterwards show that the old contents are replaced and that one piece without an attribute
  // drops it for the whole result.
  ASSERT_TRUE(fur.CombineMeshes({{&piece, 0, place}, {&bare, 0, place}}));
  EXPECT_TRUE(fur.tangents().empty());
  EXPECT_TRUE(fur.uv2().empty());

  GameObject* g = GameObject::Create("Head");
  auto* filter = g->AddComponent<MeshFilter>();
  filter->SetSharedMesh(&head);
  // Asking the filter for its mesh makes a copy, so this reads the shape from the copy and not
  // from head.
  ASSERT_TRUE(filter->mesh()->GetBlendShapeFrameVertices(0, 0, dv, dn, dt));
  EXPECT_EQ(dt[2], turn);  // an own copy keeps them

  RegisterRenderTypes();
  std::string error;
  // The file stores vectors as flat lists, three numbers for each vertex, so nine deltas cover the
  // three vertices. Normal deltas are left out, which is allowed.
  const auto* loaded = AssetDatabase::LoadFromText("meshes/shaped.mesh.json", R"({"type": "Mesh",
      "vertices": [0, 0, 0, 0, 1, 0, 1, 0, 0], "subMeshes": [[0, 1, 2]],
      "blendShapes": [{"name": "Round", "frames": [{"deltaVertices": [0, 0, 0, 0, 0, 0, 0, 0, 0],
                                                    "deltaTangents": [-1, 1, 0, -1, 1, 0, -1, 1, 0]}]}]})", &error);
  // The loader returns a general object type, so the cast also checks that the text really
  // produced a Mesh.
  const auto* shaped = dynamic_cast<const Mesh*>(loaded);
  ASSERT_NE(shaped, nullptr) << error;
  ASSERT_TRUE(shaped->GetBlendShapeFrameVertices(0, 0, dv, dn, dt));
  EXPECT_EQ(dt[0], turn);
}

}  // namespace
