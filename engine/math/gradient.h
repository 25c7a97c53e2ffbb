#pragma once
// Colour over a 0..1 position, built from separate colour keys (rgb) and alpha keys.
#include <utility>
#include <vector>

#include "engine/math/color.h"

namespace engine {

struct GradientColorKey {
  Color color;  // its alpha is ignored: alpha comes from the alpha keys
  float time = 0.0f;

  constexpr GradientColorKey() = default;
  constexpr GradientColorKey(const Color& color_, float time_) : color(color_), time(time_) {}
};

struct GradientAlphaKey {
  float alpha = 1.0f;
  float time = 0.0f;

  constexpr GradientAlphaKey() = default;
  constexpr GradientAlphaKey(float alpha_, float time_) : alpha(alpha_), time(time_) {}
};

// Blend: linear between neighbouring keys. Fixed: each key's value holds over the stretch
// that ends at it (the first key at or after t), the last key's beyond it.
enum class GradientMode { Blend = 0, Fixed = 1 };

class Gradient {
 public:
  // White and opaque at both ends until set. Keys need not be sorted; equal times: the
  // first listed wins. No colour keys read white, no alpha keys opaque.
  std::vector<GradientColorKey> colorKeys{{Color::White(), 0.0f}, {Color::White(), 1.0f}};
  std::vector<GradientAlphaKey> alphaKeys{{1.0f, 0.0f}, {1.0f, 1.0f}};
  GradientMode mode = GradientMode::Blend;

  Gradient() = default;
  Gradient(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas,
           GradientMode mode_ = GradientMode::Blend)
      : colorKeys(std::move(colors)), alphaKeys(std::move(alphas)), mode(mode_) {}

  void SetKeys(std::vector<GradientColorKey> colors, std::vector<GradientAlphaKey> alphas) {
    colorKeys = std::move(colors);
    alphaKeys = std::move(alphas);
  }

  // t clamped to [0, 1] (NaN reads 0).
  Color Evaluate(float t) const;
};

}  // namespace engine
