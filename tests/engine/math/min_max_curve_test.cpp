/*
 * Checks values and colours that can be a constant, a range, a curve or gradient, or a pair of
 * these. Evaluate takes the position first and a blend factor second; the mode decides which of
 * them matters. CurrentValue needs neither and gives one representative middle value.
 */
#include "engine/math/min_max_curve.h"

#include <gtest/gtest.h>

namespace engine {
namespace {

TEST(MinMaxCurveTest, EveryModeEvaluates) {
  EXPECT_EQ(MinMaxCurve(3.0f).Evaluate(0.7f, 0.2f), 3.0f);
  const MinMaxCurve two(1.0f, 2.0f);
  EXPECT_EQ(two.Evaluate(0.0f, 0.0f), 1.0f);
  EXPECT_EQ(two.Evaluate(0.0f, 1.0f), 2.0f);
  EXPECT_EQ(two.Evaluate(0.0f, 0.25f), 1.25f);
  EXPECT_EQ(two.Evaluate(0.0f, 9.0f), 2.0f);  // factor clamped
  // The first argument multiplies the curve: 0.5 on the line times 2 gives 1. A single curve has
  // no range, so the factor 0.9 has no effect.
  const MinMaxCurve curve(2.0f, AnimationCurve::Linear(0, 0, 1, 1));
  EXPECT_FLOAT_EQ(curve.Evaluate(0.5f, 0.9f), 1.0f);
  const MinMaxCurve curves(10.0f, AnimationCurve::Constant(0, 1, 1), AnimationCurve::Linear(0, 1, 1, 3));
  // At time 1 the curves give 1 and 3; halfway is 2, and the multiplier makes it 20. At time 0
  // both give 1, so the factor changes nothing there.
  EXPECT_FLOAT_EQ(curves.Evaluate(1.0f, 0.5f), 20.0f);
  EXPECT_FLOAT_EQ(curves.Evaluate(0.0f, 1.0f), 10.0f);
}

TEST(MinMaxCurveTest, CurrentValueIsTheMiddleOfEveryRange) {
  EXPECT_EQ(MinMaxCurve(4.0f).CurrentValue(), 4.0f);
  EXPECT_EQ(MinMaxCurve(1.0f, 2.0f).CurrentValue(), 1.5f);
  EXPECT_FLOAT_EQ(MinMaxCurve(2.0f, AnimationCurve::Linear(0, 0, 1, 1)).CurrentValue(), 1.0f);
  MinMaxCurve scaled(1.0f, 2.0f);
  // The bounds are edited in place, and CurrentValue must follow: 0.5 and 1 average to 0.75, so it
  // cannot be a value stored at construction.
  scaled.constantMin *= 0.5f;
  scaled.constantMax *= 0.5f;
  EXPECT_EQ(scaled.CurrentValue(), 0.75f);
}

TEST(MinMaxGradientTest, EveryModeEvaluates) {
  const Gradient redToBlue({{Color::Red(), 0.0f}, {Color::Blue(), 1.0f}}, {{1.0f, 0.0f}});
  const Gradient black({{Color::Black(), 0.0f}}, {{1.0f, 0.0f}});
  EXPECT_EQ(MinMaxGradient(Color::Green()).Evaluate(0.3f, 0.9f), Color::Green());
  EXPECT_EQ(MinMaxGradient(Color::Black(), Color::White()).Evaluate(0.0f, 0.5f),
            Color(0.5f, 0.5f, 0.5f, 1));
  EXPECT_EQ(MinMaxGradient(redToBlue).Evaluate(0.25f, 0.0f), Color(0.75f, 0, 0.25f, 1));
  // At time 0 the second gradient is still red, so halfway from black gives half red with full
  // alpha.
  EXPECT_EQ(MinMaxGradient(black, redToBlue).Evaluate(0.0f, 0.5f), Color(0.5f, 0, 0, 1));
  MinMaxGradient random(redToBlue);
  // Building from one gradient does not select this mode, so it is set by hand. Position 0 alone
  // would give red; the factor of 1 gives blue.
  random.mode = ParticleSystemGradientMode::RandomColor;
  EXPECT_EQ(random.Evaluate(0.0f, 1.0f), Color::Blue());  // the factor picks the position
}

TEST(MinMaxGradientTest, CurrentValueIsOneColourForEveryMode) {
  const Gradient redToBlue({{Color::Red(), 0.0f}, {Color::Blue(), 1.0f}}, {{1.0f, 0.0f}});
  const Color mid(0.5f, 0, 0.5f, 1);
  EXPECT_EQ(MinMaxGradient(Color::Cyan()).CurrentValue(), Color::Cyan());
  EXPECT_EQ(MinMaxGradient(Color::Red(), Color::Blue()).CurrentValue(), mid);
  EXPECT_EQ(MinMaxGradient(redToBlue).CurrentValue(), mid);
  // Both ends are the same gradient, so blending between them must leave its middle colour
  // unchanged.
  EXPECT_EQ(MinMaxGradient(redToBlue, redToBlue).CurrentValue(), mid);
  MinMaxGradient random(redToBlue);
  random.mode = ParticleSystemGradientMode::RandomColor;
  EXPECT_EQ(random.CurrentValue(), mid);
  // Blending the current colour toward a custom one, then setting it as a solid colour.
  MinMaxGradient start(Color::Black(), Color::White());
  // The current colour is read before the assignment replaces the object. The single-colour
  // constructor also resets the mode, so the old two-colour range no longer counts.
  start = MinMaxGradient(Color::Lerp(start.CurrentValue(), Color::Red(), 1.0f));
  EXPECT_EQ(start.mode, ParticleSystemGradientMode::Color);
  EXPECT_EQ(start.CurrentValue(), Color::Red());
}

}  // namespace
}  // namespace engine
