// The selector's shaping curves: the scale bump of a shape change, the scale and turn of the
// fly-in, the chosen object growing out of its holder, and the idle wobble. Driven through the
// scene, touches and frames.
#include <gtest/gtest.h>

#include <cmath>

#include "rooms/topfloor/topfloor_magic_object_selector.h"
#include "tests/rooms/topfloor/selector_scene.h"

using namespace topfloor_tests;
using engine::Quaternion;
using engine::TouchPhase;
using engine::Vector3;

namespace {

constexpr float kEps = 1e-3f;

void ExpectScale(const Vector3& got, const Vector3& want) {
  EXPECT_NEAR(got.x, want.x, kEps);
  EXPECT_NEAR(got.y, want.y, kEps);
  EXPECT_NEAR(got.z, want.z, kEps);
}

class SelectorCurvesTest : public SelectorTest {};

TEST_F(SelectorCurvesTest, AShapeChangeAddsItsScaleBumpToTheShapesScale) {
  LoadSelector(3, "", "", R"(, "transitionScaleCurve": {"keys": [{"time": 0, "value": 0.3}]})");
  for (auto& option : Sel()->options) option.scaleFactor = 1.5f;
  Sel()->indexSensibility = 0.05f;  // drifting, the shape changes within a couple of seconds
  const int first = Sel()->GetSelectedIndex();
  int frames = 0;
  while (Sel()->GetSelectedIndex() == first && frames < 500) {
    Frames(1);
    ++frames;
  }
  ASSERT_NE(Sel()->GetSelectedIndex(), first);
  ExpectScale(Sel()->transform()->localScale(), {1.8f, 1.8f, 1.8f});
  Frames(10);
  ExpectScale(Sel()->transform()->localScale(), {1.8f, 1.8f, 1.8f});
  Frames(20);  // past the half-second change
  ExpectScale(Sel()->transform()->localScale(), {1.5f, 1.5f, 1.5f});
}

TEST_F(SelectorCurvesTest, TheFlyInAddsItsScaleCurveAndTurnsBackToTheStartingRotation) {
  LoadSelector(9, "", "",
               R"(, "selectScaleCurve": {"x": {"keys": [{"time": 0, "value": 0.5}]}, "y": {"keys": [{"time": 0, "value": 0.25}]}},
                  "selectRotationCurve": {"keys": [{"time": 0, "value": 1}]})");
  Frames(110);
  // Drifting has turned it away from where it started.
  EXPECT_GT(Quaternion::Angle(Sel()->transform()->rotation(), Quaternion()), 5.0f);
  Gesture(0, 0, 0, 1);
  Frames(20);
  ExpectScale(Sel()->transform()->localScale(), {1.5f, 1.25f, 1.5f});
  EXPECT_LT(Quaternion::Angle(Sel()->transform()->rotation(), Quaternion()), 0.01f);
  Frames(40);  // the puzzle runs: the curve no longer adds
  ASSERT_NE(Sel()->selectedMagicObject(), nullptr);
  ExpectScale(Sel()->transform()->localScale(), {1, 1, 1});
}

TEST_F(SelectorCurvesTest, TheChosenObjectGrowsOutOfItsHolderAndTheHolderEndsAtTheStartingScale) {
  LoadSelector(9, "", "",
               R"(, "magicObjectAppearScaleCurve": {"x": {"keys": [{"time": 0, "value": 1}, {"time": 1, "value": 0}]},
                                                    "y": {"keys": [{"time": 0, "value": 2}, {"time": 1, "value": 0}]}})");
  Frames(110);
  TopFloorMagicObject* chosen = Sel()->options[static_cast<std::size_t>(Sel()->GetSelectedIndex())].targetMagicObject.Get();
  ASSERT_NE(chosen, nullptr);
  engine::Transform* holder = Room()->tableTransform.Get();  // any object can hold it
  chosen->transform()->SetParent(holder);
  Gesture(0, 0, 0, 1);
  Frames(18);  // 0.38 s: not grown yet
  ExpectScale(holder->localScale(), {1, 1, 1});
  Frames(17);  // 0.72 s, part-way from 0.4 to the 1 s end
  const Vector3 part = holder->localScale();
  EXPECT_GT(part.x, 1.05f);
  EXPECT_LT(part.x, 1.95f);
  EXPECT_NEAR(part.y - 1.0f, 2.0f * (part.x - 1.0f), kEps);  // (x, y, x), each off its own curve
  EXPECT_NEAR(part.z, part.x, kEps);
  Frames(20);
  ASSERT_EQ(Sel()->selectedMagicObject(), chosen);
  ExpectScale(holder->localScale(), {1, 1, 1});
}

TEST_F(SelectorCurvesTest, TheIdlePivotWobblesWhileLeftAloneAndStillsUnderAFinger) {
  LoadSelector(2, "", "", R"(, "idleRotationCurve": {"x": {"keys": [{"time": 0, "value": 12}]}})",
               R"({"id": 6, "name": "Idle"})");
  ASSERT_EQ(Sel()->transform()->childCount(), 1);
  const engine::Transform* idle = Sel()->transform()->GetChild(0);
  Frames(10);
  EXPECT_NEAR(Quaternion::Angle(idle->localRotation(), Quaternion::Euler(12, 0, 0)), 0.0f, 0.05f);
  Frames(110);  // past the entry hold, then a finger holds still on it
  Touch(0, TouchPhase::Began);
  Frames(1);
  for (int i = 0; i < 15; ++i) {
    Touch(0, TouchPhase::Stationary);
    Frames(1);
  }
  EXPECT_LT(Quaternion::Angle(idle->localRotation(), Quaternion()), 0.05f);
}

}  // namespace

namespace {

// The selector's mesh as its first child, with the transparent shader for its fades.
class SelectorFadeTest : public SelectorTest {
 protected:
  void LoadWithMesh() {
    LoadSelector(9, "", "",
                 R"(, "targetRenderer": {"ref": 7}, "colorAlphaShader": "shaders/transparent.shader.json",
                    "colorAlphaFadeOutCurve": [{"time": 0, "value": 1}, {"time": 0.3, "value": 0}])",
                 R"({"id": 6, "name": "Mesh", "components": [{"type": "SkinnedMeshRenderer", "id": 7,
                    "materials": ["materials/placeholder/topfloor_selector.mat.json"]}]})");
  }
  engine::Renderer* Mesh() const { return Sel()->targetRenderer.Get(); }
};

TEST_F(SelectorFadeTest, FadingOutDrawsWithTheTransparentMaterialThenGivesTheMeshItsOwnBack) {
  LoadWithMesh();
  ASSERT_NE(Sel()->colorAlphaShader.Get(), nullptr);
  engine::Material* own = Mesh()->sharedMaterial();
  ASSERT_NE(own, nullptr);
  const int ownQueue = own->renderQueue();
  Frames(110);
  Gesture(0, 0, 0, 1);
  Frames(21);  // just past the 0.4 s mark: the fade has begun
  engine::Material* fading = Mesh()->sharedMaterial();
  ASSERT_NE(fading, own);
  EXPECT_EQ(fading->renderQueue(), 3000);
  EXPECT_NE(ownQueue, 3000);
  const float a = fading->GetColor("_Color").a;
  EXPECT_GT(a, 0.5f);
  EXPECT_LT(a, 1.0f);
  Frames(5);
  EXPECT_LT(fading->GetColor("_Color").a, a) << "it fades";
  EXPECT_EQ(Mesh()->sharedMaterial(), fading);
  Frames(15);  // past the 0.3 s fade
  EXPECT_EQ(Mesh()->sharedMaterial(), own);
  EXPECT_FLOAT_EQ(own->GetColor("_Color").a, 1.0f);
}

}  // namespace

namespace {

// Each type's change-shape particles, in the room's hub, away from the selector.
std::string ChangeParticles() {
  std::string objects;
  for (int i = 0; i < 3; ++i) {
    objects += R"(,{"id": )" + std::to_string(300 + i) + R"(, "name": "Change )" + std::to_string(i) +
               R"(", "position": [5, 5, 5], "components": [{"type": "ParticleSystem", "id": )" + std::to_string(310 + i) +
               R"(, "main": {"playOnAwake": false, "startLifetime": 1, "startSpeed": 0, "loop": false}, "emission": {"enabled": false}, "shape": {"enabled": false}}]})";
  }
  return objects;
}
const char* kChangeHub = R"(, "particlesHub": {"cube": {"selectorChangeshapeParticles": {"ref": 310}},
  "teaMachine": {"selectorChangeshapeParticles": {"ref": 311}}, "fruitPot": {"selectorChangeshapeParticles": {"ref": 312}}})";

TEST_F(SelectorTest, EachShapeChangePlaysTheNewShapesParticlesWhereTheSelectorFloats) {
  LoadSelector(3, kChangeHub, ChangeParticles());
  Sel()->indexSensibility = 0.05f;  // drifting, the shape changes within a couple of seconds
  for (const auto& option : Sel()->options) {
    ASSERT_NE(option.shapeChangeParticles.Get(), nullptr);
    EXPECT_FALSE(option.shapeChangeParticles->isPlaying());
  }
  const int first = Sel()->GetSelectedIndex();
  for (int frames = 0; Sel()->GetSelectedIndex() == first && frames < 500; ++frames) Frames(1);
  const int next = Sel()->GetSelectedIndex();
  ASSERT_NE(next, first);
  const engine::ParticleSystem* shown = Sel()->options[static_cast<std::size_t>(next)].shapeChangeParticles.Get();
  EXPECT_TRUE(shown->isPlaying());
  EXPECT_NEAR((shown->transform()->position() - Sel()->originalPosition()).Magnitude(), 0.0f, 1e-4f);
  EXPECT_FALSE(Sel()->options[static_cast<std::size_t>(first)].shapeChangeParticles->isPlaying());
}

TEST_F(SelectorTest, WithNothingLeftTheReturnOnlyPlaysTheChangeParticles) {
  LoadSelector(5, kChangeHub, ChangeParticles());
  Frames(110);
  const int played = Sel()->GetSelectedIndex();
  Gesture(0, 0, 0, 1);
  Frames(60);
  for (Type t : {Type::Cube, Type::TeaMachine, Type::FruitPot}) Finish(t);
  Sel()->OnEndingRitualEnded({0, 1, 0});
  EXPECT_EQ(Sel()->GetSelectedIndex(), played);
  EXPECT_TRUE(Sel()->options[static_cast<std::size_t>(played)].shapeChangeParticles->isPlaying());
}

}  // namespace
