#include <gtest/gtest.h>

#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/platform/screen.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/render_system.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "tests/engine/platform/test_support.h"

using namespace engine;

namespace {

Mesh* UnitQuad() {
  static Mesh mesh("quad");
  if (mesh.vertexCount() == 0) {
    mesh.SetVertices({{-0.5f, -0.5f, 0}, {-0.5f, 0.5f, 0}, {0.5f, 0.5f, 0}, {0.5f, -0.5f, 0}});
    mesh.SetTriangles({0, 1, 2, 0, 2, 3});
  }
  return &mesh;
}

class VisibilityTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Screen::SetSize(1000, 1000, 160.0f);  // aspect 1: the view is 10 tan 30 = 5.77 wide each side at z = 0
    GameObject* c = GameObject::Create("Camera");
    c->transform()->SetPosition({0, 0, -10});
    camera = c->AddComponent<Camera>();
  }

  void TearDown() override { Screen::ResetToDefaults(); }

  MeshRenderer* MakeQuad(const Vector3& at, int layer = 0) {
    GameObject* g = GameObject::Create("Quad");
    g->transform()->SetPosition(at);
    g->SetLayer(layer);
    g->AddComponent<MeshFilter>()->SetSharedMesh(UnitQuad());
    return g->AddComponent<MeshRenderer>();
  }

  void Frame() { runtime.Frame(0.02f); }

  Runtime runtime{RuntimeOptions{0.02f}};
  RenderSystem render{runtime};
  Camera* camera = nullptr;
};

TEST_F(VisibilityTest, BoundsAgainstTheFrustum) {
  struct Case {
    Vector3 at;
    bool visible;
  };
  const Case cases[] = {
      {{0, 0, 0}, true},        // straight ahead
      {{0, 0, -20}, false},     // behind the camera
      {{0, 0, 2000}, false},    // past the far plane
      {{40, 0, 0}, false},      // far off to the side
      {{6.2f, 0, 0}, true},     // its left edge (5.7) pokes into the view
      {{6.3f, 0, 0}, false},    // its left edge (5.8) is just outside
      {{0, 0, -9.8f}, false},   // before the near plane
  };
  std::vector<MeshRenderer*> quads;
  for (const Case& c : cases) quads.push_back(MakeQuad(c.at));
  EXPECT_FALSE(quads[0]->isVisible());  // nothing rendered yet
  Frame();
  for (std::size_t i = 0; i < quads.size(); ++i) EXPECT_EQ(quads[i]->isVisible(), cases[i].visible) << i;
}

TEST_F(VisibilityTest, CullingMaskDisabledCamerasAndRenderers) {
  MeshRenderer* onLayer3 = MakeQuad({0, 0, 0}, 3);
  MeshRenderer* plain = MakeQuad({0, 0, 0}, 0);
  camera->SetCullingMask(~(1 << 3));
  Frame();
  EXPECT_FALSE(onLayer3->isVisible());
  EXPECT_TRUE(plain->isVisible());

  GameObject* second = GameObject::Create("Second");
  second->transform()->SetPosition({0, 0, -10});
  second->AddComponent<Camera>()->SetCullingMask(1 << 3);
  Frame();
  EXPECT_TRUE(onLayer3->isVisible());  // any camera that renders the layer will do

  plain->SetEnabled(false);
  camera->SetEnabled(false);
  Frame();
  EXPECT_FALSE(plain->isVisible());
  EXPECT_TRUE(onLayer3->isVisible());
  second->SetActive(false);
  Frame();
  EXPECT_FALSE(onLayer3->isVisible());
}

TEST_F(VisibilityTest, NothingToDrawIsNeverVisible) {
  GameObject* g = GameObject::Create("Empty");
  auto* r = g->AddComponent<MeshRenderer>();  // no filter
  auto* s = g->AddComponent<SpriteRenderer>();  // no sprite
  Frame();
  EXPECT_FALSE(r->isVisible());
  EXPECT_FALSE(s->isVisible());
}

TEST_F(VisibilityTest, WorldBoundsFollowTheTransform) {
  MeshRenderer* q = MakeQuad({3, 0, 0});
  q->transform()->SetLocalScale({2, 4, 1});
  q->transform()->SetRotation(Quaternion::Euler(0, 0, 90));
  const Bounds b = q->bounds();
  EXPECT_NEAR(b.center.x, 3.0f, 1e-5f);
  EXPECT_NEAR(b.size().x, 4.0f, 1e-4f);
  EXPECT_NEAR(b.size().y, 2.0f, 1e-4f);
}

TEST_F(VisibilityTest, CameraHooksAndDrawRequestsAreRecordedPerFrame) {
  std::vector<std::string> order;
  GameObject* g = GameObject::Create("Front");
  auto* front = g->AddComponent<Camera>();
  front->SetDepth(5);
  camera->SetDepth(-1);
  auto pre = Camera::onPreRender().Add([&](Camera& c) { order.push_back("pre " + c.gameObject()->name()); });
  auto post = Camera::onPostRender().Add([&](Camera& c) { order.push_back("post " + c.gameObject()->name()); });
  Material material(nullptr);
  Graphics::DrawMesh(UnitQuad(), Matrix4x4::Translate({0, 1, 0}), &material, 2);
  EXPECT_EQ(Graphics::pending().size(), 1u);
  Frame();
  Camera::onPreRender().Remove(pre);
  Camera::onPostRender().Remove(post);
  EXPECT_EQ(order, (std::vector<std::string>{"pre Camera", "post Camera", "pre Front", "post Front"}));
  ASSERT_EQ(Graphics::lastFrame().size(), 1u);
  EXPECT_EQ(Graphics::lastFrame()[0].layer, 2);
  EXPECT_TRUE(Graphics::pending().empty());
  EXPECT_EQ(render.lastCameras(), (std::vector<Camera*>{camera, front}));
  Frame();
  EXPECT_TRUE(Graphics::lastFrame().empty());
}

// Hand drawing belongs in a camera's hooks, after a SetPass there; anywhere else it is refused.
TEST_F(VisibilityTest, HandDrawingOutsideACameraHookOrWithoutAPassIsRefused) {
  test_support::LogRecorder log;
  Shader shader("Zanthe/Unlit");
  Material material(&shader);
  material.SetPass(0);
  Graphics::DrawMeshNow(UnitQuad(), Matrix4x4::Identity());  // not in a hook
  Graphics::DrawPixelQuadNow(Rect(0, 0, 10, 10), 1.0f);
  EXPECT_TRUE(Graphics::pending().empty());
  bool first = true;
  auto post = Camera::onPostRender().Add([&](Camera&) {
    if (first) Graphics::DrawMeshNow(UnitQuad(), Matrix4x4::Identity());  // no pass set in this hook
    first = false;
  });
  Frame();
  Camera::onPostRender().Remove(post);
  EXPECT_TRUE(Graphics::lastFrame().empty());
  EXPECT_EQ(log.errors().size(), 3u);
}

}  // namespace

namespace {

// Two bones, each moving half of a strip that lies far outside the view in its bind pose.
struct SkinnedStrip {
  Mesh mesh{"strip"};
  GameObject* left = GameObject::Create("Left");
  GameObject* right = GameObject::Create("Right");
  SkinnedMeshRenderer* renderer = GameObject::Create("Skinned")->AddComponent<SkinnedMeshRenderer>();

  SkinnedStrip() {
    mesh.SetVertices({{100, 0, 0}, {100, 1, 0}, {101, 1, 0}, {101, 0, 0}, {102, 0, 0}, {102, 1, 0}});
    mesh.SetTriangles({0, 1, 2, 0, 2, 3, 3, 2, 5, 3, 5, 4});
    BoneWeight toLeft, toRight;
    toLeft.weight0 = 1.0f;
    toRight.boneIndex0 = 1, toRight.weight0 = 1.0f;
    mesh.SetBoneWeights({toLeft, toLeft, toLeft, toRight, toRight, toRight});
    left->transform()->SetPosition({100, 0, 0});
    right->transform()->SetPosition({102, 0, 0});
    mesh.SetBindposes({left->transform()->worldToLocalMatrix(), right->transform()->worldToLocalMatrix()});
    renderer->SetSharedMesh(&mesh);
    renderer->SetBones({left->transform(), right->transform()});
    renderer->SetRootBone(left->transform());
  }
};

TEST_F(VisibilityTest, SkinnedBoundsFollowTheAnimatedBonesNotTheBindPose) {
  SkinnedStrip s;
  Frame();
  EXPECT_FALSE(s.renderer->isVisible());  // still in the bind pose, far right
  EXPECT_NEAR(s.renderer->bounds().min().x, 100.0f, 1e-4f);
  EXPECT_NEAR(s.renderer->bounds().max().x, 102.0f, 1e-4f);

  s.right->transform()->SetPosition({0, -3, 0});  // only the right bone comes into view
  Frame();
  EXPECT_TRUE(s.renderer->isVisible());
  const Bounds b = s.renderer->bounds();
  EXPECT_NEAR(b.min().x, -1.0f, 1e-4f);  // the right half, its vertices 1 unit left of the bone
  EXPECT_NEAR(b.min().y, -3.0f, 1e-4f);
  EXPECT_NEAR(b.max().x, 101.0f, 1e-4f);  // the left half stays where it was

  s.right->transform()->SetPosition({102, 0, 0});
  s.left->transform()->SetPosition({100, 0, 0});
  const Vector3 down(0, -60, 0);  // a blend shape may pull it anywhere: its full reach counts
  ASSERT_TRUE(s.mesh.AddBlendShapeFrame("Drop", 100, {down, down, down, down, down, down}));
  EXPECT_NEAR(s.renderer->bounds().min().y, -60.0f, 1e-4f);
  s.renderer->SetLocalBounds(Bounds({0.5f, 0.5f, 0}, {1, 1, 0}));  // set bounds: the root bone's space
  EXPECT_NEAR(s.renderer->bounds().center.x, 100.5f, 1e-4f);
}

}  // namespace
