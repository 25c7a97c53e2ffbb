// Scene shadows, blend-shape drivers, eye timing, the fade quad and the path-bent mesh.
#include <cmath>
#include <memory>
#include <vector>

#include "core/rails/ferrow_spline.h"
#include "effects/blend_shape_driver.h"
#include "effects/eye_config_scriptable_object.h"
#include "effects/fade_quad.h"
#include "effects/mesh_follow_path.h"
#include "effects/render_settings.h"
#include "effects/simple_shadow.h"
#include "engine/render/camera.h"
#include "engine/render/graphics.h"
#include "engine/render/render_system.h"
#include "engine/render/shader.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "framework/behaviour/root_behaviour.h"
#include "tests/effects/effects_fixture.h"

namespace effects_test {
namespace {

using engine::Color;
using engine::GameObject;
using engine::Vector2;
using engine::Vector3;

// Three vertices are enough: the first two are opposite corners, so the bounds get the full size,
// such as -1 to 1 for a size of 2. Only vertex 0 lies on the -z side, which the path test below
// uses as the back of a copy. The caller owns the mesh and has to keep it alive while filters
// point at it.
std::unique_ptr<engine::Mesh> Box(const Vector3& size) {
  auto mesh = std::make_unique<engine::Mesh>("box");
  const Vector3 h = size * 0.5f;
  mesh->SetVertices({{-h.x, -h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, h.z}});
  mesh->SetUVs({{0, 0.5f}, {0.5f, 1}, {1, 0.5f}});
  mesh->SetTriangles({0, 1, 2}, 0);
  return mesh;
}

using SceneHelpersTest = EffectsTest;

TEST_F(SceneHelpersTest, SimpleShadowFollowsAtItsOwnHeightAndScalesWithTheTarget) {
  auto mesh = Box({2, 2, 2});
  GameObject* toy = GameObject::Create("Toy");
  // The target itself carries no renderer; its mesh sits on this child.
  GameObject* look = GameObject::Create("Look", toy->transform());
  look->AddComponent<engine::MeshFilter>()->SetSharedMesh(mesh.get());
  look->AddComponent<engine::MeshRenderer>();
  GameObject* blob = GameObject::Create("Blob");
  // The blob stays inactive until its target is set, so the component wakes with the target in
  // place.
  blob->SetActive(false);
  blob->transform()->SetPosition({0, -1, 0});
  blob->transform()->SetLocalScale({3, 1, 3});
  blob->AddComponent<zanthe::SimpleShadow>()->target = toy->transform();
  blob->SetActive(true);
  // This frame runs with the toy still at scale 1. It ties the blob's own scale (3, 1, 3) to a
  // target scale of 1, which the later figures are measured against.
  Frame();
  toy->transform()->SetPosition({4, 7, 2});
  toy->transform()->SetLocalScale({2, 1, 0.5f});
  // The turn is there to be undone: the next frame has to put the blob back to no rotation.
  blob->transform()->SetRotation(engine::Quaternion::Euler(0, 40, 0));
  Frame();
  // x and z come from the target while y stays at the blob's own -1, although the toy rose to 7.
  EXPECT_EQ(blob->transform()->position(), Vector3(4, -1, 2));
  // Each ground axis is the starting scale times the target's: 3 x 2 = 6 along x and 3 x 0.5 = 1.5
  // along z.
  EXPECT_NEAR(blob->transform()->localScale().x, 6.0f, 1e-4f);
  EXPECT_FLOAT_EQ(blob->transform()->localScale().y, 1.0f);
  EXPECT_NEAR(blob->transform()->localScale().z, 1.5f, 1e-4f);
  EXPECT_EQ(blob->transform()->rotation(), engine::Quaternion::Identity());
}

TEST_F(SceneHelpersTest, SimpleShadowOfAFlatTargetGetsNoNaN) {
  auto flat = Box({2, 2, 0});
  GameObject* toy = GameObject::Create("Toy");
  toy->AddComponent<engine::MeshFilter>()->SetSharedMesh(flat.get());
  toy->AddComponent<engine::MeshRenderer>();
  GameObject* blob = GameObject::Create("Blob");
  blob->SetActive(false);
  blob->AddComponent<zanthe::SimpleShadow>()->target = toy->transform();
  blob->SetActive(true);
  Frames(2);
  // The mesh has no depth, so a ratio of sizes along z would be 0 / 0. A NaN compares unequal to
  // everything, so this check fails on one as well as on a wrong number.
  EXPECT_FLOAT_EQ(blob->transform()->localScale().z, 0.0f);
}

TEST_F(SceneHelpersTest, BlendShapeDriversSetWeightsAndSkipShapesARendererLacks) {
  auto mesh = Box({1, 1, 1});
  engine::BlendShapeFrame frame;
  // One offset for each vertex of the mesh, and Box makes three.
  frame.deltaVertices = std::vector<Vector3>(3, Vector3(0, 1, 0));
  mesh->AddBlendShapeFrame("grow", 100.0f, frame.deltaVertices, {}, {});
  GameObject* g = GameObject::Create("Arm");
  auto* skin = g->AddComponent<engine::SkinnedMeshRenderer>();
  skin->SetSharedMesh(mesh.get());
  GameObject* a = GameObject::Create("driverA");
  GameObject* b = GameObject::Create("driverB");
  // The x scale of a driver is read as a share of full weight, so 0.25 should give 25 of 100.
  a->transform()->SetLocalScale({0.25f, 1, 1});
  auto* driver = g->AddComponent<zanthe::BlendShapeDriver>();
  // Drivers pair with shapes by index. The mesh has only shape 0, so driverB points at a shape 1
  // that does not exist.
  driver->AddBlendShapeDriver({a->transform(), b->transform()}, {skin});
  Frames(3);
  EXPECT_FLOAT_EQ(skin->GetBlendShapeWeight(0), 25.0f);
  EXPECT_TRUE(errors.empty());  // the missing second shape is skipped, not refused each frame
}

// A root with no behaviour of its own. The tests that use it put one in the scene before adding
// the components they check.
class SettingsRoot : public zanthe::RootBehaviour<SettingsRoot> {
  ENGINE_OBJECT(SettingsRoot, zanthe::RootBehaviour<SettingsRoot>)
};

TEST_F(SceneHelpersTest, RenderSettingsApplyOnceToTheOwnOrTheGivenRenderer) {
  GameObject::Create("root")->AddComponent<SettingsRoot>();
  // The material reports the shader's queue of 2000 until it is given its own, so 2000 is what the
  // shared material must still show at the end.
  engine::Shader shader{"SettingsTest", std::vector<engine::ShaderProperty>{}, 2000, 1};
  engine::Material shared(&shader);
  GameObject* g = GameObject::Create("Sign");
  // Both layer components and the queue component get their values while the object is inactive,
  // since the values have to be there when they wake.
  g->SetActive(false);
  auto* own = g->AddComponent<engine::MeshRenderer>();
  own->SetSharedMaterial(&shared);
  auto* other = GameObject::Create("Other")->AddComponent<engine::MeshRenderer>();
  // This one names no renderer and falls back to the one on its own object. The second names
  // another object's renderer, and the two must not overwrite each other.
  auto* layer = g->AddComponent<zanthe::SetSortingLayer>();
  layer->sortingLayerName = "Foreground";
  layer->sortingOrder = 7;
  auto* given = g->AddComponent<zanthe::SetSortingLayer>();
  given->rendererRef = other;
  given->sortingLayerName = "Background";
  given->sortingOrder = -2;
  g->AddComponent<zanthe::SetRenderQueue>()->renderQueue = 3100;
  g->SetActive(true);
  Frames(2);
  EXPECT_EQ(own->sortingLayerName(), "Foreground");
  EXPECT_EQ(own->sortingOrder(), 7);
  EXPECT_EQ(other->sortingLayerName(), "Background");
  EXPECT_EQ(other->sortingOrder(), -2);
  EXPECT_EQ(own->sharedMaterial()->renderQueue(), 3100);
  EXPECT_EQ(shared.renderQueue(), 2000);  // the renderer's own copy took it
}

TEST_F(SceneHelpersTest, ShadowOffsetCorrectionTurnsWithTheGivenParent) {
  GameObject::Create("root")->AddComponent<SettingsRoot>();
  GameObject* body = GameObject::Create("Body");
  GameObject* blob = GameObject::Create("Blob", body->transform());
  blob->SetActive(false);
  blob->transform()->SetLocalRotation(engine::Quaternion::Euler(90, 0, 0));
  blob->AddComponent<zanthe::ShadowOffsetCorrection>()->parentRotation = body->transform();
  blob->SetActive(true);
  // These frames run with the parent unturned, so the blob's starting rotation is the plain 90
  // degrees about x.
  Frames(2);
  body->transform()->SetRotation(engine::Quaternion::Euler(0, 0, 60));
  Frame();
  // The blob's own rotation comes first in the product and the parent's second. Ordinary parenting
  // would give the reverse order, and the two differ because quaternion products do not commute,
  // so the component has to write the rotation itself.
  EXPECT_EQ(blob->transform()->rotation(), engine::Quaternion::Euler(90, 0, 0) * engine::Quaternion::Euler(0, 0, 60));
}

// LoadOn is handed a type that exists only in this test, so it works by member name. A field
// renamed here, or a new one copied by LoadOn and not added here, stops the test from compiling.
struct Eyes {
  Vector2 blinkWaitVariation, blinkInTime, blinkOutTime, blinkClosedTime, hideTime;
  engine::AnimationCurve blinkInCurve, blinkOutCurve, blinkHideCurve, hideCurve, revealCurve;
  float blinkHideTime = 0, hideMotionTime = 0, revealMotionTime = 0;
  engine::Handle<engine::Material> eyesMaterial;
};

TEST(EyeConfigTest, LoadOnCopiesTheTimingButNotTheBlinkHideCurve) {
  zanthe::EyeConfigScriptableObject config;
  // A material without a shader will do, because only its address is compared.
  engine::Material m(nullptr);
  config.blinkWaitVariation = {1, 2};
  config.blinkClosedTime = {0.1f, 0.2f};
  config.blinkHideTime = 0.3f;
  config.revealMotionTime = 0.7f;
  config.hideTime = {4, 5};
  config.hideCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  // Flat at 5 here and flat at 2 on the eyes below, so one sample tells which curve the eyes hold
  // after loading.
  config.blinkHideCurve = engine::AnimationCurve::Linear(0, 5, 1, 5);
  config.eyesMaterial = &m;
  Eyes eyes;
  eyes.blinkHideCurve = engine::AnimationCurve::Linear(0, 2, 1, 2);
  config.LoadOn(eyes);
  EXPECT_EQ(eyes.blinkWaitVariation, Vector2(1, 2));
  EXPECT_EQ(eyes.blinkClosedTime, Vector2(0.1f, 0.2f));
  EXPECT_FLOAT_EQ(eyes.blinkHideTime, 0.3f);
  EXPECT_FLOAT_EQ(eyes.revealMotionTime, 0.7f);
  EXPECT_EQ(eyes.hideTime, Vector2(4, 5));
  EXPECT_FLOAT_EQ(eyes.hideCurve.Evaluate(0.5f), 0.5f);
  EXPECT_EQ(eyes.eyesMaterial.Get(), &m);
  // Still 2, the eyes' own value: this curve is the one LoadOn leaves alone.
  EXPECT_FLOAT_EQ(eyes.blinkHideCurve.Evaluate(0.5f), 2.0f);
}

// Puts a fade quad on a camera and wakes it with a linear curve, so that the fade value rises
// evenly with time. The tests then step frames and read either the quad's state or the draw
// requests it left.
class FadeQuadTest : public EffectsTest {
 protected:
  FadeQuadTest() {
    GameObject* cam = GameObject::Create("Camera");
    // Waking replaces the material with a copy, so the camera object has to stay inactive until
    // the material and curve are assigned.
    cam->SetActive(false);
    cam->AddComponent<engine::Camera>();
    quad = cam->AddComponent<zanthe::FadeQuad>();
    quad->material = &shared;
    quad->fadeCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
    cam->SetActive(true);
  }
  // Members are initialised in this order before the constructor body runs. The render system is
  // therefore there before the camera is made, and the shader before the material that points at
  // it.
  engine::RenderSystem render{runtime};
  engine::Shader shader{"FadeQuadTest", std::vector<engine::ShaderProperty>{}, 3000, 1};
  engine::Material shared{&shader};
  zanthe::FadeQuad* quad = nullptr;
};

TEST_F(FadeQuadTest, DrawsOneScreenQuadAfterItsCameraJustInFrontOfTheNearClip) {
  Frame();
  const engine::Camera* camera = quad->GetComponent<engine::Camera>();
  // The quad draws from the first frame without any fade having been asked for.
  ASSERT_EQ(engine::Graphics::lastFrame().size(), 1u);
  const engine::DrawMeshRequest& r = engine::Graphics::lastFrame()[0];
  EXPECT_TRUE(r.pixelQuad);
  EXPECT_EQ(r.material.Get(), quad->material.Get());
  EXPECT_EQ(r.pass, 0);
  EXPECT_EQ(r.camera.Get(), camera);
  // The quad sits 0.1 beyond the near plane; on or before that plane the camera could clip it.
  EXPECT_FLOAT_EQ(r.pixelDepth, camera->nearClipPlane() + 0.1f);
  EXPECT_EQ(r.pixelRect.width, camera->pixelRect().width);
  // This uncovers the picture at once, so the next frame holds no draw request, not even one for a
  // fully transparent quad.
  quad->FadeInNow();
  Frame();
  EXPECT_TRUE(engine::Graphics::lastFrame().empty());
}

TEST_F(FadeQuadTest, WakesWithItsOwnMaterialOneHundredQueuesHigher) {
  EXPECT_EQ(zanthe::FadeQuad::Instance(), quad);
  ASSERT_NE(quad->material.Get(), &shared);
  // The copy ends at 3000 + 100 = 3100 while the shared material stays at 3000.
  EXPECT_EQ(quad->material->renderQueue(), shared.renderQueue() + 100);
}

TEST_F(FadeQuadTest, FadeOutCoversThePictureAndFadeInUncoversIt) {
  EXPECT_FLOAT_EQ(quad->FadeOutWhite(false), 0.82f);
  EXPECT_TRUE(quad->IsFading());
  // Starting a fade changes nothing visible yet; the value moves only when frames run.
  EXPECT_FLOAT_EQ(quad->GetFadeValue(), 0.0f);
  // Eight frames are half a second, roughly 0.6 of the 0.82 s fade. The bounds below are wide so
  // that a frame or two of delay at the start does not matter.
  Frames(8);
  EXPECT_GT(quad->GetFadeValue(), 0.2f);
  EXPECT_LT(quad->GetFadeValue(), 0.9f);
  // Twenty frames in all make 1.25 s, well past the end of the fade.
  Frames(12);
  EXPECT_FALSE(quad->IsFading());
  EXPECT_EQ(quad->GetCurrentColor(), Color(1, 1, 1, 1));
  EXPECT_TRUE(quad->drawing());
  quad->FadeInWhite(true);
  Frames(20);
  EXPECT_FLOAT_EQ(quad->GetFadeValue(), 0.0f);
  // At a value of 0 the quad stops drawing altogether, just as after FadeInNow.
  EXPECT_FALSE(quad->drawing());
}

TEST_F(FadeQuadTest, LoadingFadeRunsAFifthOfItsDuration) {
  quad->loadingColor = Color(0.2f, 0.4f, 0.6f, 1);
  // The call returns the full 2 s it was given, although the colour change itself takes only 2 / 5
  // = 0.4 s. A caller that waits for the returned time waits longer than the fade.
  EXPECT_FLOAT_EQ(quad->FadeOutLoading(2.0f, false), 2.0f);
  // Ten frames are 0.625 s: enough for the short fade, but far too few had it run for the whole 2
  // s.
  Frames(10);  // 0.4 s, and two frames' wait
  EXPECT_TRUE(Color::Approximately(quad->GetCurrentColor(), Color(0.2f, 0.4f, 0.6f, 1)));
  EXPECT_FALSE(quad->IsFading());
}

class MeshFollowPathTest : public EffectsTest {
 protected:
  MeshFollowPathTest() {
    GameObject* g = GameObject::Create("Hose");
    spline = g->AddComponent<zanthe::FerrowSpline>();
    // Four evenly spaced control points on a straight line make the curve parameter proportional
    // to distance: z = 10t. A step of 0.25 in the parameter is then 2.5 units, which lets the
    // tests state positions and lengths as plain numbers.
    spline->points = {{0, 0, 0}, {0, 0, 10.0f / 3.0f}, {0, 0, 20.0f / 3.0f}, {0, 0, 10}};
    spline->modes = {zanthe::BezierControlPointMode::Free, zanthe::BezierControlPointMode::Free};
    bend = g->AddComponent<zanthe::MeshFollowPath>();
    bend->path = spline;
  }
  zanthe::FerrowSpline* spline = nullptr;
  zanthe::MeshFollowPath* bend = nullptr;
};

TEST_F(MeshFollowPathTest, CopiesFollowThePathWithArcLengthTextureCoordinates) {
  auto base = Box({1, 1, 1});
  bend->distributionMode = zanthe::MeshFollowPath::MeshDistributionMode::TemporalDistributed;
  // Steps of 0.25 over a parameter range of 0 to 1 give four copies, each stretched over 2.5
  // units.
  bend->temporalInterval = 0.25f;
  auto mesh = zanthe::MeshFollowPath::Bend(*base, *spline, *bend, engine::Matrix4x4::Identity());
  ASSERT_EQ(mesh->vertexCount(), 4 * base->vertexCount());
  EXPECT_EQ(mesh->triangles().size(), 4 * base->triangles().size());
  // The first copy's back vertex at the start, the last copy's front one near the end.
  EXPECT_NEAR(mesh->vertices()[0].z, 0.0f, 1e-4f);
  EXPECT_NEAR(mesh->vertices()[0].x, -0.5f, 1e-4f);
  EXPECT_NEAR(mesh->vertices().back().z, 10.0f, 0.01f);
  EXPECT_NEAR(mesh->uv()[0].x, 0.0f, 1e-4f);
  // Vertices are stored copy by copy, three to each, so index 4 is vertex 1 of the second copy.
  // That copy ends 5 units along a path of 10.
  EXPECT_NEAR(mesh->uv()[4].x, 0.5f, 0.01f);  // the second copy's front at half the length
  // Texture y by the remap table: (0, 0.5) maps y from 0.25 to 0.
  EXPECT_FLOAT_EQ(mesh->uv()[0].y, 0.25f);
}

TEST_F(MeshFollowPathTest, SpatialStepsAreAboutTheIntervalLong) {
  auto base = Box({1, 1, 1});
  // The distribution mode is left at its default here. Ten units of path in steps of 2.5 again
  // give four copies.
  bend->spatialInterval = 2.5f;
  auto mesh = zanthe::MeshFollowPath::Bend(*base, *spline, *bend, engine::Matrix4x4::Identity());
  EXPECT_EQ(mesh->vertexCount(), 4 * base->vertexCount());
}

TEST_F(MeshFollowPathTest, StopsSwitchedOffAtPlayAndRebuildsOnlyWhenAsked) {
  auto base = Box({1, 1, 1});
  bend->baseMesh = base.get();
  bend->gameObject()->AddComponent<engine::MeshFilter>();
  Frame();
  EXPECT_FALSE(bend->enabled());
  // EditorUpdate returns true when it has rebuilt the mesh and false when there was nothing to do.
  // It works although the component has switched itself off.
  EXPECT_TRUE(bend->EditorUpdate());
  EXPECT_NE(bend->GetComponent<engine::MeshFilter>()->sharedMesh(), nullptr);
  EXPECT_FALSE(bend->EditorUpdate());
  // Asking again makes the next EditorUpdate rebuild, though no setting has changed.
  bend->UpdateMesh();
  EXPECT_TRUE(bend->EditorUpdate());
}

}  // namespace
}  // namespace effects_test
