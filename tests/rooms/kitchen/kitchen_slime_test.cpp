// The merged slime: the cheap slime renderer's camera, texture and blob lists, driven through a
// loaded kitchen whose nodes fall and rest while frames are stepped.
#include <cmath>
#include <map>

#include "engine/platform/screen.h"
#include "engine/platform/system_info.h"
#include "engine/render/renderer.h"
#include "engine/scene/layer_mask.h"
#include "engine/scene/project_settings.h"
#include "rooms/kitchen/slime_cheap_rendering.h"
#include "tests/rooms/kitchen/kitchen_fixture.h"

namespace kitchen_test {
namespace {

using engine::Vector3;
using engine::Vector4;
using zanthe::SlimeCheapRendering;

// The slime parts of the real kitchen: the aspect group with its two quads, then the renderer.
constexpr const char* kSlimeObjects = R"(,
  {"id": 1110, "name": "Kitchen Aspect Assets", "components": [{"type": "KitchenAspectAssetGroup",
     "slimeTargetRenderer": {"ref": 1114}, "slimeComputeShapeRenderer": {"ref": 1116}}],
   "children": [
    {"id": 1113, "name": "Slime Target Quad", "position": [0, 2, 0], "scale": [22, 12, 1],
     "components": [{"type": "MeshFilter", "sharedMesh": "meshes/quad.mesh.json"},
                    {"type": "MeshRenderer", "id": 1114, "enabled": false}]},
    {"id": 1115, "name": "Slime Compute Shape", "position": [0, 2, 0], "scale": [22, 12, 1],
     "components": [{"type": "MeshFilter", "sharedMesh": "meshes/quad.mesh.json"},
                    {"type": "MeshRenderer", "id": 1116, "enabled": false}]},
    {"id": 1117, "name": "Other Target Quad", "position": [0, 2, 0], "scale": [22, 12, 1],
     "components": [{"type": "MeshFilter", "sharedMesh": "meshes/quad.mesh.json"},
                    {"type": "MeshRenderer", "id": 1118, "enabled": false}]}]},
  {"id": 1120, "name": "Slime Cheap Rendering", "components": [{"type": "SlimeCheapRendering",
     "computeShapeMaterial": "materials/kitchen/slime_blob_field.mat.json",
     "computeSlimeMaterial": "materials/kitchen/slime_merged.mat.json",
     "featureConfigs": [{"name": "SLIME_LOWEST", "filter": "filters/low_memory.filter.json"},
                        {"name": "SLIME_SIMPLE", "filter": "filters/mid_memory.filter.json"}]}]})";

// A node placed after the slime renderer in the scene, so the renderer's setup runs first.
std::string Node(const std::string& name, const std::string& shape, float x) {
  // The text starts with a comma so that it can be appended to the objects above, and several
  // nodes can be joined with +. Node("A", "sphere", -3) uses the node_sphere template at
  // [-3.000000, 0.6, 0].
  return R"(, {"template": "templates/kitchen/node_)" + shape + R"(.template.json", "name": ")" + name +
         R"(", "position": [)" + std::to_string(x) + ", 0.6, 0]}";
}

class SlimeTest : public KitchenRoomTest {
 protected:
  void LoadSlime(const std::string& nodes) {
    // The project's layer names, as the program applies them at start.
    std::string error;
    // The layer names have to be in place before Load, because the slime renderer is set up during
    // it and its layer is found by name.
    auto settings = engine::ProjectSettings::Load(testing_support::AssetsDir() + "/project_settings.json", &error);
    ASSERT_TRUE(settings) << error;
    settings->Apply(runtime);
    Load({}, "", kSlimeObjects + nodes);
    slime = Get<SlimeCheapRendering>("Slime Cheap Rendering");
    ASSERT_NE(slime, nullptr);
    ASSERT_NE(slime->shapeMaterial(), nullptr);
    ASSERT_NE(slime->slimeMaterial(), nullptr);
  }
  engine::Renderer* Quad(const std::string& name) { return Get<engine::Renderer>(name); }
  // The fourth component of a blob position holds the radius squared: 0.2916 there means a radius
  // of 0.54. An index past the end throws instead of reading stray memory.
  float Radius(std::size_t i) const { return std::sqrt(slime->blobPositions().at(i).w); }

  // Belongs to the latest load; LoadSlime sets it again each time, so tests that load in a loop
  // read the current renderer.
  SlimeCheapRendering* slime = nullptr;
};

TEST_F(SlimeTest, EveryNodeIsInTheBlobListsThoughTheRendererWasSetUpBeforeThem) {
  LoadSlime(Node("A", "sphere", -3) + Node("B", "sphere", -1) + Node("C", "heavy", 2));
  // The nodes start above the floor, so they get time to land before their positions are compared
  // with the blobs.
  Seconds(1.5f);
  engine::Material* shape = slime->shapeMaterial();
  ASSERT_EQ(manager->nodes.size(), 3u);
  EXPECT_EQ(shape->GetInt("_BlobPositionsArrayLength"), 3);
  const std::vector<Vector4> positions = shape->GetVectorArray("_BlobPositions");
  const std::vector<Vector4> deforms = shape->GetVectorArray("_BlobDeforms");
  ASSERT_EQ(positions.size(), 3u);
  ASSERT_EQ(deforms.size(), 3u);
  // Blob i belongs to node i of the manager, and the other tests here rely on the same order.
  for (std::size_t i = 0; i < 3; ++i) {
    // The blob is compared loosely, within 0.3, since it need not sit exactly on the node's
    // transform.
    const Vector3 at = manager->nodes[i]->transform()->position();
    EXPECT_NEAR(positions[i].x, at.x, 0.3f) << i;
    EXPECT_NEAR(positions[i].y, at.y, 0.3f) << i;
    EXPECT_GT(positions[i].w, 0.0f) << i;
    EXPECT_NEAR(deforms[i].z, 1.0f, 1e-6f);
  }
}

TEST_F(SlimeTest, TheQuadsTakeTheMaterialCopiesAndTheFieldIsSeenOnlyByTheSlimeCamera) {
  LoadSlime(Node("A", "sphere", -3));
  const int layer = engine::LayerMask::NameToLayer("SlimeRenderLayer");
  ASSERT_GE(layer, 0);
  engine::Renderer* target = Quad("Slime Target Quad");
  engine::Renderer* shape = Quad("Slime Compute Shape");
  EXPECT_TRUE(target->enabled());
  EXPECT_EQ(target->sharedMaterial(), slime->slimeMaterial());
  EXPECT_TRUE(shape->enabled());
  EXPECT_EQ(shape->sharedMaterial(), slime->shapeMaterial());
  EXPECT_EQ(shape->gameObject()->layer(), layer);
  EXPECT_EQ(shape->transform()->localScale().z, 0.0f);

  engine::Camera* camera = slime->slimeCamera();
  ASSERT_NE(camera, nullptr);
  EXPECT_EQ(camera->gameObject()->name(), "CheapSlimeRendering");
  EXPECT_EQ(camera->transform()->parent(), slime->transform());
  // A layer is an index while a culling mask has one bit for each layer, so the shift means that
  // this camera sees the slime layer and nothing else.
  EXPECT_EQ(camera->cullingMask(), 1 << layer);
  EXPECT_FLOAT_EQ(camera->fieldOfView(), engine::Camera::main()->fieldOfView() + 2.0f);
  EXPECT_LT(camera->depth(), engine::Camera::main()->depth()) << "the field is drawn before the screen shows it";
  EXPECT_EQ(camera->targetTexture(), slime->texture());
  EXPECT_EQ(slime->slimeMaterial()->mainTexture(), slime->texture());
  EXPECT_TRUE(slime->texture()->IsCreated());
  EXPECT_EQ(slime->texture()->depth(), 0);
  // The picture spans the camera's view of the plane z = 0.
  const Vector4 corrector = slime->slimeMaterial()->GetVector("_PixelCorrector");
  // Half the height seen at distance 9: 31 degrees is half of the 62 that a main camera of 60 plus
  // 2 gives, so this is 9 * tan(31°), about 5.41.
  const float halfHeight = 9.0f * std::tan(31.0f * 3.14159265f / 180.0f);
  // The full height with one percent added, about 10.92.
  EXPECT_NEAR(corrector.w, 2.0f * halfHeight * 1.01f, 0.01f);
  // The lower edge of the picture: the view is centred at height 2, so 2 - 5.41 - 0.05 gives about
  // -3.46.
  EXPECT_NEAR(corrector.y, 2.0f - halfHeight - 0.05f, 0.01f);
  // The width comes from the height and the camera's aspect, so the one percent is divided out
  // again first.
  EXPECT_NEAR(corrector.z, corrector.w / 1.01f * camera->aspect(), 0.01f);
}

TEST_F(SlimeTest, TheBlobRadiusFollowsTheNodesShape) {
  LoadSlime(Node("S", "sphere", -4) + Node("H", "heavy", 0) + Node("L", "light", 4));
  Seconds(2.0f);  // landed, and the landing swell has passed
  // Keyed by name, because the order of the nodes in the manager is not what this test is about.
  std::map<std::string, float> radius;
  for (std::size_t i = 0; i < manager->nodes.size(); ++i) radius[manager->nodes[i]->gameObject()->name()] = Radius(i);
  ASSERT_EQ(radius.size(), 3u);
  // Untouched, with the landing swell gone and the blob grown back to its full suction size.
  EXPECT_NEAR(radius["S"], 0.6f * 0.9f, 0.005f);
  // Ratios cancel the 0.9 that all the shapes share: heavy 0.9 over sphere 0.54 is 1.667.
  EXPECT_NEAR(radius["H"] / radius["S"], 1.0f / 0.6f, 0.01f);
  // In the same way the light node's 0.63 over 0.54 gives 1.167.
  EXPECT_NEAR(radius["L"] / radius["S"], 0.7f / 0.6f, 0.01f);
}

TEST_F(SlimeTest, TheTextureIs128HighAndAWholeNumberOfSquaresWide) {
  struct Case {
    int width, height, textureWidth;
  };
  // The squares equal the screen's aspect rounded to the nearest whole number: 1.78 gives 2, 1.33
  // gives 1, 2.37 gives 2, 0.56 gives 1 and 3 gives 3, each times 128.
  const Case cases[] = {{1920, 1080, 256}, {1024, 768, 128}, {2560, 1080, 256}, {1080, 1920, 128}, {3000, 1000, 384}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.width) + " x " + std::to_string(c.height));
    // The size is set before loading, because the texture is already made when the load returns.
    engine::Screen::SetSize(c.width, c.height, 0.0f);
    LoadSlime(Node("A", "sphere", -3));
    EXPECT_EQ(slime->texture()->width(), c.textureWidth);
    EXPECT_EQ(slime->texture()->height(), 128);
  }
}

TEST_F(SlimeTest, ALayoutChangeMakesANewTextureAndLetsTheOldOneGo) {
  LoadSlime(Node("A", "sphere", -3));
  // A handle and not a raw pointer: it turns false once the texture is destroyed, which is how the
  // release is checked further down.
  engine::Handle<engine::RenderTexture> old = slime->texture();
  ASSERT_TRUE(old);
  Frame();
  EXPECT_EQ(slime->texture(), old.Get()) << "no change, no new texture";
  // Pointing the group at another quad stands for the layout change. The renderer has to notice it
  // by itself within the next frame.
  kitchen->aspectAssetGroup->slimeTargetRenderer = Quad("Other Target Quad");
  Frame();
  EXPECT_FALSE(old) << "the old texture is released";
  ASSERT_NE(slime->texture(), nullptr);
  EXPECT_EQ(slime->slimeCamera()->targetTexture(), slime->texture());
  EXPECT_EQ(Quad("Other Target Quad")->sharedMaterial(), slime->slimeMaterial());
  EXPECT_TRUE(Quad("Other Target Quad")->enabled());
}

TEST_F(SlimeTest, ANodeThatLeavesTheManagerLeavesNoBlobBehind) {
  LoadSlime(Node("A", "sphere", -3) + Node("B", "sphere", 0));
  Seconds(1.0f);
  ASSERT_EQ(slime->blobPositions().size(), 2u);
  engine::Object::Destroy(manager->nodes[1]->gameObject());
  Frames(2);
  // The manager may drop the slot or keep it empty, and both are accepted. The lists must have the
  // same length, and a slot without a node must have radius 0.
  EXPECT_EQ(slime->blobPositions().size(), manager->nodes.size());
  for (std::size_t i = 0; i < slime->blobPositions().size(); ++i) {
    // The size is tested first so that the manager's list is never read past its end.
    if (i >= manager->nodes.size() || !manager->nodes[i]) {
      EXPECT_EQ(slime->blobPositions()[i].w, 0.0f) << i;
    }
  }
}

// The low-memory filter passes below 1536 MB, the mid-memory one below 3072 MB.
TEST_F(SlimeTest, OnlyTheFirstPassingFeatureConfigTurnsItsKeywordOn) {
  struct Case {
    int memory;
    bool lowest, simple;
  };
  // 1024 MB passes both filters, yet only the first keyword may come on; 2048 passes just the
  // second filter, and 8192 passes neither.
  const Case cases[] = {{1024, true, false}, {2048, false, true}, {8192, false, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.memory);
    ASSERT_TRUE(engine::SystemInfo::LoadProfileText(R"({"systemMemorySize": )" + std::to_string(c.memory) + "}"));
    // This first load only serves to reach the filters through the renderer's configs. Its
    // keywords are not checked, since the filters may still hold the previous device's answer.
    LoadSlime(Node("A", "sphere", -3));
    ASSERT_EQ(slime->featureConfigs.size(), 2u);
    // The filters answer once per process: the next visit asks this device afresh.
    for (auto& config : slime->featureConfigs) config.filter->hasEvaluated = false;
    LoadSlime(Node("A", "sphere", -3));
    EXPECT_EQ(slime->slimeMaterial()->IsKeywordEnabled("SLIME_LOWEST"), c.lowest);
    EXPECT_EQ(slime->slimeMaterial()->IsKeywordEnabled("SLIME_SIMPLE"), c.simple);
  }
  // The memory profile is shared by the whole process, so the defaults are restored for later
  // tests.
  engine::SystemInfo::ResetToDesktopDefaults();
}

}  // namespace
}  // namespace kitchen_test
