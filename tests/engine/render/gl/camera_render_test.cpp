/*
 * Renders small scenes through real cameras into the fixture's 64 x 64 screen and checks single
 * pixels or whole areas of the picture read back. Each test builds cameras, materials and quads
 * with the fixture's helpers, calls Frame() and compares colours with a tolerance; several then
 * change a setting and render again. Blue stands for a camera's cleared background throughout, so
 * a blue pixel means that a camera cleared there and nothing covered it. Pixel rows count from the
 * bottom, as screen points do.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/render/texture.h"
#include "tests/engine/render/gl/gl_fixture.h"

using namespace engine;
using testing_support::NearColor;

namespace {

// Adds a check of a whole picture against the camera's own projection, so the rasterised result
// and WorldToScreenPoint have to agree.
class CameraRenderTest : public testing_support::GlRenderTest {
 protected:
  // Pixels more than a pixel inside the quad's projected corners are its colour, pixels more
  // than a pixel outside are the background.
  void ExpectQuadAt(const Picture& image, const Camera& camera, const Vector3& center, float size, const Color& inside,
                    const Color& outside) {
    // Two opposite corners are enough because the quad faces the camera: its projection is an
    // upright rectangle.
    const Vector3 lo = camera.WorldToScreenPoint(center - Vector3(size / 2, size / 2, 0));
    const Vector3 hi = camera.WorldToScreenPoint(center + Vector3(size / 2, size / 2, 0));
    for (int y = 0; y < kSize; ++y) {
      for (int x = 0; x < kSize; ++x) {
        const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
        // Pixels are judged by their centres, and a band around each edge is left unchecked. A
        // quad of size 4 at distance 10 with a 60 degree view spans about 20.9 to 43.1, so columns
        // 22 to 41 must be inside, columns up to 19 and from 44 on are outside, and 20, 21, 42 and
        // 43 may be either.
        const bool in = px > lo.x + 1 && px < hi.x - 1 && py > lo.y + 1 && py < hi.y - 1;
        const bool out = px < lo.x - 1 || px > hi.x + 1 || py < lo.y - 1 || py > hi.y + 1;
        if (in) {
          EXPECT_TRUE(NearColor(image.Pixel(x, y), inside)) << "inside at " << x << ", " << y;
        } else if (out) {
          EXPECT_TRUE(NearColor(image.Pixel(x, y), outside)) << "outside at " << x << ", " << y;
        }
      }
    }
  }
};

TEST_F(CameraRenderTest, ARedQuadCoversThePixelsItsProjectionSays) {
  struct Case {
    const char* what;
    bool orthographic;
    Vector3 quadAt;
    float size;
    float fieldOfView;
  };
  const Case cases[] = {
      {"perspective, centred", false, {0, 0, 0}, 4, 60},
      {"perspective, off centre and nearer", false, {1.5f, -1, -3}, 2, 60},
      {"a narrow field of view", false, {0, 0, 0}, 2, 25},
      {"orthographic", true, {-2, 1, 5}, 3, 60},
  };
  Camera* camera = MakeCamera("Camera", {0, 0, -10});
  Material* red = MakeMaterial("UnlitColor", Color::Red());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    camera->SetOrthographic(c.orthographic);
    camera->SetOrthographicSize(5);
    camera->SetFieldOfView(c.fieldOfView);
    MeshRenderer* quad = MakeQuad(c.quadAt, c.size, red);
    ExpectQuadAt(Frame(), *camera, c.quadAt, c.size, Color::Red(), Color::Blue());
    Object::Destroy(quad->gameObject());
    // Runs a frame after the destroy so that this case's quad is gone before the next one is
    // drawn.
    Frame();
  }
}

TEST_F(CameraRenderTest, TheViewportRectPlacesTheCamerasPicture) {
  Camera* camera = MakeCamera("Camera", {0, 0, -10});
  // On 64 pixels this is x from 32 to 64 and y from 0 to 32, so (48, 16) is its middle, (16, 16)
  // lies left of it and (48, 48) above it. The black there, not blue, shows that the camera's
  // clear stays within its rect too.
  camera->SetRect({0.5f, 0.0f, 0.5f, 0.5f});  // the bottom-right quarter
  MakeQuad({0, 0, 0}, 100, MakeMaterial("UnlitColor", Color::Red()));
  const Picture image = Frame();
  EXPECT_TRUE(NearColor(image.Pixel(48, 16), Color::Red()));
  EXPECT_TRUE(NearColor(image.Pixel(16, 16), Color::Black()));  // no camera drew there
  EXPECT_TRUE(NearColor(image.Pixel(48, 48), Color::Black()));
}

TEST_F(CameraRenderTest, ACamerasCullingMaskHidesALayer) {
  Camera* camera = MakeCamera("Camera", {0, 0, -10});
  MakeQuad({0, 0, 0}, 4, MakeMaterial("UnlitColor", Color::Red()), 8);
  // Every layer but the quad's; the second mask holds that layer alone, so the same quad appears
  // without being touched.
  camera->SetCullingMask(~(1 << 8));
  EXPECT_TRUE(NearColor(Frame().Pixel(32, 32), Color::Blue()));
  camera->SetCullingMask(1 << 8);
  EXPECT_TRUE(NearColor(Frame().Pixel(32, 32), Color::Red()));
}

TEST_F(CameraRenderTest, TheLaterCameraDrawsOverTheEarlier) {
  // Depth 5 against 0 makes this camera draw second, whatever the order of creation.
  Camera* back = MakeCamera("Back", {0, 0, -10}, 5);
  Camera* front = MakeCamera("Front", {0, 0, -10}, 0);  // made second but lower: drawn first
  back->SetCullingMask(1 << 9);
  front->SetCullingMask(1 << 8);
  // Clears depth but keeps colour: the first camera's red stays wherever this one draws nothing,
  // and the farther green quad is not rejected by the depth of the nearer red one.
  back->SetClearFlags(CameraClearFlags::Depth);
  MakeQuad({0, 0, 0}, 40, MakeMaterial("UnlitColor", Color::Red()), 8);
  MakeQuad({0, 0, 5}, 2, MakeMaterial("UnlitColor", Color::Green()), 9);  // behind the red one
  const Picture image = Frame();
  EXPECT_TRUE(NearColor(image.Pixel(32, 32), Color::Green()));  // depth was cleared between
  EXPECT_TRUE(NearColor(image.Pixel(4, 4), Color::Red()));
  // With a colour clear the second camera wipes the first one's picture, so the corner turns from
  // red to yellow.
  back->SetClearFlags(CameraClearFlags::SolidColor);
  back->SetBackgroundColor(Color::Yellow());
  EXPECT_TRUE(NearColor(Frame().Pixel(4, 4), Color::Yellow()));
}

TEST_F(CameraRenderTest, AnAlphaOfOneHalfBlendsWithWhatIsBehind) {
  MakeCamera("Camera", {0, 0, -10});
  Material* half = MakeMaterial("AlphaBlend", Color(1, 0, 0, 0.5f));
  MakeQuad({0, 0, 0}, 4, half);
  EXPECT_TRUE(NearColor(Frame().Pixel(32, 32), Color(0.5f, 0, 0.5f)));
  // The colour's own alpha is now 1, so the blend comes from _Alpha: a quarter of red over three
  // quarters of blue.
  half->SetColor("_Color", Color::Red());
  half->SetFloat("_Alpha", 0.25f);
  EXPECT_TRUE(NearColor(Frame().Pixel(32, 32), Color(0.25f, 0, 0.75f)));
}

// Blending depends on the order, so the colour tells which quad was drawn last: the wrong order
// would end at (0.25, 0.5, 0.25).
TEST_F(CameraRenderTest, TransparentDrawsGoBackToFront) {
  MakeCamera("Camera", {0, 0, -10});
  Material* near = MakeMaterial("AlphaBlend", Color(1, 0, 0, 0.5f));
  Material* far = MakeMaterial("AlphaBlend", Color(0, 1, 0, 0.5f));
  MakeQuad({0, 0, 0}, 4, near);  // made first, but nearer: drawn last
  MakeQuad({0, 0, 2}, 4, far);
  // Blue, then half green, then half red over that.
  EXPECT_TRUE(NearColor(Frame().Pixel(32, 32), Color(0.5f, 0.25f, 0.25f)));
}

TEST_F(CameraRenderTest, AStencilMaskClipsWhatTestsAgainstIt) {
  MakeCamera("Camera", {0, 0, -10});
  Material* mask = MakeMaterial("StencilWrite", Color::White());
  Material* clipped = MakeMaterial("StencilTest", Color::Red());
  mask->SetRenderQueue(1900);  // the mask first
  // Covers x from -5 to 0 and y from -2.5 to 2.5, about columns 4 to 32 and rows 18 to 46. The red
  // quad fills the view, so only the stencil can keep it from (44, 32), right of the mask, and
  // (24, 60), above it.
  MakeQuad({-2.5f, 0, 0}, 5, mask);
  MakeQuad({0, 0, 0}, 40, clipped);
  const Picture image = Frame();
  EXPECT_TRUE(NearColor(image.Pixel(24, 32), Color::Red()));   // inside the mask
  EXPECT_TRUE(NearColor(image.Pixel(44, 32), Color::Blue()));  // outside it
  EXPECT_TRUE(NearColor(image.Pixel(24, 60), Color::Blue()));
}

TEST_F(CameraRenderTest, ARenderTextureDrawnByOneCameraShowsOnAQuadOfAnother) {
  RenderTexture target(16, 16, 24);
  // Depth -1 puts it before the screen camera, so the texture is filled by the time the quad
  // samples it in the same frame. The green background would show on that quad if the yellow one
  // failed to cover the texture.
  Camera* offscreen = MakeCamera("Offscreen", {100, 0, -10}, -1);
  offscreen->SetTargetTexture(&target);
  offscreen->SetBackgroundColor(Color::Green());
  offscreen->SetCullingMask(1 << 8);
  MakeQuad({100, 0, 0}, 40, MakeMaterial("UnlitColor", Color::Yellow()), 8);  // fills the texture's view
  Camera* screen = MakeCamera("Screen", {0, 0, -10}, 0);
  screen->SetCullingMask(1 << 0);
  Material* showing = MakeMaterial("UnlitTexture", Color::White());
  showing->SetMainTexture(&target);
  MakeQuad({0, 0, 0}, 4, showing);
  const Picture image = Frame();
  EXPECT_TRUE(NearColor(image.Pixel(32, 32), Color::Yellow()));
  // Blue here means that the offscreen camera's picture went to its texture and not to the screen.
  EXPECT_TRUE(NearColor(image.Pixel(2, 2), Color::Blue()));
}

}  // namespace

namespace {

// A yellow picture drawn into a target of each format keeps the channels the format has.
TEST_F(CameraRenderTest, ARenderTextureKeepsTheChannelsOfItsFormat) {
  struct Case {
    RenderTextureFormat format;
    Color shown;
  };
  const Case cases[] = {
      {RenderTextureFormat::Default, Color::Yellow()},
      {RenderTextureFormat::R8, Color::Red()},
      {RenderTextureFormat::RHalf, Color::Red()},
  };
  RenderTexture target(16, 16, 0);
  Camera* offscreen = MakeCamera("Offscreen", {100, 0, -10}, -1);
  offscreen->SetTargetTexture(&target);
  offscreen->SetCullingMask(1 << 8);
  MakeQuad({100, 0, 0}, 40, MakeMaterial("UnlitColor", Color::Yellow()), 8);
  Camera* screen = MakeCamera("Screen", {0, 0, -10}, 0);
  screen->SetCullingMask(1 << 0);
  Material* showing = MakeMaterial("UnlitTexture", Color::White());
  showing->SetMainTexture(&target);
  MakeQuad({0, 0, 0}, 4, showing);
  for (const Case& c : cases) {
    // Stops the test on a device without the format, where the colour expected for it would mean
    // nothing.
    ASSERT_TRUE(SystemInfo::SupportsRenderTextureFormat(c.format));
    // The same texture changes format between frames, so the renderer has to follow a change on a
    // target it has already drawn into. Yellow loses its green in the one-channel formats and
    // reads back as red.
    target.SetFormat(c.format);
    EXPECT_EQ(target.format(), c.format);
    const Picture image = Frame();
    EXPECT_TRUE(NearColor(image.Pixel(32, 32), c.shown)) << RenderTextureFormatName(c.format);
    EXPECT_TRUE(NearColor(image.Pixel(2, 2), Color::Blue())) << RenderTextureFormatName(c.format);
  }
}

}  // namespace
