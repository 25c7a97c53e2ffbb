#include "engine/math/gradient.h"

#include <cmath>
#include <utility>

namespace engine {
namespace {

struct Neighbours {
  int below = -1;  // largest time <= t (first on ties)
  int above = -1;  // smallest time > t (first on ties)
  int first = -1;  // smallest time overall
  int last = -1;   // largest time overall (first on ties)
  int atOrAfter = -1;  // smallest time >= t (first on ties)
};

// One pass over unsorted keys.
template <class Key>
Neighbours Find(const std::vector<Key>& keys, float t) {
  Neighbours n;
  for (int i = 0; i < static_cast<int>(keys.size()); ++i) {
    const float k = keys[i].time;
    if (n.first < 0 || k < keys[n.first].time) n.first = i;
    if (n.last < 0 || k > keys[n.last].time) n.last = i;
    if (k <= t && (n.below < 0 || k > keys[n.below].time)) n.below = i;
    if (k > t && (n.above < 0 || k < keys[n.above].time)) n.above = i;
    if (k >= t && (n.atOrAfter < 0 || k < keys[n.atOrAfter].time)) n.atOrAfter = i;
  }
  return n;
}

template <class Key, class Value, class Get>
Value Sample(const std::vector<Key>& keys, float t, GradientMode mode, Value empty, Get get) {
  if (keys.empty()) return empty;
  const Neighbours n = Find(keys, t);
  if (mode == GradientMode::Fixed) return get(keys[n.atOrAfter >= 0 ? n.atOrAfter : n.last]);
  if (n.below < 0) return get(keys[n.first]);
  if (n.above < 0) return get(keys[n.below]);
  const Key& a = keys[n.below];
  const Key& b = keys[n.above];
  const float f = (t - a.time) / (b.time - a.time);  // b.time > t >= a.time
  return get(a) + (get(b) - get(a)) * f;
}

}  // namespace

Color Gradient::Evaluate(float t) const {
  t = std::isnan(t) ? 0.0f : Mathf::Clamp01(t);
  const Color rgb = Sample(colorKeys, t, mode, Color::White(),
                           [](const GradientColorKey& k) { return k.color.WithAlpha(1.0f); });
  const float alpha =
      Sample(alphaKeys, t, mode, 1.0f, [](const GradientAlphaKey& k) { return k.alpha; });
  return rgb.WithAlpha(alpha);
}

}  // namespace engine
