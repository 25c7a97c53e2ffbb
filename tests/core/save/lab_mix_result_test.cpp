// Combining mix results: which part takes what from each source, how transform records are
// appended and scaled, and what a variable number answers.
#include <gtest/gtest.h>

#include <vector>

#include "core/save/lab_mix_result.h"
#include "engine/math/seeded_random.h"
#include "engine/render/material.h"

namespace {

using zanthe::LabMixAnimationModification;
using zanthe::LabMixResult;
using zanthe::MutableValue;
using zanthe::MutableValueType;
using zanthe::TransformModification;
using Hit = LabMixAnimationModification::LabMonsterAnimationHitEnum;
using Reaction = LabMixAnimationModification::LabMonsterAnimationReactionEnum;

// Makes a number that answers v whatever generator or strength it is asked with, so the expected
// products can be worked out by hand.
MutableValue Constant(float v) {
  MutableValue value;
  value.valueType = MutableValueType::Float;
  value.floatValue = v;
  return value;
}

// Translation and scale are the same on all axes, so checking one axis is enough. Rotation has
// fixed, distinct values that reveal any scaling applied to it.
TransformModification Record(float translation, float scale, bool invert = false) {
  TransformModification r;
  r.translationModifier = {translation, translation, translation};
  r.rotationModifier = {10, 20, 30};
  r.scaleModifier = {scale, scale, scale};
  r.invertTranslationModifier = invert;
  return r;
}

LabMixResult TransformSource(float overall, std::vector<TransformModification> records) {
  LabMixResult r;
  // Without this flag the source's records are ignored, as the last part of the re-scaling test
  // shows.
  r.transformModification.applyModification = true;
  r.transformModification.overallValueModifier = Constant(overall);
  r.transformModification.transformModifications = std::move(records);
  return r;
}

TEST(LabMixResult, RenderKeepsTheLastMaterialAndTextureGivenAndOrsTheShapeFlags) {
  // The two materials are told apart by address, and both are declared before the results that
  // point to them, so they outlive those results.
  engine::Material first(nullptr);
  engine::Material second(nullptr);
  LabMixResult a;
  a.renderingModification.materialModification = &first;
  a.renderingModification.headBlendShapes = 2;
  a.renderingModification.armBlendShapes = 1;
  LabMixResult b;
  b.renderingModification.applyColorSet = true;
  b.renderingModification.colorSetChange = Constant(7);
  b.renderingModification.headBlendShapes = 8;
  LabMixResult c;
  c.renderingModification.materialModification = &second;

  LabMixResult mixed;
  mixed.MixFrom(a, 0.2f);
  mixed.MixFrom(b, 0.6f);
  EXPECT_EQ(mixed.renderingModification.materialModification.Get(), &first)
      << "a source without material keeps the one before";
  // Shape flags are collected from all sources: 2 | 8 = 10. The arm flags stay at 1 because the
  // second source sets none.
  EXPECT_EQ(mixed.renderingModification.headBlendShapes, 10);
  EXPECT_EQ(mixed.renderingModification.armBlendShapes, 1);
  EXPECT_TRUE(mixed.renderingModification.applyColorSet);
  // The stored strength is the one passed with the source that applied the colour set, not a sum
  // or an average of 0.2 and 0.6.
  EXPECT_FLOAT_EQ(mixed.renderingModification.colorSetChangeStrength, 0.6f);
  EXPECT_FLOAT_EQ(mixed.renderingModification.colorSetChange.value(nullptr, 0), 7.0f);
  mixed.MixFrom(c, 1.0f);
  EXPECT_EQ(mixed.renderingModification.materialModification.Get(), &second) << "later sources win";
  EXPECT_FLOAT_EQ(mixed.renderingModification.colorSetChangeStrength, 0.6f)
      << "a source that applies no colour set leaves the strength";
}

TEST(LabMixResult, TransformRecordsAppendAndEachSourceScalesOnlyItsOwn) {
  LabMixResult mixed;
  // The mix strength does not weigh the records: an overall value of 2 at strength 0.3 must give
  // 2, not 0.6.
  mixed.MixFrom(TransformSource(2, {Record(1, 1), Record(1, 1), Record(1, 1)}), 0.3f);
  mixed.MixFrom(TransformSource(3, {Record(1, 1), Record(1, 1)}), 0.7f);
  const auto& records = mixed.transformModification.transformModifications;
  ASSERT_EQ(records.size(), 5u);
  for (int i = 0; i < 5; ++i) {
    // The first three records come from the source with value 2, the last two from the one with 3.
    // If the second source scaled the whole list, the first three would read 6.
    const float v = i < 3 ? 2.0f : 3.0f;
    EXPECT_FLOAT_EQ(records[i].scaleModifier.x, v) << i;
    EXPECT_FLOAT_EQ(records[i].translationModifier.y, v) << i;
    EXPECT_FLOAT_EQ(records[i].rotationModifier.z, 30.0f) << "rotation is never scaled";
  }
  // The later applying source replaces the strength, so 0.3 is gone.
  EXPECT_FLOAT_EQ(mixed.transformModification.overallValueModifierStrength, 0.7f);
}

// Each record starts at 1, so the two results are directly the factors applied to translation and
// to scale.
struct OverallCase {
  float overall;
  bool invert;
  float translation;
  float scale;
};

TEST(LabMixResult, OverallValueScalesTranslationAndScale) {
  const OverallCase cases[] = {
      {0.0f, false, 1.0f, 1.0f},    // exactly 0 scales by 1
      {0.25f, true, 0.75f, 0.25f},  // inverted translation by 1 - v
      {0.25f, false, 0.25f, 0.25f},
      {0.0f, true, 0.0f, 1.0f},     // v becomes 1 before the inversion
  };
  for (const OverallCase& c : cases) {
    LabMixResult mixed;
    // The inversion flag belongs to the record and affects its translation alone. The scale takes
    // the plain factor in all four cases.
    mixed.MixFrom(TransformSource(c.overall, {Record(1, 1, c.invert)}), 1.0f);
    const auto& r = mixed.transformModification.transformModifications.at(0);
    EXPECT_FLOAT_EQ(r.translationModifier.x, c.translation) << c.overall << " " << c.invert;
    EXPECT_FLOAT_EQ(r.scaleModifier.x, c.scale) << c.overall << " " << c.invert;
  }
}

TEST(LabMixResult, AnApplyingSourceWithoutRecordsScalesTheHeldRecordsAgain) {
  LabMixResult mixed;
  mixed.MixFrom(TransformSource(2, {Record(1, 1)}), 1.0f);
  // A source that applies but brings no records scales those already held, so the one record goes
  // 1 x 2 x 3 = 6. A caller that mixes such a source in twice multiplies twice.
  mixed.MixFrom(TransformSource(3, {}), 1.0f);
  // This is a reference to the list inside the mixed result, so the last size check sees the state
  // after the third mix as well.
  const auto& records = mixed.transformModification.transformModifications;
  ASSERT_EQ(records.size(), 1u);
  EXPECT_FLOAT_EQ(records[0].scaleModifier.x, 6.0f);

  LabMixResult notApplying = TransformSource(5, {Record(1, 1)});
  // Undoes what the helper set. The source still has a record and a value of 5, so the flag alone
  // must keep both out.
  notApplying.transformModification.applyModification = false;
  mixed.MixFrom(notApplying, 1.0f);
  EXPECT_EQ(records.size(), 1u) << "a source that does not apply adds nothing";
}

TEST(LabMixResult, FurAndAnimationTakeOnlyWhatTheSourceSets) {
  LabMixResult fur;
  fur.attachmentsModification.applyFurModification = true;
  fur.attachmentsModification.furScale = Constant(1.5f);
  // Each source sets one of the two animations and leaves the other at its default, so the second
  // mix would erase this hit if defaults were copied too.
  fur.animationModification.hitAnimation = Hit::GeneralC;
  LabMixResult reaction;
  reaction.animationModification.reactionAnimation = Reaction::Angry;

  LabMixResult mixed;
  mixed.MixFrom(fur, 0.4f);
  mixed.MixFrom(reaction, 0.6f);
  EXPECT_TRUE(mixed.attachmentsModification.applyFurModification);
  // The second source has no fur change, so its 0.6 must not replace the strength stored with the
  // fur.
  EXPECT_FLOAT_EQ(mixed.attachmentsModification.furModificationStrength, 0.4f);
  EXPECT_FLOAT_EQ(mixed.attachmentsModification.furScale.value(nullptr, 0), 1.5f);
  EXPECT_EQ(mixed.animationModification.hitAnimation, Hit::GeneralC) << "None never overwrites";
  EXPECT_EQ(mixed.animationModification.reactionAnimation, Reaction::Angry);
}

TEST(MutableValue, AnswersByItsKind) {
  // One value is reused for all kinds. Fields set for an earlier kind stay filled, so each answer
  // also shows that the other fields are ignored.
  MutableValue v;
  v.valueType = MutableValueType::Int;
  v.intValue = 4;
  EXPECT_FLOAT_EQ(v.value(nullptr, 0.5f), 4.0f);

  v.valueType = MutableValueType::AnimationCurve;
  // The integer set above is still 4, so getting 0 here means that the empty curve answered.
  EXPECT_FLOAT_EQ(v.value(nullptr, 0.5f), 0.0f) << "an empty curve is 0";
  v.curveValue.AddKey({0.0f, 0.0f});
  v.curveValue.AddKey({1.0f, 2.0f});
  EXPECT_GT(v.value(nullptr, 1.0f), 1.99f) << "the strength is the curve's time";

  v.valueType = MutableValueType::RandomBetweenNumbers;
  // With equal ends the draw can have one result, which lets the call without a generator be
  // checked as exactly as the seeded one.
  v.randomMinMax = {2, 2};
  EXPECT_FLOAT_EQ(v.value(nullptr, 0), 2.0f);
  engine::SeededRandom seeded(5);
  EXPECT_FLOAT_EQ(v.value(&seeded, 0), 2.0f);

  v.randomMinMax = {1, 3};
  // Two separate generators are needed, because drawing twice from one would advance it between
  // the calls.
  engine::SeededRandom a(42);
  engine::SeededRandom b(42);
  EXPECT_FLOAT_EQ(v.value(&a, 0), v.value(&b, 0)) << "the same seed gives the same draw";

  // A number outside the named kinds, such as a damaged asset could hold, must answer 0 and not
  // one of the fields filled above.
  v.valueType = static_cast<MutableValueType>(9);
  EXPECT_FLOAT_EQ(v.value(nullptr, 0), 0.0f);
}

}  // namespace
