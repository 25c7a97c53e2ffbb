/*
 * Folds one potion effect into another, part by part, with one strength for all parts. A part that
 * is switched off or a field that is unset in the source leaves the target as it was. Over
 * repeated calls the later source replaces plain values, while blend shape flags and transform
 * records accumulate. Colour and fur values are stored with their strength beside them,
 * unevaluated; transform records are scaled at once.
 */
#include "core/save/lab_mix_result.h"

#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/math/seeded_random.h"

namespace zanthe {

float MutableValue::value(engine::SeededRandom* random, float t) const {
  switch (valueType) {
    case MutableValueType::Int:
      return static_cast<float>(intValue);
    case MutableValueType::Float:
      return floatValue;
    case MutableValueType::AnimationCurve:
      // A curve without keys counts as 0 and is not evaluated.
      return curveValue.length() > 0 ? curveValue.Evaluate(t) : 0.0f;
    case MutableValueType::RandomBetweenNumbers:
      // The caller's generator makes the draw repeatable for a given seed: a draw of 0.25 between
      // 2 and 4 gives 2.5.
      if (random != nullptr) {
        return engine::Mathf::Lerp(randomMinMax.x, randomMinMax.y, static_cast<float>(random->NextDouble()));
      }
      return engine::Random::Range(randomMinMax.x, randomMinMax.y);
  }
  // Reached when valueType holds a number outside the enum.
  return 0.0f;
}

void LabMixRenderModification::MixFrom(const LabMixModification& source, float strength) {
  // The cast is unchecked, so source must be the same kind of part; LabMixResult::MixFrom pairs
  // them that way.
  const auto& from = static_cast<const LabMixRenderModification&>(source);
  if (from.applyColorSet) {
    colorSetChange = from.colorSetChange;
    colorSetChangeStrength = strength;
    applyColorSet = true;
  }
  if (from.materialModification) materialModification = from.materialModification;
  if (from.textureModification) textureModification = from.textureModification;
  // Flags unite: Triangle (2) followed by Square (4) leaves 6.
  headBlendShapes |= from.headBlendShapes;
  armBlendShapes |= from.armBlendShapes;
}

void LabMixTransformModification::MixFrom(const LabMixModification& source, float strength) {
  const auto& from = static_cast<const LabMixTransformModification&>(source);
  if (!from.applyModification) return;
  applyModification = true;
  overallValueModifierStrength = strength;
  std::size_t start = 0;
  if (transformModifications.empty()) {
    transformModifications.assign(from.transformModifications.size(), {});
  } else if (!from.transformModifications.empty()) {
    // New records go behind those held: with two held and three added, start is 2 and the scaling
    // below touches entries 2 to 4.
    start = transformModifications.size();
    transformModifications.resize(start + from.transformModifications.size());
  }
  for (std::size_t i = 0; i < from.transformModifications.size(); ++i) {
    transformModifications[start + i] = from.transformModifications[i];
  }
  float v = from.overallValueModifier.value(nullptr, strength);
  // Zero counts as "no scaling", so a modifier left at its default does not collapse the records.
  if (v == 0.0f) v = 1.0f;
  // From `start` to the end: with an applying source that has no records, every record held is
  // scaled once more.
  for (std::size_t i = start; i < transformModifications.size(); ++i) {
    TransformModification& record = transformModifications[i];
    record.scaleModifier = record.scaleModifier * v;
    // With v = 0.25 a translation of 4 becomes 1, or 3 when inverted. Rotation stays as copied.
    record.translationModifier = record.translationModifier * (record.invertTranslationModifier ? 1.0f - v : v);
  }
}

void LabMixAttachmentsModification::MixFrom(const LabMixModification& source, float strength) {
  const auto& from = static_cast<const LabMixAttachmentsModification&>(source);
  if (!from.applyFurModification) return;
  applyFurModification = true;
  furScale = from.furScale;
  furMeshIndex = from.furMeshIndex;
  furModificationStrength = strength;
}

void LabMixAnimationModification::MixFrom(const LabMixModification& source, float /*strength*/) {
  const auto& from = static_cast<const LabMixAnimationModification&>(source);
  // Compared with None (-1), because 0 is a real animation, GeneralA.
  if (from.hitAnimation != LabMonsterAnimationHitEnum::None) hitAnimation = from.hitAnimation;
  if (from.reactionAnimation != LabMonsterAnimationReactionEnum::None) reactionAnimation = from.reactionAnimation;
}

void LabMixResult::MixFrom(const LabMixResult& source, float strength) {
  renderingModification.MixFrom(source.renderingModification, strength);
  transformModification.MixFrom(source.transformModification, strength);
  meshModification.MixFrom(source.meshModification, strength);
  attachmentsModification.MixFrom(source.attachmentsModification, strength);
  animationModification.MixFrom(source.animationModification, strength);
}

}  // namespace zanthe
