/*
 * Renders small scenes through the GL backend and checks single pixels, picking each spot by its
 * world position. A test builds objects and materials, calls Frame for a picture, and the
 * fixture's camera turns world points into pixels of it. The expected blue is the background, so a
 * blue sample means nothing was drawn there. Later frames in a test reuse the same objects, so a
 * change to a material or renderer shows in the next picture. Two tests swap in a backend with
 * their own shader table, and the blob tests build on the same fixture with one quad that shows a
 * field as brightness.
 */
#include <gtest/gtest.h>

#include "engine/particles/line_renderer.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/particle_system_renderer.h"
#include "engine/particles/trail_renderer.h"
#include "engine/render/graphics.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/texture.h"
#include "tests/engine/render/gl/gl_fixture.h"

using namespace engine;
using testing_support::NearColor;

namespace {

// The camera sees x and y in -5.77..5.77 at z = 0: 64 pixels over 11.5 units, 5.5 pixels a unit.
class RendererKindsTest : public testing_support::GlRenderTest {
 protected:
  // A skip or fatal failure in the base returns only from the base's own SetUp, so it has to be
  // checked here before the camera is made.
  void SetUp() override {
    GlRenderTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    camera = MakeCamera("Camera", {0, 0, -10});
  }

  Vector3 ScreenOf(const Vector3& world) const { return camera->WorldToScreenPoint(world); }
  // The cast drops the fraction, which gives the pixel that contains the point: x = -2 lands near
  // 20.9 and reads column 20. The camera must not move between Frame and this call, or the sample
  // misses the spot that was drawn.
  Color32 At(const Picture& image, const Vector3& world) const {
    const Vector3 s = ScreenOf(world);
    return image.Pixel(static_cast<int>(s.x), static_cast<int>(s.y));
  }

  // The same key at both ends keeps the colour constant along the whole length. Alpha has its own
  // keys, so c.a is passed a second time.
  static Gradient Solid(const Color& c) { return Gradient({{c, 0.0f}, {c, 1.0f}}, {{c.a, 0.0f}, {c.a, 1.0f}}); }

  Camera* camera = nullptr;
};

TEST_F(RendererKindsTest, ASpriteShowsItsRectOfTheTextureTintedByItsColour) {
  Texture2D texture(2, 1);
  texture.SetFilterMode(FilterMode::Point);
  texture.SetPixel(0, 0, Color::Red());
  texture.SetPixel(1, 0, Color::Green());
  texture.Apply();
  // One pixel at 0.25 pixels a unit is 4 units, and the centred pivot spreads them over -2 to 2.
  // The samples at 1.8 lie just inside the sprite and the one at 2.3 just outside.
  Sprite sprite(&texture, Rect{1, 0, 1, 1}, {0.5f, 0.5f}, 0.25f);  // the green pixel, 4 units wide
  GameObject* g = GameObject::Create("Sprite");
  auto* renderer = g->AddComponent<SpriteRenderer>();
  renderer->SetSprite(&sprite);
  Picture image = Frame();
  EXPECT_TRUE(NearColor(At(image, {0, 0, 0}), Color::Green()));
  EXPECT_TRUE(NearColor(At(image, {1.8f, 1.8f, 0}), Color::Green()));
  EXPECT_TRUE(NearColor(At(image, {2.3f, 0, 0}), Color::Blue()));
  // Half alpha mixes the green sprite evenly with the blue background, which gives (0, 0.5, 0.5).
  renderer->SetColor(Color(1, 1, 1, 0.5f));
  image = Frame();
  EXPECT_TRUE(NearColor(At(image, {0, 0, 0}), Color(0, 0.5f, 0.5f)));
}

TEST_F(RendererKindsTest, ALineIsAStripOfItsWidthThroughItsPositions) {
  GameObject* g = GameObject::Create("Line");
  auto* line = g->AddComponent<LineRenderer>();
  // With width 1 the first leg covers y from -2.5 to -1.5 and the second x from 2.5 to 3.5. The
  // origin is the midpoint between the last position and the first, so blue there also shows that
  // the strip is not closed into a loop.
  line->SetPositions({{-3, -2, 0}, {3, -2, 0}, {3, 2, 0}});
  line->widthMultiplier = 1.0f;
  line->colorGradient = Solid(Color::White());
  line->SetSharedMaterial(MakeMaterial("UnlitColor", Color::Red()));
  const Picture image = Frame();
  EXPECT_TRUE(NearColor(At(image, {0, -2, 0}), Color::Red()));
  EXPECT_TRUE(NearColor(At(image, {3, 0, 0}), Color::Red()));
  EXPECT_TRUE(NearColor(At(image, {0, -3, 0}), Color::Blue()));  // past half the width
  EXPECT_TRUE(NearColor(At(image, {0, 0, 0}), Color::Blue()));
}

TEST_F(RendererKindsTest, ATrailRunsFromItsRecordedPointsToItsObject) {
  GameObject* g = GameObject::Create("Trail");
  g->transform()->SetPosition({3, 1, 0});
  auto* trail = g->AddComponent<TrailRenderer>();
  // The material below is white, so yellow can only reach the picture through the trail's vertex
  // colours.
  trail->colorGradient = Solid(Color::Yellow());
  trail->AddPosition({-3, 1, 0});
  trail->SetSharedMaterial(MakeMaterial("VertexColor", Color::White()));
  const Picture image = Frame();
  EXPECT_TRUE(NearColor(At(image, {0, 1, 0}), Color::Yellow()));
  // This sample is close to the object at x = 3, far from the point added at x = -3, so it checks
  // that the strip reaches the object's current position.
  EXPECT_TRUE(NearColor(At(image, {2.5f, 1, 0}), Color::Yellow()));
  EXPECT_TRUE(NearColor(At(image, {0, -1, 0}), Color::Blue()));
}

TEST_F(RendererKindsTest, ParticlesAreCameraFacingSquaresOfTheirSizeAndColour) {
  GameObject* g = GameObject::Create("Particles");
  g->transform()->SetRotation(Quaternion::Euler(0, 60, 0));  // billboards face the camera anyway
  auto* system = g->AddComponent<ParticleSystem>();
  auto* renderer = g->AddComponent<ParticleSystemRenderer>();
  renderer->SetSharedMaterial(MakeMaterial("UnlitTexture", Color::White()));  // no texture: a soft spot
  EmitParams params;
  params.position = Vector3(0, 0, 0);
  params.velocity = Vector3(0, 0, 0);
  params.startSize = 4.0f;
  params.startColor = Color::Yellow();
  // With no velocity and a long lifetime the particle is still alive at the origin when the frame
  // is drawn.
  params.startLifetime = 100.0f;
  system->Emit(params, 1);
  ASSERT_EQ(system->particleCount(), 1);
  const Picture image = Frame();
  // The soft spot fades away from its centre and the sampled pixel is not exactly on it, hence the
  // wider tolerance.
  EXPECT_TRUE(NearColor(At(image, {0, 0, 0}), Color::Yellow(), 24));  // the spot's middle
  // A size of 4 reaches 2 units from the centre, so 2.6 is past the edge.
  EXPECT_TRUE(NearColor(At(image, {2.6f, 0, 0}), Color::Blue()));
}

TEST_F(RendererKindsTest, AParticleTrailIsARibbonBehindTheParticle) {
  GameObject* g = GameObject::Create("Comet");
  auto* system = g->AddComponent<ParticleSystem>();
  system->emission.enabled = false;  // it started playing when added: only the emitted one flies
  system->main.simulationSpace = ParticleSystemSimulationSpace::World;
  system->trails.enabled = true;
  // The particle and the material are both white, so the yellow samples must come from the trail's
  // own colour.
  system->trails.colorOverTrail = MinMaxGradient(Color::Yellow());
  auto* renderer = g->AddComponent<ParticleSystemRenderer>();
  renderer->SetSharedMaterial(MakeMaterial("VertexColor", Color::White()));
  EmitParams params;
  params.position = Vector3(-3, 0, 0);
  params.velocity = Vector3(50, 0, 0);  // a unit a frame
  params.startSize = 0.5f;
  params.startColor = Color::White();
  params.startLifetime = 100.0f;
  system->Emit(params, 1);
  // At 0.02 seconds a frame, 50 units a second is one unit. These five frames and the one below
  // take the particle from -3 to 3.
  for (int i = 0; i < 5; ++i) Frame();
  const Picture image = Frame();  // the particle at x = 3, its trail back to x = -2
  // The particle's own square is 0.5 wide around x = 3, so neither this sample nor the next can be
  // hit by it. The two blue samples after them lie above the ribbon and behind the point where the
  // particle started.
  EXPECT_TRUE(NearColor(At(image, {0, 0, 0}), Color::Yellow()));
  EXPECT_TRUE(NearColor(At(image, {-1.5f, 0, 0}), Color::Yellow()));
  EXPECT_TRUE(NearColor(At(image, {0, 1, 0}), Color::Blue()));
  EXPECT_TRUE(NearColor(At(image, {-3.5f, 0, 0}), Color::Blue()));
}

TEST_F(RendererKindsTest, ASkinnedMeshFollowsItsBonesAndBlendShapes) {
  Mesh mesh("skinned quad");
  mesh.SetVertices({{-1, -1, 0}, {-1, 1, 0}, {1, 1, 0}, {1, -1, 0}});
  mesh.SetTriangles({0, 1, 2, 0, 2, 3});
  BoneWeight w;
  w.weight0 = 1.0f;
  // Each vertex hangs fully on one bone and the bind pose is the identity, so the bone's position
  // is simply added: x from -1 to 1 becomes 2 to 4. Blue at the origin then proves that the quad
  // has left its unskinned place.
  mesh.SetBoneWeights({w, w, w, w});
  mesh.SetBindposes({Matrix4x4::Identity()});
  GameObject* bone = GameObject::Create("Bone");
  bone->transform()->SetPosition({3, 0, 0});
  GameObject* g = GameObject::Create("Skinned");
  auto* skinned = g->AddComponent<SkinnedMeshRenderer>();
  skinned->SetSharedMesh(&mesh);
  skinned->SetBones({bone->transform()});
  skinned->SetRootBone(bone->transform());
  skinned->SetSharedMaterial(MakeMaterial("UnlitColor", Color::Red()));
  Picture image = Frame();
  EXPECT_TRUE(NearColor(At(image, {3, 0, 0}), Color::Red()));
  EXPECT_TRUE(NearColor(At(image, {0, 0, 0}), Color::Blue()));

  const Vector3 up(0, 2.5f, 0);
  // The shape is added after the mesh has already been drawn once, so the next frame must pick up
  // the changed mesh. It also has to exist before its weight is set, because a weight for an
  // unknown shape is refused.
  ASSERT_TRUE(mesh.AddBlendShapeFrame("Up", 100, {up, up, up, up}));
  skinned->SetBlendShapeWeight(0, 100);
  image = Frame();
  // At full weight the quad's y range moves from -1..1 to 1.5..3.5. The point at 2.5 is now
  // covered, and the one at -0.5, covered before, is not.
  EXPECT_TRUE(NearColor(At(image, {3, 2.5f, 0}), Color::Red()));
  EXPECT_TRUE(NearColor(At(image, {3, -0.5f, 0}), Color::Blue()));
}

TEST_F(RendererKindsTest, DrawMeshRequestsAreDrawnByTheCamerasThatRenderTheirLayer) {
  Material* red = MakeMaterial("UnlitColor", Color::Red());
  // The scale is applied first and the move second. In the other order the offset would be doubled
  // too and the quad would be centred on x = -4. The last argument is the layer.
  Graphics::DrawMesh(Quad(), Matrix4x4::Translate({-2, 0, 0}) * Matrix4x4::Scale({2, 2, 1}), red, 3);
  Picture image = Frame();
  EXPECT_TRUE(NearColor(At(image, {-2, 0, 0}), Color::Red()));
  // Column 20 of row 32 is the pixel that the world point (-2, 0, 0) falls on. The call to Frame
  // here renders a second picture with no new request.
  EXPECT_TRUE(NearColor(Frame().Pixel(20, 32), Color::Blue()));  // a request lasts one frame
  // Clearing bit 3 leaves the other layers visible, so the same request on layer 3 is now passed
  // over by this camera.
  camera->SetCullingMask(~(1 << 3));
  Graphics::DrawMesh(Quad(), Matrix4x4::Translate({-2, 0, 0}) * Matrix4x4::Scale({2, 2, 1}), red, 3);
  EXPECT_TRUE(NearColor(At(Frame(), {-2, 0, 0}), Color::Blue()));
}

TEST_F(RendererKindsTest, ANamedTintAndAPropertyBlockColourTheDraw) {
  Material tinted(ShaderFor("UnlitColor"));
  tinted.SetColor("_TintColor", Color::Green());  // no "_Color": the tint is used
  MeshRenderer* quad = MakeQuad({0, 0, 0}, 4, &tinted);
  EXPECT_TRUE(NearColor(At(Frame(), {0, 0, 0}), Color::Green()));
  MaterialPropertyBlock block;
  block.SetColor("_Color", Color::Yellow());
  // The block sets "_Color" for this renderer only, and it wins over the material's tint.
  quad->SetPropertyBlock(block);
  EXPECT_TRUE(NearColor(At(Frame(), {0, 0, 0}), Color::Yellow()));
}

// A shader that reads its colour from a table: the material's index picks the row (clamped),
// the look's column the pixel, and the material's own colour tints it.
TEST_F(RendererKindsTest, AColourSetIndexPicksTheRowOfItsTableThatColoursTheDraw) {
  ShaderTable table;
  ShaderLook look = ShaderLook::For(GlProgram::UnlitColor);
  look.colorSet = "_colorSet";
  look.colorSetColumn = 1;
  table.Set("Lab/Sets", look);
  // The render system holds a plain pointer to the backend, and the assignment below destroys the
  // old renderer. Detaching first keeps that pointer from dangling, also when Create fails and the
  // test stops at the assertion.
  render_.SetBackend(nullptr);
  std::string error;
  renderer_ = GlRenderer::Create(*surface_, table, &error);
  ASSERT_TRUE(renderer_) << error;
  render_.SetBackend(renderer_.get());

  Texture2D sets(2, 3);
  const Color rows[] = {Color::Red(), Color::Green(), Color::Yellow()};
  // Only column 1 is filled, to match colorSetColumn. A look that read column 0 would not find
  // these colours.
  for (int y = 0; y < 3; ++y) sets.SetPixel(1, y, rows[y]);
  Shader shader("Lab/Sets");
  Material m(&shader);
  m.SetTexture("_ColorSetTex", &sets);
  MakeQuad({0, 0, 0}, 4, &m);
  EXPECT_TRUE(NearColor(At(Frame(), {0, 0, 0}), Color::White()));  // no index yet: untinted

  struct Case {
    int index;
    Color tint;
    Color seen;
  };
  // Index 9 is clamped to the last row, 2, and -4 to row 0. The last case multiplies the green row
  // by a half grey, which gives (0, 0.5, 0).
  const Case cases[] = {{0, Color::White(), Color::Red()},    {1, Color::White(), Color::Green()},
                        {2, Color::White(), Color::Yellow()}, {9, Color::White(), Color::Yellow()},
                        {-4, Color::White(), Color::Red()},   {1, Color(0.5f, 0.5f, 0.5f), Color(0, 0.5f, 0)}};
  for (const Case& c : cases) {
    m.SetInt("_colorSet", c.index);
    m.SetColor("_Color", c.tint);
    EXPECT_TRUE(NearColor(At(Frame(), {0, 0, 0}), c.seen)) << "set " << c.index;
  }
}

// A band look draws only the part of the mesh between two of the material's floats, measured
// down its own y; its panner slides the texture along v.
TEST_F(RendererKindsTest, ABandDrawsOnlyThePartOfTheMeshBetweenItsStartAndEnd) {
  ShaderTable table;
  ShaderLook look = ShaderLook::For(GlProgram::UnlitTexture);
  look.bandStart = "_ColorStart";
  look.bandEnd = "_ColorEnd";
  look.panner = "_TimePanner";
  table.Set("Lab/Column", look);
  // The old backend is detached before it is replaced, for the same reason as in the colour set
  // test.
  render_.SetBackend(nullptr);
  std::string error;
  renderer_ = GlRenderer::Create(*surface_, table, &error);
  ASSERT_TRUE(renderer_) << error;
  render_.SetBackend(renderer_.get());

  Shader shader("Lab/Column");
  Material m(&shader);
  m.SetColor("_Color", Color::Red());
  MakeQuad({0, 0, 0}, 4, &m);  // y from 2 (band 0) down to -2 (band 1)
  struct Case {
    float start, end;
    bool top, middle, bottom;
  };
  // A point's band is (2 - y) / 4, so the samples at 1.5, 0 and -1.5 lie at 0.125, 0.5 and 0.875.
  // The range 0.3 to 0.7 therefore holds only the middle one, and a start beyond the end holds
  // none.
  const Case cases[] = {{0, 1, true, true, true},     {0, 0.3f, true, false, false}, {0.3f, 0.7f, false, true, false},
                        {0.7f, 1, false, false, true}, {1, 0, false, false, false}};
  for (const Case& c : cases) {
    m.SetFloat("_ColorStart", c.start);
    m.SetFloat("_ColorEnd", c.end);
    const Picture image = Frame();
    EXPECT_EQ(NearColor(At(image, {0, 1.5f, 0}), Color::Red()), c.top) << c.start << " to " << c.end;
    EXPECT_EQ(NearColor(At(image, {0, 0, 0}), Color::Red()), c.middle) << c.start << " to " << c.end;
    EXPECT_EQ(NearColor(At(image, {0, -1.5f, 0}), Color::Red()), c.bottom) << c.start << " to " << c.end;
  }

  Texture2D stripes(1, 2);
  stripes.SetFilterMode(FilterMode::Point);
  stripes.SetPixel(0, 0, Color::Green());
  stripes.SetPixel(0, 1, Color::White());
  stripes.Apply();
  m.SetTexture("_MainTex", &stripes);
  // The colour multiplies the texture, so the red of the loop above has to go before the stripes
  // can show their own colours.
  m.SetColor("_Color", Color::White());
  // The last case left the band running from 1 to 0, which draws nothing, so it is opened to the
  // full mesh again.
  m.SetFloat("_ColorStart", 0);
  m.SetFloat("_ColorEnd", 1);
  // On this quad y = -1 is v = 0.25, in the middle of the green texel. A slide of 0.5 moves the
  // sample to v = 0.75, the middle of the white one.
  EXPECT_TRUE(NearColor(At(Frame(), {0, -1, 0}), Color::Green()));
  m.SetFloat("_TimePanner", 0.5f);
  EXPECT_TRUE(NearColor(At(Frame(), {0, -1, 0}), Color::White())) << "the texture slid half its height";
}

TEST_F(RendererKindsTest, TheRevealShowsItsTextureByProgressAndInverts) {
  Material reveal(ShaderFor("Reveal"));
  reveal.SetColor("_Color", Color(1, 0.5f, 0));
  reveal.SetColor("_StartColor", Color::White());
  MakeQuad({0, 0, 0}, 4, &reveal);
  reveal.SetFloat("_Progress", 0.0f);
  EXPECT_TRUE(NearColor(At(Frame(), {0, 0, 0}), Color::Blue()));  // not shown yet
  reveal.SetFloat("_Progress", 1.0f);
  EXPECT_TRUE(NearColor(At(Frame(), {0, 0, 0}), Color(1, 0.5f, 0)));
  reveal.SetFloat("_Invert", 1.0f);
  // Inverting takes each channel from one: (1, 0.5, 0) becomes (0, 0.5, 1).
  EXPECT_TRUE(NearColor(At(Frame(), {0, 0, 0}), Color(0, 0.5f, 1)));
}

TEST_F(RendererKindsTest, AScreenColourQuadCoversNearerGeometry) {
  MakeQuad({0, 0, 0}, 40, MakeMaterial("UnlitColor", Color::Green()));
  Material* overlay = MakeMaterial("ScreenColor", Color::Red());
  overlay->SetRenderQueue(RenderQueue::Overlay);
  overlay->SetFloat("_Alpha", 0.5f);
  // The camera stands at z = -10, so a quad at z = 5 is the farther one and a depth test would
  // hide it. The overlay queue draws it after the green quad, and alpha 0.5 mixes the two into
  // (0.5, 0.5, 0).
  MakeQuad({0, 0, 5}, 40, overlay);  // behind the green quad, drawn over it
  EXPECT_TRUE(NearColor(Frame().Pixel(32, 32), Color(0.5f, 0.5f, 0)));
}

TEST_F(RendererKindsTest, AMeshRendererWithoutAMaterialShowsTheErrorColour) {
  // A missing material must stay visible as magenta instead of making the mesh disappear.
  MakeQuad({0, 0, 0}, 4, nullptr);
  EXPECT_TRUE(NearColor(Frame().Pixel(32, 32), Color::Magenta()));
}

}  // namespace

// A blob's field on its quad, read as grey: the radius² rides in w.
class BlobFieldTest : public RendererKindsTest {
 protected:
  // The parent's SetUp may return early and leave the camera null, so the same check is needed
  // again at this level.
  void SetUp() override {
    RendererKindsTest::SetUp();
    if (IsSkipped() || HasFatalFailure()) return;
    field = MakeMaterial("BlobField", Color::White());
    // At 11 units the quad fills nearly the whole view, so the points sampled by these tests fall
    // on the field and not on the background.
    MakeQuad({0, 0, 0}, 11, field);
  }
  // Scales the red byte to 0..1. Red is zero in the blue background, so a point off the quad would
  // read as no field.
  float FieldAt(const Picture& image, const Vector3& world) const { return At(image, world).r / 255.0f; }

  Material* field = nullptr;
};

TEST_F(BlobFieldTest, ALoneBlobIsHalfAtItsRadiusAndGoneAtTwiceIt) {
  field->SetVectorArray("_BlobPositions", {Vector4(0, 0, 0, 1.5f * 1.5f)});
  field->SetVectorArray("_BlobDeforms", {Vector4(1, 1, 1, 1)});
  field->SetInt("_BlobPositionsArrayLength", 1);
  const Picture image = Frame();
  EXPECT_GT(FieldAt(image, {0, 0, 0}), 0.8f);
  // A pixel is about 0.18 units wide and the field is steep here, so the tolerance allows for the
  // sample lying a little off the radius.
  EXPECT_NEAR(FieldAt(image, {1.5f, 0, 0}), 0.5f, 0.08f);
  EXPECT_NEAR(FieldAt(image, {0, -1.5f, 0}), 0.5f, 0.08f);
  EXPECT_LT(FieldAt(image, {3.1f, 0, 0}), 0.02f);
}

TEST_F(BlobFieldTest, TwoNearBlobsMergeAcrossTheGapBetweenThem) {
  // The origin is 1.2 from both centres and the radius is 1, so it lies outside each blob's half
  // line. Only the sum of the two fields can pass 0.5.
  field->SetVectorArray("_BlobPositions", {Vector4(-1.2f, 0, 0, 1), Vector4(1.2f, 0, 0, 1)});
  field->SetInt("_BlobPositionsArrayLength", 2);
  EXPECT_GT(FieldAt(Frame(), {0, 0, 0}), 0.5f);  // each alone gives less than 0.5 there
  // The second blob is now 4 units from the origin, beyond twice its radius, and adds nothing
  // there. What remains is the first blob's share alone.
  field->SetVectorArray("_BlobPositions", {Vector4(-1.2f, 0, 0, 1), Vector4(4, 0, 0, 1)});
  EXPECT_LT(FieldAt(Frame(), {0, 0, 0}), 0.5f);
}

TEST_F(BlobFieldTest, OnlyTheCountedEntriesAndThoseWithARadiusAreSummed) {
  struct Case {
    std::vector<Vector4> positions;
    int length;
    bool seen;
  };
  // The blob at x = -3 has radius 1 and is gone by x = -1, so the origin shows only whether the
  // second entry was counted.
  const Case cases[] = {
      {{Vector4(-3, 0, 0, 1), Vector4(0, 0, 0, 1)}, 2, true},
      {{Vector4(-3, 0, 0, 1), Vector4(0, 0, 0, 1)}, 1, false},   // past the length
      {{Vector4(-3, 0, 0, 1), Vector4(0, 0, 0, 0)}, 2, false},   // a zero entry
      {{Vector4(-3, 0, 0, 1), Vector4(0, 0, 0, 1)}, 9, true},    // a length past the list
      {{Vector4(-3, 0, 0, 1), Vector4(0, 0, 0, 1)}, -2, false},  // a negative length
  };
  for (const Case& c : cases) {
    field->SetVectorArray("_BlobPositions", c.positions);
    field->SetInt("_BlobPositionsArrayLength", c.length);
    EXPECT_EQ(FieldAt(Frame(), {0, 0, 0}) > 0.5f, c.seen) << "length " << c.length;
  }
}

TEST_F(BlobFieldTest, ADeformStretchesTheBlobAlongItsAxes) {
  field->SetVectorArray("_BlobPositions", {Vector4(0, 0, 0, 1)});
  // The half line moves out to 2 along x and in to 0.5 along y. The field ends at twice that, so
  // at y = 1.1 it is already gone.
  field->SetVectorArray("_BlobDeforms", {Vector4(2, 0.5f, 1, 1)});
  field->SetInt("_BlobPositionsArrayLength", 1);
  const Picture image = Frame();
  EXPECT_NEAR(FieldAt(image, {2, 0, 0}), 0.5f, 0.08f);
  EXPECT_LT(FieldAt(image, {0, 1.1f, 0}), 0.02f);
}

TEST_F(RendererKindsTest, TheSlimeShowsItsColourOnlyWhereItsFieldPassesOneHalf) {
  Texture2D fieldPicture(2, 1);
  fieldPicture.SetFilterMode(FilterMode::Point);
  fieldPicture.SetPixel(0, 0, Color(1, 0, 0));
  // The right half of the quad reads 0.2, which is below the threshold, so the background stays
  // visible at x = 2. The left half reads 1 and shows the slime.
  fieldPicture.SetPixel(1, 0, Color(0.2f, 0, 0));
  fieldPicture.Apply();
  Material* slime = MakeMaterial("Slime", Color(0, 0.8f, 0));
  slime->SetMainTexture(&fieldPicture);
  slime->SetVector("_PixelCorrector", Vector4(4, -4, 8, 8));  // the picture spans -4..4
  MakeQuad({0, 0, 0}, 8, slime);
  const Picture image = Frame();
  EXPECT_TRUE(NearColor(At(image, {-2, 0, 0}), Color(0, 0.92f, 0), 4));
  EXPECT_TRUE(NearColor(At(image, {2, 0, 0}), Color::Blue()));
}
