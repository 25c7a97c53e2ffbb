#pragma once
// Particle-style values that are a constant, a random pick between two constants, a curve
// over normalised time, or a random pick between two curves (and the colour equivalents).
// Evaluate takes the normalised time (0..1) and the random factor (0..1) chosen for the
// particle; the factor is unused by the single-valued modes.
#include <utility>

#include "engine/math/animation_curve.h"
#include "engine/math/color.h"
#include "engine/math/gradient.h"

namespace engine {

enum class ParticleSystemCurveMode { Constant = 0, Curve = 1, TwoCurves = 2, TwoConstants = 3 };

struct MinMaxCurve {
  ParticleSystemCurveMode mode = ParticleSystemCurveMode::Constant;
  float constant = 0.0f;     // Constant
  float constantMin = 0.0f;  // TwoConstants
  float constantMax = 0.0f;  // TwoConstants
  float curveMultiplier = 1.0f;  // scales Curve and TwoCurves
  AnimationCurve curve;      // Curve
  AnimationCurve curveMin;   // TwoCurves
  AnimationCurve curveMax;   // TwoCurves

  MinMaxCurve() = default;
  explicit MinMaxCurve(float value) : constant(value) {}
  MinMaxCurve(float min, float max)
      : mode(ParticleSystemCurveMode::TwoConstants), constantMin(min), constantMax(max) {}
  MinMaxCurve(float multiplier, AnimationCurve c)
      : mode(ParticleSystemCurveMode::Curve), curveMultiplier(multiplier), curve(std::move(c)) {}
  MinMaxCurve(float multiplier, AnimationCurve min, AnimationCurve max)
      : mode(ParticleSystemCurveMode::TwoCurves), curveMultiplier(multiplier),
        curveMin(std::move(min)), curveMax(std::move(max)) {}

  // lerpFactor picks between min (0) and max (1), clamped.
  float Evaluate(float time, float lerpFactor) const;
  // The value as one number: Evaluate(0.5, 0.5), the middle of both the time range and the
  // random range (the constant itself for Constant).
  float CurrentValue() const { return Evaluate(0.5f, 0.5f); }
};

enum class ParticleSystemGradientMode {
  Color = 0,
  Gradient = 1,
  TwoColors = 2,
  TwoGradients = 3,
  RandomColor = 4,  // a random position along gradient
};

struct MinMaxGradient {
  ParticleSystemGradientMode mode = ParticleSystemGradientMode::Color;
  Color color = Color::White();        // Color
  Color colorMin = Color::White();     // TwoColors
  Color colorMax = Color::White();     // TwoColors
  engine::Gradient gradient;           // Gradient, RandomColor
  engine::Gradient gradientMin;        // TwoGradients
  engine::Gradient gradientMax;        // TwoGradients

  MinMaxGradient() = default;
  explicit MinMaxGradient(const engine::Color& c) : color(c) {}
  MinMaxGradient(const engine::Color& min, const engine::Color& max)
      : mode(ParticleSystemGradientMode::TwoColors), colorMin(min), colorMax(max) {}
  explicit MinMaxGradient(engine::Gradient g)
      : mode(ParticleSystemGradientMode::Gradient), gradient(std::move(g)) {}
  MinMaxGradient(engine::Gradient min, engine::Gradient max)
      : mode(ParticleSystemGradientMode::TwoGradients), gradientMin(std::move(min)),
        gradientMax(std::move(max)) {}

  // lerpFactor picks between min (0) and max (1), clamped; RandomColor reads gradient at it.
  engine::Color Evaluate(float time, float lerpFactor) const;
  // The value as one colour: Evaluate(0.5, 0.5), the middle of both the time range and the
  // random range (the colour itself for Color; the middle of the gradient for RandomColor).
  engine::Color CurrentValue() const { return Evaluate(0.5f, 0.5f); }
};

}  // namespace engine
