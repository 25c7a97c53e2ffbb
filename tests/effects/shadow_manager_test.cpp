// Blob shadows followed through real frames: the manager moves them after the frame updates.
#include "effects/shadow_manager.h"

#include <cmath>
#include <memory>

#include "engine/render/graphics.h"
#include "tests/effects/effects_fixture.h"

namespace effects_test {
namespace {

using engine::GameObject;
using engine::Vector3;
using zanthe::ShadowManager;
using zanthe::ShadowShapeEnum;

// A box mesh of the given size around the origin.
std::unique_ptr<engine::Mesh> BoxMesh(const Vector3& size) {
  auto mesh = std::make_unique<engine::Mesh>("box");
  const Vector3 h = size * 0.5f;
  mesh->SetVertices({{-h.x, -h.y, -h.z}, {h.x, h.y, h.z}, {h.x, -h.y, -h.z}});
  mesh->SetTriangles({0, 1, 2}, 0);
  return mesh;
}

// Sets up one manager and one body. DoShadowFor is static and finds the manager by itself, so the
// manager has to exist before a shadow is asked for.
class ShadowTest : public EffectsTest {
 protected:
  ShadowTest() {
    manager = GameObject::Create("Shadows")->AddComponent<ShadowManager>();
    body = GameObject::Create("Body");
  }

  // With shape None no mesh size enters, so the full shadow size is simply the x and z of the
  // bounds. The manager keeps and reuses the returned shadow, so tests must not delete it.
  ShadowManager::Shadow* Follow(const Vector3& bounds = {2, 1, 2}, float initialScaleY = 1.0f) {
    return ShadowManager::DoShadowFor(body, bounds, initialScaleY, ShadowShapeEnum::None);
  }

  ShadowManager* manager = nullptr;
  GameObject* body = nullptr;
};

struct HeightCase {
  float y;        // the body's height over a floor at 0
  float factor;   // of the full shadow size the x scale settles at
};

class ShadowHeightTest : public ShadowTest, public ::testing::WithParamInterface<HeightCase> {};

TEST_P(ShadowHeightTest, ShadowSizeFollowsTheHeightOverTheFloor) {
  const HeightCase c = GetParam();
  ShadowManager::Shadow* shadow = Follow();
  ASSERT_NE(shadow, nullptr);
  shadow->LockShadowPlane(0.0f, false);
  body->transform()->SetPosition({3, c.y, 1});
  // The size eases towards its goal, so the test allows 2.5 s for it to settle before measuring.
  Frames(40);
  const Vector3 at = shadow->transform->position();
  EXPECT_FLOAT_EQ(at.x, 3.0f);
  EXPECT_FLOAT_EQ(at.y, 0.0f);
  EXPECT_FLOAT_EQ(at.z, 1.0f);
  EXPECT_NEAR(shadow->transform->localScale().x, 2.0f * c.factor, 1e-3f);
  EXPECT_NEAR(shadow->transform->localScale().z, 2.0f * c.factor, 1e-3f);
}

// The cases fit full size up to height 1, a straight fall to 0.1 at height 3, and no further
// change above. Height 2 is halfway: 1 - 0.9 x 0.5 = 0.55.
INSTANTIATE_TEST_SUITE_P(Heights, ShadowHeightTest,
                         ::testing::Values(HeightCase{1.0f, 1.0f}, HeightCase{0.5f, 1.0f}, HeightCase{2.0f, 0.55f},
                                           HeightCase{3.0f, 0.1f}, HeightCase{6.0f, 0.1f},
                                           // below the floor the shadow fades out over 0.1
                                           HeightCase{-0.05f, 0.5f}, HeightCase{-0.1f, 0.0f},
                                           HeightCase{-1.0f, 0.0f}));

TEST_F(ShadowTest, UnlockedShadowSitsUnderTheBodyAtItsHeight) {
  ShadowManager::Shadow* shadow = Follow();
  body->transform()->SetPosition({1, 5, 2});
  Frames(30);
  // Without a locked plane the shadow takes the body's own y, so height does not shrink it even at
  // 5.
  EXPECT_EQ(shadow->transform->position(), Vector3(1, 5, 2));
  EXPECT_NEAR(shadow->transform->localScale().x, 2.0f, 1e-3f);
}

TEST_F(ShadowTest, AppearGrowsFromNothingToFullSizeInHalfASecond) {
  ShadowManager::Shadow* shadow = Follow();
  Frames(30);
  shadow->ResetScale();
  shadow->AnimateShadowAppear();
  Frame();
  const float first = shadow->transform->localScale().x;
  EXPECT_LT(first, 0.2f);
  float last = first;
  // The first frame was taken above, so seven more complete the half second. The size has to grow
  // on each of them, with no pause or step back.
  for (int i = 1; i < 8; ++i) {  // 0.5 s in all
    Frame();
    EXPECT_GT(shadow->transform->localScale().x, last);
    last = shadow->transform->localScale().x;
  }
  Frames(30);
  EXPECT_NEAR(shadow->transform->localScale().x, 2.0f, 1e-3f);
}

TEST_F(ShadowTest, DestroyWithAnimationStaysWhereTheBodyWasAndReturnsToThePool) {
  ShadowManager::Shadow* shadow = Follow();
  body->transform()->SetPosition({1, 0, 0});
  Frames(10);
  shadow->DestroyWithAnimation();
  // The body moves away after the call to show that the dying shadow no longer follows it.
  body->transform()->SetPosition({5, 0, 0});
  Frame();
  EXPECT_EQ(shadow->transform->position(), Vector3(1, 0, 0));
  EXPECT_EQ(shadow->transform->localScale(), Vector3::Zero());
  // The shadow is at zero size one frame before it goes back to the pool, hence the second frame.
  Frame();
  EXPECT_TRUE(manager->activeShadows().empty());
  ASSERT_EQ(manager->shadowPool().size(), 1u);
  EXPECT_FALSE(shadow->shadow->activeSelf());
  // The pool hands the same shadow out again, set up afresh.
  EXPECT_EQ(Follow(), shadow);
  EXPECT_EQ(shadow->target.Get(), body);
}

TEST_F(ShadowTest, DeactivatedBodyReturnsItsShadowAtTheNextPass) {
  ShadowManager::Shadow* shadow = Follow();
  Frames(2);
  body->SetActive(false);
  Frame();
  EXPECT_TRUE(manager->activeShadows().empty());
  EXPECT_EQ(manager->shadowPool().size(), 1u);
  // A pooled shadow drops its target, so it cannot follow a body that is later activated again.
  EXPECT_FALSE(shadow->target);
  EXPECT_FALSE(shadow->shadow->activeSelf());
}

TEST_F(ShadowTest, DestroyedBodyReturnsItsShadow) {
  Follow();
  Frames(2);
  engine::Object::Destroy(body);
  Frames(2);
  EXPECT_TRUE(manager->activeShadows().empty());
}

TEST_F(ShadowTest, WithoutAManagerThereIsNoShadow) {
  engine::Object::Destroy(manager->gameObject());
  Frame();
  EXPECT_EQ(Follow(), nullptr);
}

TEST_F(ShadowTest, ShadowKeptPastItsManagerDoesNothing) {
  ShadowManager::Shadow* shadow = Follow();
  Frames(2);
  engine::Object::Destroy(manager->gameObject());
  Frame();
  // The caller still holds the pointer, but the scene objects behind it are gone. Each of these
  // calls has to notice that and return without touching them.
  shadow->LockShadowPlane(1.0f, true);
  shadow->ResetScale();
  shadow->DestroyWithAnimation();
  shadow->Destroy();
  EXPECT_FALSE(shadow->transform);
  EXPECT_FALSE(shadow->target);
}

TEST_F(ShadowTest, FlatShapeMeshGivesAFiniteScale) {
  auto flat = BoxMesh({1, 0, 1});
  manager->shadowShapes.push_back({ShadowShapeEnum::Default, flat.get()});
  ShadowManager::Shadow* shadow = ShadowManager::DoShadowFor(body, {2, 1, 2}, 0.5f, ShadowShapeEnum::Default);
  const Vector3 s = shadow->transform->localScale();
  // x and z are bounds over mesh size, 2 / 1. The mesh has no height to divide by, so y falls back
  // to the initial 0.5 alone.
  EXPECT_EQ(s, Vector3(2, 0.5f, 2));
  Frames(10);
  const Vector3 later = shadow->transform->localScale();
  EXPECT_TRUE(std::isfinite(later.x) && std::isfinite(later.y) && std::isfinite(later.z));
}

TEST_F(ShadowTest, ShapeMeshIsScaledToCoverTheShadowSize) {
  auto box = BoxMesh({2, 4, 0.5f});
  manager->shadowShapes.push_back({ShadowShapeEnum::Cube, box.get()});
  ShadowManager::Shadow* shadow = ShadowManager::DoShadowFor(body, {1, 1, 1}, 1.0f, ShadowShapeEnum::Cube);
  // Shadow size over mesh size on each axis: 1 / 2, 1 / 4 and 1 / 0.5.
  EXPECT_EQ(shadow->transform->localScale(), Vector3(0.5f, 0.25f, 2));
  EXPECT_EQ(ShadowManager::GetShadowMesh(ShadowShapeEnum::Cube), box.get());
  EXPECT_EQ(ShadowManager::GetShadowMesh(ShadowShapeEnum::Default), nullptr);
}

TEST_F(ShadowTest, StencilShadowSitsBelowTheBodyIgnoresAnUnforcedLockAndIsDrawnByHand) {
  auto box = BoxMesh({1, 1, 1});
  engine::Material start(nullptr), end(nullptr);
  manager->useStencilShadows = true;
  manager->splitStencilPasses = true;
  manager->stencilShadowStartPassMaterial = &start;
  manager->stencilShadowEndPassMaterial = &end;
  manager->shadowShapes.push_back({ShadowShapeEnum::Default, box.get()});
  body->SetLayer(3);
  body->transform()->SetPosition({0, 2, 0});
  // The initial y scale of 9 plays no part in the offset checked below, which comes from the
  // bounds height of 0.5.
  ShadowManager::Shadow* shadow = ShadowManager::DoShadowFor(body, {1, 0.5f, 1}, 9.0f, ShadowShapeEnum::Default);
  shadow->shadow->SetLayer(3);
  EXPECT_FALSE(shadow->shadow->GetComponent<engine::MeshRenderer>()->enabled());
  shadow->LockShadowPlane(0.0f, false);
  // Clears earlier requests so that the count below covers one frame.
  engine::Graphics::Reset();
  Frame();
  // Height 4 x 0.5; the shadow sits 0.4 x that below the body.
  EXPECT_NEAR(shadow->transform->position().y, 2.0f - 0.4f * 2.0f, 1e-5f);
  // Requests wait in pending() until a render moves them to lastFrame(), so the check takes
  // whichever list holds them.
  const auto& drawn = engine::Graphics::pending().empty() ? engine::Graphics::lastFrame() : engine::Graphics::pending();
  ASSERT_EQ(drawn.size(), 2u);
  // Start pass before end pass: with split passes the order of the two draws matters as much as
  // their number.
  EXPECT_EQ(drawn[0].material.Get(), &start);
  EXPECT_EQ(drawn[1].material.Get(), &end);
  EXPECT_EQ(drawn[0].layer, 3);
  shadow->LockShadowPlane(0.0f, true);
  Frame();
  // A forced lock wins over the stencil placement and puts the shadow right on the plane, without
  // the 0.8 offset.
  EXPECT_NEAR(shadow->transform->position().y, 0.0f, 1e-5f);
}

TEST_F(ShadowTest, FollowedRenderersGiveTheSizeWithTheCorrection) {
  auto box = BoxMesh({2, 2, 4});
  GameObject* part = GameObject::Create("Part", body->transform());
  part->AddComponent<engine::MeshFilter>()->SetSharedMesh(box.get());
  part->AddComponent<engine::MeshRenderer>();
  ShadowManager::Shadow* shadow = Follow({1, 1, 1});
  shadow->FollowRendererBounds();
  shadow->SetRendererBoundsScaleCorrection({0.5f, 1, 1});
  Frames(40);
  // The renderer measures 2 x 2 x 4 and replaces the bounds of 1 passed in. The correction halves
  // x only, giving 2 x 0.5 = 1 and 4 x 1 = 4.
  EXPECT_NEAR(shadow->transform->localScale().x, 1.0f, 1e-3f);
  EXPECT_NEAR(shadow->transform->localScale().z, 4.0f, 1e-3f);
}

TEST_F(ShadowTest, FullPathJoinsTheNamesFromTheRoot) {
  GameObject* child = GameObject::Create("Leg", body->transform());
  EXPECT_EQ(ShadowManager::Shadow::GetTransformFullPath(child->transform(), "unused"), "Body>Leg");
}

}  // namespace
}  // namespace effects_test
