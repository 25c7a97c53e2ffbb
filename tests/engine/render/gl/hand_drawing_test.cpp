/*
 * Checks meshes that behaviours draw themselves from the camera's post-render event, by both the
 * pixels and the recorded requests. Each behaviour subscribes when enabled and drops the
 * subscription when disabled; the event passes in the camera that has just rendered, and the
 * handler decides whether to draw for it. The draws use the pass chosen last with SetPass, so each
 * SetPass must come right before its draw. The fixture swaps in a renderer whose shader table
 * knows a two-pass stencil shader.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/event.h"
#include "engine/object/behaviour.h"
#include "engine/render/graphics.h"
#include "tests/engine/render/gl/gl_fixture.h"

using namespace engine;
using testing_support::NearColor;

namespace {

constexpr int kLiquidLayer = 4;
constexpr int kOtherLayer = 5;

// Draws a liquid by hand for every camera that renders its layer: the stencil mesh marks where
// the liquid may show, the liquid fills it, the stencil's second pass clears the mark, the glass
// goes over it.
class HandDrawnFlask : public Behaviour {
  ENGINE_OBJECT(HandDrawnFlask, Behaviour)

 public:
  // Borrowed pointers that Draw uses unchecked, so all four must be set before the first frame
  // after the component is added.
  Mesh* mesh = nullptr;
  Material* stencil = nullptr;
  Material* liquid = nullptr;
  Material* glass = nullptr;

 protected:
  void OnEnable() override {
    // The callback captures this, so the subscription must not outlast the enabled component;
    // OnDisable resets it.
    hook_ = Camera::onPostRender().Subscribe([this](Camera& camera) { Draw(camera); });
  }
  void OnDisable() override { hook_.Reset(); }

 private:
  void Draw(Camera& camera) {
    // The event is shared by all cameras, so one that does not render this object's layer has to
    // be turned away here.
    if (!camera.Renders(gameObject()->layer())) return;
    // The mark covers x from -1 to 1, about columns 26 to 38 in the test's view. The liquid
    // reaches from -3 to 3, about 15 to 49, and is cut down to the mark.
    const Matrix4x4 small = Matrix4x4::Scale({2, 2, 1});
    stencil->SetPass(0);
    Graphics::DrawMeshNow(mesh, small);
    liquid->SetPass(0);
    Graphics::DrawMeshNow(mesh, Matrix4x4::Scale({6, 6, 1}));
    // Same mesh and matrix as the first pass, so exactly the marked pixels are cleared. A mark
    // left behind would let later stencil-tested draws show there.
    stencil->SetPass(1);
    Graphics::DrawMeshNow(mesh, small);
    glass->SetPass(0);
    Graphics::DrawMeshNow(mesh, Matrix4x4::Translate({3.5f, 0, 0}));
  }
  Subscription hook_;
};

// Covers its camera's picture after the camera renders, as a fade does.
class ScreenFade : public Behaviour {
  ENGINE_OBJECT(ScreenFade, Behaviour)

 public:
  Material* material = nullptr;

 protected:
  void OnEnable() override {
    hook_ = Camera::onPostRender().Subscribe([this](Camera& camera) {
      // Only the camera on the same object is faded; without the test each camera in the scene
      // would get a quad.
      if (&camera != GetComponent<Camera>()) return;
      material->SetPass(0);
      // Slightly beyond the near plane, so the quad is not clipped and lies in front of nearly
      // everything in the view.
      Graphics::DrawPixelQuadNow(camera.pixelRect(), camera.nearClipPlane() + 0.1f);
    });
  }
  void OnDisable() override { hook_.Reset(); }

 private:
  Subscription hook_;
};

class HandDrawingTest : public testing_support::GlRenderTest {
 protected:
  void SetUp() override {
    GlRenderTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    ShaderTable table;
    ShaderLook stencil = ShaderLook::For(GlProgram::StencilWrite);
    // Copied before passes is filled, so the second pass is a plain look that differs from the
    // first only in writing 0.
    ShaderLook clear = stencil;
    clear.stencilRef = 0;
    stencil.passes = {stencil, clear};
    table.Set("FlaskStencil", stencil);
    // Assigning renderer_ destroys the renderer made by the base SetUp, so the render system must
    // let go of its raw pointer first.
    render_.SetBackend(nullptr);
    std::string error;
    renderer_ = GlRenderer::Create(*surface_, table, &error);
    ASSERT_TRUE(renderer_) << error;
    render_.SetBackend(renderer_.get());
  }

  Material* Stencil() {
    // The name has to match the table entry set in SetUp. The fixture's lists own both objects,
    // and the material points at the shader.
    shaders_.push_back(std::make_unique<Shader>("FlaskStencil", std::vector<ShaderProperty>{}, 1900, 2));
    materials_.push_back(std::make_unique<Material>(shaders_.back().get()));
    return materials_.back().get();
  }
};

TEST_F(HandDrawingTest, AFlaskDrawsItsPassesInOrderForTheCamerasThatRenderItsLayer) {
  Camera* room = MakeCamera("Room", {0, 0, -10}, 0);
  room->SetCullingMask(~(1 << kOtherLayer));
  Camera* other = MakeCamera("Other", {0, 0, -10}, 1);
  other->SetCullingMask(1 << kOtherLayer);
  // Keeps the picture and the stencil left by the room camera, so the yellow quad can reveal a
  // leftover mark.
  other->SetClearFlags(CameraClearFlags::Nothing);
  // Shows wherever the flask left its stencil mark: nowhere, once the second pass cleared it.
  MakeQuad({0, 0, 0}, 40, MakeMaterial("StencilTest", Color::Yellow()), kOtherLayer);

  GameObject* g = GameObject::Create("Flask");
  g->SetLayer(kLiquidLayer);
  auto* flask = g->AddComponent<HandDrawnFlask>();
  flask->mesh = Quad();
  flask->stencil = Stencil();
  flask->liquid = MakeMaterial("StencilTest", Color::Red());
  flask->glass = MakeMaterial("UnlitColor", Color::Green());

  const Picture image = Frame();
  // At about 5.5 pixels per unit, column 32 is inside the mark, 42 is within the liquid's mesh but
  // outside the mark, and 51 falls on the glass, which spans about 49 to 54.
  EXPECT_TRUE(NearColor(image.Pixel(32, 32), Color::Red()));    // liquid inside the mark
  EXPECT_TRUE(NearColor(image.Pixel(42, 32), Color::Blue()));   // liquid outside it: clipped
  EXPECT_TRUE(NearColor(image.Pixel(51, 32), Color::Green()));  // the glass
  EXPECT_TRUE(NearColor(image.Pixel(2, 2), Color::Blue()));

  struct Want {
    Material* material;
    int pass;
  };
  const Want want[] = {{flask->stencil, 0}, {flask->liquid, 0}, {flask->stencil, 1}, {flask->glass, 0}};
  const std::vector<DrawMeshRequest>& drawn = Graphics::lastFrame();
  // Also keeps the loop within the four entries of want.
  ASSERT_EQ(drawn.size(), 4u);  // none for the camera without the liquid's layer
  for (std::size_t i = 0; i < drawn.size(); ++i) {
    EXPECT_TRUE(drawn[i].immediate);
    EXPECT_TRUE(drawn[i].material.Refers(want[i].material)) << i;
    EXPECT_EQ(drawn[i].pass, want[i].pass) << i;
    EXPECT_TRUE(drawn[i].camera.Refers(room)) << i;
  }
}

TEST_F(HandDrawingTest, AFadeQuadCoversTheWholePictureAfterItsCameraRenders) {
  Camera* camera = MakeCamera("Camera", {0, 0, -10});
  MakeQuad({0, 0, 0}, 4, MakeMaterial("UnlitColor", Color::Red()));
  // Added to the camera's own object, where the fade looks for the camera to match.
  auto* fade = camera->gameObject()->AddComponent<ScreenFade>();
  fade->material = MakeMaterial("ScreenColor", Color(1, 1, 1, 0.5f));

  const Picture image = Frame();
  // Half white over red gives (1, 0.5, 0.5) and over blue (0.5, 0.5, 1); the two opposite corners
  // show that the quad reaches the picture's edges.
  EXPECT_TRUE(NearColor(image.Pixel(32, 32), Color(1, 0.5f, 0.5f)));  // the quad, half covered
  EXPECT_TRUE(NearColor(image.Pixel(0, 0), Color(0.5f, 0.5f, 1)));    // the background too
  EXPECT_TRUE(NearColor(image.Pixel(63, 63), Color(0.5f, 0.5f, 1)));
  const std::vector<DrawMeshRequest>& drawn = Graphics::lastFrame();
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_TRUE(drawn[0].pixelQuad);
  EXPECT_FLOAT_EQ(drawn[0].pixelDepth, camera->nearClipPlane() + 0.1f);
  EXPECT_EQ(drawn[0].pixelRect.width, 64.0f);
}

}  // namespace
