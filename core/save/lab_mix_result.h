/*
 * Holds the data of a potion's effect and the interface for blending effects. The parts share the
 * base LabMixModification, whose MixFrom folds a source part of the same type into the target;
 * LabMixResult owns one of each part by value and forwards to them. Numbers that may vary are
 * MutableValue objects, which give a plain number only when value is called. The Visit templates
 * pass each stored field with its key to a visitor, nesting from the result down to the single
 * values.
 */
#pragma once
// How a potion changes the laboratory monster, in five parts. A fluid data asset carries one
// result; the mixing controller combines several, each with a strength, into a fresh one.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/text.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/render/material.h"
#include "engine/render/texture.h"

namespace engine {
// A forward declaration is enough here, since value takes only a pointer.
class SeededRandom;
}

namespace zanthe {

// A new member also needs a case in MutableValue::value, which otherwise returns 0 for it.
enum class MutableValueType : std::int32_t { Int = 0, Float = 1, AnimationCurve = 2, RandomBetweenNumbers = 3 };
// The names are listed by hand, so a member added to the enum needs its own entry here.
ENGINE_ENUM_NAMES(MutableValueType, {MutableValueType::Int, "Int"}, {MutableValueType::Float, "Float"},
                  {MutableValueType::AnimationCurve, "AnimationCurve"},
                  {MutableValueType::RandomBetweenNumbers, "RandomBetweenNumbers"})

// A number that is a constant, a curve over the strength, or a draw between two bounds.
struct MutableValue {
  // Selects which of the fields below value reads; the others are ignored. The defaults give a
  // constant 0.
  MutableValueType valueType = MutableValueType::Int;
  std::int32_t intValue = 0;
  float floatValue = 0.0f;
  engine::AnimationCurve curveValue;
  engine::Vector2 randomMinMax;  // x minimum, y maximum

  // `random` null: the engine's unseeded generator.
  float value(engine::SeededRandom* random, float t) const;

  // Passes all the fields whatever valueType is, so the visitor also sees the ones not in use.
  template <class V>
  void Visit(V& v) {
    v("valueType", valueType);
    v("intValue", intValue);
    v("floatValue", floatValue);
    v("curveValue", curveValue);
    v("randomMinMax", randomMinMax);
  }
};

// Each member is a separate bit, because LabMixRenderModification ORs them into one integer:
// Triangle with ZigZag is 10. Normal has a bit of its own, so it differs from 0, where no flag is
// set.
enum class LabMonsterBlendShapeEnum : std::int32_t { Normal = 1, Triangle = 2, Square = 4, ZigZag = 8 };
ENGINE_ENUM_NAMES(LabMonsterBlendShapeEnum, {LabMonsterBlendShapeEnum::Normal, "Normal"},
                  {LabMonsterBlendShapeEnum::Triangle, "Triangle"}, {LabMonsterBlendShapeEnum::Square, "Square"},
                  {LabMonsterBlendShapeEnum::ZigZag, "ZigZag"})
enum class LabMonsterArmBlendShapeEnum : std::int32_t { LeftArmBig = 1, RightArmBig = 2 };
// Both arms together are 3, a union that has no name of its own.
ENGINE_ENUM_NAMES(LabMonsterArmBlendShapeEnum, {LabMonsterArmBlendShapeEnum::LeftArmBig, "LeftArmBig"},
                  {LabMonsterArmBlendShapeEnum::RightArmBig, "RightArmBig"})

class LabMixModification {
 public:
  // Virtual, so a part can be destroyed through a pointer to this base.
  virtual ~LabMixModification() = default;
  // Empty rather than pure, so a part with nothing to mix can inherit it. The overrides cast
  // source to their own type without a check: pass a part of the same type as the target.
  virtual void MixFrom(const LabMixModification& /*source*/, float /*strength*/) {}
};

// The part for colour set, material, texture and blend shapes. Each group is mixed by its own
// test, so a source may change one and leave the rest.
class LabMixRenderModification : public LabMixModification {
 public:
  // Guards only the colour set and its strength; material, texture and blend shapes are mixed even
  // when this is false.
  bool applyColorSet = false;
  MutableValue colorSetChange;
  // MixFrom writes the strength it was given here and ignores the source's own value.
  float colorSetChangeStrength = 0.0f;
  // An empty handle means "no change", so a later source can replace a material but not remove it;
  // the texture follows the same rule.
  engine::Handle<engine::Material> materialModification;
  engine::Handle<engine::Texture> textureModification;
  // Plain integers, since a union of flags need not be an enum member. MixFrom adds flags and does
  // not clear them.
  std::int32_t headBlendShapes = 0;  // LabMonsterBlendShapeEnum flags
  std::int32_t armBlendShapes = 0;   // LabMonsterArmBlendShapeEnum flags

  void MixFrom(const LabMixModification& source, float strength) override;

  template <class V>
  void Visit(V& v) {
    v("applyColorSet", applyColorSet);
    v("colorSetChange", colorSetChange);
    v("colorSetChangeStrength", colorSetChangeStrength);
    v("materialModification", materialModification);
    v("textureModification", textureModification);
    v("headBlendShapes", headBlendShapes);
    v("armBlendShapes", armBlendShapes);
  }
};

// One change to translation, rotation and scale. When it is mixed in, the copy in the target is
// scaled and the source's record stays as it was.
struct TransformModification {
  std::string name;
  std::string transformRegExp;
  engine::Vector3 translationModifier;
  engine::Vector3 rotationModifier;  // Euler degrees
  engine::Vector3 scaleModifier;
  // Makes MixFrom multiply the translation by 1 - v instead of v: at v = 0.75 a translation of 8
  // becomes 2. At v = 1 it becomes 0. Scale uses v either way.
  bool invertTranslationModifier = false;

  template <class V>
  void Visit(V& v) {
    v("name", name);
    v("transformRegExp", transformRegExp);
    v("translationModifier", translationModifier);
    v("rotationModifier", rotationModifier);
    v("scaleModifier", scaleModifier);
    v("invertTranslationModifier", invertTranslationModifier);
  }
};

// The part that collects transform records from several sources, each set scaled by its own
// source's factor as it arrives.
class LabMixTransformModification : public LabMixModification {
 public:
  // When false in the source, MixFrom returns at once and the source's records are ignored.
  bool applyModification = false;
  // Read from the source during mixing, with the strength as the curve position; a result of 0 is
  // taken as 1.
  MutableValue overallValueModifier;
  // Holds the strength of the last source that applied, not a sum.
  float overallValueModifierStrength = 0.0f;
  // Records are appended in mixing order and not merged, so several may carry the same name or
  // expression.
  std::vector<TransformModification> transformModifications;

  void MixFrom(const LabMixModification& source, float strength) override;

  template <class V>
  void Visit(V& v) {
    v("applyModification", applyModification);
    v("overallValueModifier", overallValueModifier);
    v("overallValueModifierStrength", overallValueModifierStrength);
    v("transformModifications", transformModifications);
  }
};

// Holds no data: mixing uses the base's empty MixFrom, and the empty Visit lets
// LabMixResult::Visit treat this part like the others.
class LabMixMeshModification : public LabMixModification {
 public:
  template <class V>
  void Visit(V&) {}
};

class LabMixAttachmentsModification : public LabMixModification {
 public:
  // When false in the source, the target keeps its fur values and strength; when true, all of them
  // are replaced together.
  bool applyFurModification = false;
  float furModificationStrength = 0.0f;
  // Copied whole, so a random scale or mesh index is not drawn during mixing but on each later
  // call of value.
  MutableValue furScale;
  MutableValue furMeshIndex;

  void MixFrom(const LabMixModification& source, float strength) override;

  template <class V>
  void Visit(V& v) {
    v("applyFurModification", applyFurModification);
    v("furModificationStrength", furModificationStrength);
    v("furScale", furScale);
    v("furMeshIndex", furMeshIndex);
  }
};

class LabMixAnimationModification : public LabMixModification {
 public:
  // 3 follows 1: there is no 2.
  enum class LabMonsterAnimationHitEnum : std::int32_t {
    // None is negative because 0 is a real animation; MixFrom skips None, while GeneralRandom is
    // copied like any other choice.
    None = -1, GeneralRandom = -2, GeneralA = 0, GeneralB = 1, GeneralC = 3, RightArm = 4
  };
  enum class LabMonsterAnimationReactionEnum : std::int32_t {
    // RightArm is 2 here but 4 among the hit animations, so the numbers of the two enums cannot be
    // exchanged.
    None = -1, GeneralRandom = -2, Happy = 0, Angry = 1, RightArm = 2, Indiferent = 3
  };

  // Hit and reaction are mixed separately: a source that sets only one leaves the other as an
  // earlier source set it.
  LabMonsterAnimationHitEnum hitAnimation = LabMonsterAnimationHitEnum::None;
  LabMonsterAnimationReactionEnum reactionAnimation = LabMonsterAnimationReactionEnum::None;

  void MixFrom(const LabMixModification& source, float strength) override;

  template <class V>
  void Visit(V& v) {
    v("hitAnimation", hitAnimation);
    v("reactionAnimation", reactionAnimation);
  }
};
ENGINE_ENUM_NAMES(LabMixAnimationModification::LabMonsterAnimationHitEnum,
                  {LabMixAnimationModification::LabMonsterAnimationHitEnum::None, "None"},
                  {LabMixAnimationModification::LabMonsterAnimationHitEnum::GeneralRandom, "GeneralRandom"},
                  {LabMixAnimationModification::LabMonsterAnimationHitEnum::GeneralA, "GeneralA"},
                  {LabMixAnimationModification::LabMonsterAnimationHitEnum::GeneralB, "GeneralB"},
                  {LabMixAnimationModification::LabMonsterAnimationHitEnum::GeneralC, "GeneralC"},
                  {LabMixAnimationModification::LabMonsterAnimationHitEnum::RightArm, "RightArm"})
ENGINE_ENUM_NAMES(LabMixAnimationModification::LabMonsterAnimationReactionEnum,
                  {LabMixAnimationModification::LabMonsterAnimationReactionEnum::None, "None"},
                  {LabMixAnimationModification::LabMonsterAnimationReactionEnum::GeneralRandom, "GeneralRandom"},
                  {LabMixAnimationModification::LabMonsterAnimationReactionEnum::Happy, "Happy"},
                  {LabMixAnimationModification::LabMonsterAnimationReactionEnum::Angry, "Angry"},
                  {LabMixAnimationModification::LabMonsterAnimationReactionEnum::RightArm, "RightArm"},
                  {LabMixAnimationModification::LabMonsterAnimationReactionEnum::Indiferent, "Indiferent"})

class LabMixResult {
 public:
  // Held by value, so a result owns its parts. In a new result the switches are off and the
  // animations None, which makes it a neutral target for the first MixFrom.
  LabMixRenderModification renderingModification;
  LabMixTransformModification transformModification;
  LabMixMeshModification meshModification;
  LabMixAttachmentsModification attachmentsModification;
  LabMixAnimationModification animationModification;

  // Each part with the same part of `source`: rendering, transform, mesh, attachments, animation.
  void MixFrom(const LabMixResult& source, float strength);

  // The keys are separate strings, so renaming a member does not change the key a visitor
  // receives.
  template <class V>
  void Visit(V& v) {
    v("renderingModification", renderingModification);
    v("transformModification", transformModification);
    v("meshModification", meshModification);
    v("attachmentsModification", attachmentsModification);
    v("animationModification", animationModification);
  }
};

}  // namespace zanthe
