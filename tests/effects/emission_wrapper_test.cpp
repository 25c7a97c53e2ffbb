/*
 * Checks which emission rule is chosen for a particle system and when that rule says a particle is
 * due. Rules are made by one factory from the system's authored emission and an optional curve,
 * then asked through ShouldEmit. Time rules depend on the engine clock, so frames must run between
 * questions; distance rules follow the system's transform and need no frames. A positive answer
 * also restarts the rule's count, so asking is not free of side effects.
 */
#include "effects/emission_wrapper.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/base/time.h"
#include "engine/object/transform.h"
#include "tests/effects/effects_fixture.h"

namespace effects_test {
namespace {

using zanthe::DistanceCurveEmission;
using zanthe::DistanceValueEmission;
using zanthe::EmissionWrapper;
using zanthe::TimeCurveEmission;
using zanthe::TimeValueEmission;

enum class Kind { TimeValue, TimeCurve, DistanceValue, DistanceCurve };

// Curve kinds are tried before value kinds, so that a curve rule would still be named correctly if
// it derived from the value rule. What matches none of the three casts is reported as TimeValue.
Kind KindOf(const EmissionWrapper& rule) {
  if (dynamic_cast<const DistanceCurveEmission*>(&rule)) return Kind::DistanceCurve;
  if (dynamic_cast<const DistanceValueEmission*>(&rule)) return Kind::DistanceValue;
  if (dynamic_cast<const TimeCurveEmission*>(&rule)) return Kind::TimeCurve;
  return Kind::TimeValue;
}

// One authored emission and the rule expected from it. A rateOverDistance above zero selects a
// distance rule, withCurve selects the curve form, and value is the expected emissionRateValue.
struct FactoryCase {
  std::string label;
  engine::MinMaxCurve rateOverTime;
  std::vector<engine::ParticleBurst> bursts;
  float rateOverDistance;
  bool withCurve;
  Kind kind;
  float value;
};

using EmissionRules = EffectsTest;

// With no rate over time, the first burst supplies the value as the middle of its range: 10 to 20
// gives 15, and 11 to 20 gives 15.5, floored to 15, while the later burst of 100 is ignored. A
// distance rule still takes its value from the rate over time, 5 and not 2. With a curve the value
// is 1, whatever was authored.
TEST_F(EmissionRules, TheFactoryPicksTheRuleAndRateFromTheAuthoredEmission) {
  const engine::AnimationCurve curve{engine::Keyframe(0.0f, 3.0f), engine::Keyframe(1.0f, 3.0f)};
  const std::vector<FactoryCase> cases = {
      {"rate over time", engine::MinMaxCurve(8.0f), {}, 0.0f, false, Kind::TimeValue, 8.0f},
      {"two constants take the larger", engine::MinMaxCurve(2.0f, 6.0f), {}, 0.0f, false, Kind::TimeValue, 6.0f},
      {"burst only, 10 to 20", engine::MinMaxCurve(0.0f), {engine::ParticleBurst(0.0f, 10.0f, 20.0f)}, 0.0f, false,
       Kind::TimeValue, 15.0f},
      {"burst only, halves floored", engine::MinMaxCurve(0.0f),
       {engine::ParticleBurst(0.0f, 11.0f, 20.0f), engine::ParticleBurst(0.5f, 100.0f)}, 0.0f, false, Kind::TimeValue,
       15.0f},
      {"a rate beats the burst", engine::MinMaxCurve(4.0f), {engine::ParticleBurst(0.0f, 30.0f)}, 0.0f, false,
       Kind::TimeValue, 4.0f},
      {"nothing authored", engine::MinMaxCurve(0.0f), {}, 0.0f, false, Kind::TimeValue, 0.0f},
      {"rate over distance", engine::MinMaxCurve(5.0f), {}, 2.0f, false, Kind::DistanceValue, 5.0f},
      {"curve over time", engine::MinMaxCurve(5.0f), {}, 0.0f, true, Kind::TimeCurve, 1.0f},
      {"curve over distance", engine::MinMaxCurve(5.0f), {engine::ParticleBurst(0.0f, 9.0f)}, 2.0f, true,
       Kind::DistanceCurve, 1.0f},
  };
  for (const FactoryCase& c : cases) {
    SCOPED_TRACE(c.label);
    engine::ParticleSystem* system = MakeSystem(c.label, 0.0f);
    system->emission.rateOverTime = c.rateOverTime;
    system->emission.bursts = c.bursts;
    system->emission.rateOverDistance = engine::MinMaxCurve(c.rateOverDistance);
    const auto rule = EmissionWrapper::ParticleSystemToEmissionWrapper(
        system, c.withCurve ? std::optional(curve) : std::nullopt);
    EXPECT_EQ(KindOf(*rule), c.kind);
    EXPECT_FLOAT_EQ(rule->emissionRateValue, c.value);
    EXPECT_EQ(rule->emissionRateCurve.has_value(), c.withCurve);
    EXPECT_TRUE(rule->particleSystem.Refers(system));
  }
}

// A rate of 4 gives a period of 0.25 s, exactly four frames. The wait must be longer than the
// period, so frame 4 is refused and frame 5 emits. That emission restarts the wait, so the other
// two questions in the same frame get no.
TEST_F(EmissionRules, ATimeRuleEmitsAtMostOncePerPeriodHoweverOftenItIsAsked) {
  auto rule = EmissionWrapper::ParticleSystemToEmissionWrapper(MakeSystem("spark", 4.0f), std::nullopt);
  std::vector<float> emitted;
  for (int frame = 0; frame < 40; ++frame) {
    Frame();
    for (int ask = 0; ask < 3; ++ask) {
      if (rule->ShouldEmit(1.0f)) emitted.push_back(engine::Time::time());
    }
  }
  // Due once more than a quarter second has passed: every fifth frame of 1/16 s.
  ASSERT_EQ(emitted.size(), 8u);
  // The first wait is as long as the others, so a new rule does not emit at once.
  EXPECT_FLOAT_EQ(emitted.front(), 5 * kFrame);
  for (std::size_t i = 1; i < emitted.size(); ++i) EXPECT_FLOAT_EQ(emitted[i] - emitted[i - 1], 5 * kFrame);
}

TEST_F(EmissionRules, TheRateModifierScalesTheTimeRuleAndZeroNeverEmits) {
  auto rule = EmissionWrapper::ParticleSystemToEmissionWrapper(MakeSystem("spark", 4.0f), std::nullopt);
  int doubled = 0;
  for (int frame = 0; frame < 40; ++frame) {
    Frame();
    doubled += rule->ShouldEmit(2.0f) ? 1 : 0;
  }
  EXPECT_EQ(doubled, 13);  // more than 1/8 s apart: every third frame
  // Same rule, now with a modifier of zero: 2.5 s of waiting must not make it due.
  int none = 0;
  for (int frame = 0; frame < 40; ++frame) {
    Frame();
    none += rule->ShouldEmit(0.0f) ? 1 : 0;
  }
  EXPECT_EQ(none, 0);
}

TEST_F(EmissionRules, ADistanceRuleCountsFromTheOriginAndEmitsPastItsSpacing) {
  engine::ParticleSystem* system = MakeSystem("dust", 10.0f);
  system->emission.rateOverDistance = engine::MinMaxCurve(1.0f);
  // This rate sets the spacing, 1/2 unit. The rate over distance only has to be above zero to
  // select the rule.
  system->emission.rateOverTime = engine::MinMaxCurve(2.0f);
  // Moved before the rule exists, yet the first question still counts these 0.3 units.
  system->transform()->SetPosition({0.3f, 0.0f, 0.0f});
  auto rule = EmissionWrapper::ParticleSystemToEmissionWrapper(system, std::nullopt);
  ASSERT_EQ(KindOf(*rule), Kind::DistanceValue);
  struct Step {
    float x;
    bool emits;
  };
  // Rate 2: more than half a unit since the last emission.
  const std::vector<Step> steps = {{0.3f, false}, {0.6f, true}, {1.0f, false}, {1.1f, false},
                                   {1.25f, true}, {1.25f, false}, {0.5f, true}};
  // Distance since the last emission runs 0.3, 0.6 (emits), 0.4, 0.5, 0.65 (emits), 0, 0.75
  // (emits). The last step goes backwards and counts just as much as a forward one.
  for (std::size_t i = 0; i < steps.size(); ++i) {
    SCOPED_TRACE("step " + std::to_string(i));
    system->transform()->SetPosition({steps[i].x, 0.0f, 0.0f});
    EXPECT_EQ(rule->ShouldEmit(1.0f), steps[i].emits);
  }
  // KindOf has confirmed the type, so the cast holds. The total keeps growing across emissions, to
  // 2.0 here, unlike the count that restarts.
  const auto& distanceRule = static_cast<const DistanceValueEmission&>(*rule);
  EXPECT_NEAR(distanceRule.totalDistance, 0.3f + 0.3f + 0.4f + 0.1f + 0.15f + 0.75f, 1e-5f);
}

TEST_F(EmissionRules, CurveRulesReadTheirCurveOverEachSecondOrUnit) {
  // The rate climbs from 0 to 4 over each second (or unit).
  const engine::AnimationCurve ramp{engine::Keyframe(0.0f, 0.0f, 4.0f, 4.0f), engine::Keyframe(1.0f, 4.0f, 4.0f, 4.0f)};
  auto timeRule = EmissionWrapper::ParticleSystemToEmissionWrapper(MakeSystem("glow", 1.0f), ramp);
  Frames(20);  // 1.25 s: a quarter into the second second
  // The time wraps to 0.25 within the second, where the ramp gives 1; the modifier then multiplies
  // that result.
  EXPECT_NEAR(timeRule->EmissionRateValue(1.0f), 1.0f, 1e-4f);
  EXPECT_NEAR(timeRule->EmissionRateValue(3.0f), 3.0f, 1e-4f);

  engine::ParticleSystem* mover = MakeSystem("smear", 1.0f);
  // Any rate above zero turns the curve into one read over distance.
  mover->emission.rateOverDistance = engine::MinMaxCurve(1.0f);
  auto distanceRule = EmissionWrapper::ParticleSystemToEmissionWrapper(mover, ramp);
  ASSERT_EQ(KindOf(*distanceRule), Kind::DistanceCurve);
  mover->transform()->SetPosition({1.5f, 0.0f, 0.0f});
  // 1.5 units moved at a rate of 2 (the curve at 0.5): due, and the count starts again.
  EXPECT_TRUE(distanceRule->ShouldEmit(1.0f));
  // The emission set the distance back to zero, where the ramp starts at 0.
  EXPECT_NEAR(distanceRule->EmissionRateValue(1.0f), 0.0f, 1e-4f);
}

}  // namespace
}  // namespace effects_test
