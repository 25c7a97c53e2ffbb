/*
 * Holds the monster's parts by value in one object and lets other code reach them through pointers
 * that are filled in Init. The parts also work on each other: the renderer passes its shape index
 * to the attachments and its shape bones to the transformer. What Visit names is the set-up data;
 * the clock, the bone list and the shapes in force are built up at run time. Undo the bone changes
 * of one potion before the next is applied, and set the head shape before the arms.
 */
#pragma once
// The laboratory monster, the target of the potions, and the parts through which a potion
// changes its looks: renderer (material, colour set, texture, head and arm shapes), transformer
// (bone changes animated over a curve) and attachments (the fur coverings).
#include <cstdint>
#include <vector>

#include "core/save/lab_mix_result.h"
#include "effects/material_cache.h"
#include "effects/monster.h"
#include "effects/monster_renderer.h"
#include "effects/monster_toucher.h"
#include "effects/shadow_manager.h"
#include "engine/math/animation_curve.h"
#include "engine/render/camera.h"
#include "rooms/laboratory/affected_transform.h"
#include "rooms/laboratory/appear_locations.h"
#include "rooms/laboratory/lab_monster_animator.h"
#include "rooms/laboratory/lab_monster_color_sets.h"
#include "rooms/laboratory/lab_monster_look_at.h"
#include "rooms/laboratory/lab_monster_mover.h"
#include "rooms/laboratory/monster_fur_covering.h"

namespace engine {
class SeededRandom;
}

namespace zanthe {

class LabMonster;

// MonsterPartToTransform uses only the head reference; the arm references are plain data beside
// it.
class LabMonsterReferences : public MonsterSubComponent<LabMonster> {
 public:
  engine::Handle<engine::Transform> headReference;
  engine::Handle<engine::Transform> leftArmReference;
  engine::Handle<engine::Transform> rightArmReference;

  template <class V>
  void Visit(V& v) {
    v("headReference", headReference);
    v("leftArmReference", leftArmReference);
    v("rightArmReference", rightArmReference);
  }

  // The head reference for Head, the monster's own transform for every other part.
  engine::Transform* MonsterPartToTransform(MonsterPartEnum part) const;
};

// One clock drives the whole list of changed bones, so adding a change restarts the animation for
// those already in it.
class LabMonsterTransformer : public MonsterSubComponent<LabMonster> {
 public:
  engine::AnimationCurve transformationCurve;
  // Scale progress over normalised time: x for the x and z axes, y for the y axis.
  engine::AnimationCurve scaleNormalizedCurveX;
  engine::AnimationCurve scaleNormalizedCurveY;
  // The seed of the last result applied, which is the mix identifier for a real potion and -1 for
  // the debug call. The mixing controller compares it with the next mix to notice a repeat.
  std::int32_t lastAppliedPotionID = 0;

  template <class V>
  void Visit(V& v) {
    v("transformationCurve", transformationCurve);
    v("scaleNormalizedCurveX", scaleNormalizedCurveX);
    v("scaleNormalizedCurveY", scaleNormalizedCurveY);
  }

  void Setup() override;
  void Tick() override;

  // Undoes the recorded bones and forgets them. Without it the changes of successive potions would
  // gather in the list.
  void UndoModifications();
  // Draws nothing: the overall value is already folded into the modification's vectors.
  void ApplyModification(const LabMixTransformModification& modification, engine::SeededRandom* rand);
  // Sets the scale at once and then restarts the clock; a null transform is ignored.
  void AnimateTransform(engine::Transform* transform, engine::Vector3 translation, engine::Quaternion rotation,
                        engine::Vector3 scale);
  bool IsAnimating() const { return _transformationAnimationTime >= 0.0f; }
  const std::vector<AffectedTransform>& affectedTransforms() const { return _affectedTransforms; }

 private:
  // Finds the bone's entry or adds one. Use the reference straight away, as adding another entry
  // can move the vector's contents.
  AffectedTransform& Affected(engine::Transform* bone);
  void Step(float dt);

  // Negative while idle, otherwise the time since the last change was added.
  float _transformationAnimationTime = -1.0f;
  // Taken from transformationCurve in Setup.
  float _transformationAnimationDuration = 0.0f;
  std::vector<AffectedTransform> _affectedTransforms;
};

struct BlendShapeInfo {
  struct RepositionableTransform {
    engine::Handle<engine::Transform> repositionableTransform;
    engine::Handle<engine::Transform> targetTransform;
    // Worked out by the renderer's Setup in the space of the target's parent, and so left out of
    // Visit.
    engine::Vector3 localPosition;
    template <class V>
    void Visit(V& v) {
      v("repositionableTransform", repositionableTransform);
      v("targetTransform", targetTransform);
    }
  };
  LabMonsterBlendShapeEnum blendShapeEnum = LabMonsterBlendShapeEnum::Normal;
  // Handed to the fur coverings when this shape is chosen.
  std::int32_t blendShapeIndex = -1;
  // The bone brought to a scale of one when the shape is chosen; it may be empty.
  engine::Handle<engine::Transform> blendShapeTransform;
  std::vector<RepositionableTransform> reposisionableTransforms;

  template <class V>
  void Visit(V& v) {
    v("blendShapeEnum", blendShapeEnum);
    v("blendShapeIndex", blendShapeIndex);
    v("blendShapeTransform", blendShapeTransform);
    v("reposisionableTransforms", reposisionableTransforms);
  }
};

// If several entries carry the same flag, the first one is used.
struct ArmBlendShapeInfo {
  LabMonsterArmBlendShapeEnum blendShapeEnum = LabMonsterArmBlendShapeEnum::LeftArmBig;
  engine::Handle<engine::Transform> blendShapeTransform;
  template <class V>
  void Visit(V& v) {
    v("blendShapeEnum", blendShapeEnum);
    v("blendShapeTransform", blendShapeTransform);
  }
};

// The renderer keeps pointers to the elements, so the vectors must not grow or be replaced while a
// shape is in force.
struct BlendShapesInfo {
  std::vector<BlendShapeInfo> blendShapes;
  std::vector<ArmBlendShapeInfo> armBlendShapes;
  template <class V>
  void Visit(V& v) {
    v("blendShapes", blendShapes);
    v("armBlendShapes", armBlendShapes);
  }
};

// Colour set, texture and rim colour go to the material copies in the cache, never to the shared
// materials. The public fields remember what was last set.
class LabMonsterRenderer : public MonsterRenderer<LabMonster> {
 public:
  BlendShapesInfo blendShapesInfo;
  ColorSetInfo colorSetsInfo;
  engine::Handle<engine::Material> shadowColor;

  template <class V>
  void Visit(V& v) {
    v("rendererGroupTransform", rendererGroupTransform);
    v("materialFilters", materialFilters);
    v("blendShapesInfo", blendShapesInfo);
    v("colorSetsInfo", colorSetsInfo);
    v("shadowColor", shadowColor);
  }

  LabMonsterRenderer() = default;
  // Scene copies take the editor data; the material copies and the look in force stay behind.
  LabMonsterRenderer& operator=(const LabMonsterRenderer& other);

  void Init() override;
  void Setup() override;
  void Tick() override;
  void LateTick() override;
  void Unsetup() override;

  bool PassesFilter(const engine::Material* material, MonsterMaterilFilterEnum filter) const;
  void SetMaterial(engine::Material* material, MonsterMaterilFilterEnum filter);
  void SetColorSet(int colorSet);
  void SetMainTex(engine::Texture* texture);
  void SetRimColor(const engine::Color& color);
  void SetBlendShape(LabMonsterBlendShapeEnum kind);
  // Call it after SetBlendShape, which clears the arm list.
  void SetArmBlendShapes(std::int32_t mask);
  // Null when the current number lies outside the table; otherwise it points into colorSetsInfo.
  const std::vector<engine::Color>* GetColorSet() const;

  std::int32_t colorSet = 0;
  engine::Color rimColor;
  engine::Handle<engine::Texture> mainTexture;
  LabMonsterBlendShapeEnum blendShape = LabMonsterBlendShapeEnum::Normal;
  // The mask as last given. SetBlendShape clears the list of arm shapes but not this value.
  std::int32_t armShapes = 0;
  // Null before the first shape is set, and when the requested kind has no entry.
  const BlendShapeInfo* currentBlendShape() const { return _currentBlendShapeInfo; }
  const std::vector<const ArmBlendShapeInfo*>& currentArmShapes() const { return _currentArmBlendShapesInfo; }
  const MaterialCache& materialCache() const { return _materialCache; }
  // None without a shadow manager in the scene.
  ShadowManager::Shadow* shadow() const { return _shadowOwner ? _shadow : nullptr; }

 private:
  void RequestShadow();

  void AnimateShapeTransform(engine::Transform* transform);
  void PlaceRepositionables() const;

  MaterialCache _materialCache;
  // Points into blendShapesInfo and owns nothing; the same holds for the arm list.
  const BlendShapeInfo* _currentBlendShapeInfo = nullptr;
  std::vector<const ArmBlendShapeInfo*> _currentArmBlendShapesInfo;
  ShadowManager::Shadow* _shadow = nullptr;
  engine::Handle<ShadowManager> _shadowOwner;
};

class LabMonsterAttachments : public MonsterSubComponent<LabMonster> {
 public:
  void Setup() override;
  // Draws the fur scale, then the piece index, each only when it is a random value.
  void SetFurModification(const LabMixAttachmentsModification& modification, engine::SeededRandom* rand);
  void SetFurBlendShape(int blendShapeIndex);
  const std::vector<engine::Handle<MonsterFurCovering>>& furs() const { return _furs; }

 private:
  // Gathered in Setup, so a covering added later is missed until Setup runs again. Handles are
  // checked on use, and an empty one is skipped.
  std::vector<engine::Handle<MonsterFurCovering>> _furs;
};

class LabMonster : public Monster {
  ENGINE_OBJECT(LabMonster, Monster)

 public:
  LabMonsterReferences* monsterReferences = nullptr;
  LabMonsterRenderer* monsterRenderer = nullptr;
  LabMonsterTransformer* monsterTransformer = nullptr;
  LabMonsterAnimator* monsterAnimator = nullptr;
  LabMonsterAttachments* monsterAttachments = nullptr;
  LabMonsterMover* monsterMover = nullptr;
  LabMonsterLookAt* monsterLookAt = nullptr;
  // Has no member behind it as the other parts do; Init hands this pointer to InitSubComponent.
  MonsterToucher<LabMonster>* monsterToucher = nullptr;

  template <class V>
  void Visit(V& v) {
    // The attachments are not visited, as their only data is the list that Setup gathers.
    v("monsterReferences", references_);
    v("monsterRenderer", renderer_);
    v("monsterTransformer", transformer_);
    v("monsterAnimator", animator_);
    v("monsterMover", mover_);
    v("monsterLookAt", lookAt_);
  }

  void Init() override;
  void Setup() override;
  void Tick() override;

  // Before Init there is no renderer, and the bounds are default ones.
  engine::Bounds GetBounds() const { return monsterRenderer != nullptr ? monsterRenderer->GetBounds() : engine::Bounds(); }
  engine::Camera* camera() const { return _camera.Get(); }

 private:
  LabMonsterReferences references_;
  LabMonsterRenderer renderer_;
  LabMonsterTransformer transformer_;
  LabMonsterAnimator animator_;
  LabMonsterAttachments attachments_;
  LabMonsterMover mover_;
  LabMonsterLookAt lookAt_;
  // Chosen in Setup; while it is empty the monster keeps its rotation.
  engine::Handle<engine::Camera> _camera;
};

}  // namespace zanthe
