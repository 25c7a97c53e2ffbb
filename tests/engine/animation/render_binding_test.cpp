// Clips driving render state: material values through the property block, blend shapes, and
// the camera's field of view.
#include <gtest/gtest.h>

#include <memory>

#include "engine/animation/animation_clip.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "engine/render/skinned_mesh_renderer.h"

namespace engine {
namespace {

TEST(RenderBindings, MaterialValuesGoToThePropertyBlockNotTheSharedMaterial) {
  Runtime runtime{RuntimeOptions{0.02f}};
  Shader shader("Test/Tint");
  Material shared(&shader, "tint");
  shared.SetColor("_Color", Color(1, 1, 1, 1));
  GameObject* g = GameObject::Create("Blob");
  auto* renderer = g->AddComponent<MeshRenderer>();
  renderer->SetSharedMaterial(&shared);
  AnimationClip clip("fade");
  clip.SetCurve("", "MeshRenderer", "material._Color.a", AnimationCurve::Linear(0, 1, 1, 0));
  // "Renderer" also finds the MeshRenderer, so a curve may name the base type.
  clip.SetCurve("", "Renderer", "material._Progress", AnimationCurve::Linear(0, 0, 1, 2));
  clip.SetCurve("", "Renderer", "material._Offset.y", AnimationCurve::Linear(0, 0, 1, 4));
  clip.SampleAnimation(g, 0.25f);
  MaterialPropertyBlock block;
  renderer->GetPropertyBlock(block);
  EXPECT_TRUE(Color::Approximately(block.GetColor("_Color"), Color(1, 1, 1, 0.75f)));
  EXPECT_FLOAT_EQ(block.GetFloat("_Progress"), 0.5f);
  EXPECT_FLOAT_EQ(block.GetVector("_Offset").y, 1.0f);
  EXPECT_EQ(shared.GetColor("_Color"), Color(1, 1, 1, 1));
}

// Shapes are numbered in the order they are added, so Smile is 0 and Frown is 1. The curve finds
// Frown by name and gives it 0.5 * 100 = 50. The curve for a shape the mesh lacks has no effect on
// either weight.
TEST(RenderBindings, BlendShapeWeightsByShapeName) {
  Runtime runtime{RuntimeOptions{0.02f}};
  Mesh mesh("face");
  ASSERT_TRUE(mesh.SetVertices({{0, 0, 0}, {1, 0, 0}}));
  ASSERT_TRUE(mesh.AddBlendShapeFrame("Smile", 100.0f, {{0, 1, 0}, {0, 1, 0}}));
  ASSERT_TRUE(mesh.AddBlendShapeFrame("Frown", 100.0f, {{0, -1, 0}, {0, -1, 0}}));
  GameObject* g = GameObject::Create("Head");
  auto* skin = g->AddComponent<SkinnedMeshRenderer>();
  skin->SetSharedMesh(&mesh);
  AnimationClip clip("smile");
  clip.SetCurve("", "SkinnedMeshRenderer", "blendShape.Frown", AnimationCurve::Linear(0, 0, 1, 100));
  clip.SetCurve("", "SkinnedMeshRenderer", "blendShape.Missing", AnimationCurve::Linear(0, 0, 1, 100));
  clip.SampleAnimation(g, 0.5f);
  EXPECT_FLOAT_EQ(skin->GetBlendShapeWeight(1), 50.0f);
  EXPECT_FLOAT_EQ(skin->GetBlendShapeWeight(0), 0.0f);
}

// Sampling right at the clip's end gives the last key, 30; wrapping round to the start would give
// 60.
TEST(RenderBindings, CameraFieldOfView) {
  Runtime runtime{RuntimeOptions{0.02f}};
  GameObject* g = GameObject::Create("Main Camera");
  auto* camera = g->AddComponent<Camera>();
  AnimationClip clip("zoom");
  clip.SetCurve("", "Camera", "fieldOfView", AnimationCurve::Linear(0, 60, 1, 30));
  clip.SampleAnimation(g, 1.0f);
  EXPECT_FLOAT_EQ(camera->fieldOfView(), 30.0f);
}

}  // namespace
}  // namespace engine
