/*
 * Evaluates keyframed curves and edits their keys. Evaluate brings the time into the key range
 * through WrapTime, finds the two keys around it by binary search and passes them to
 * EvaluateSegment, which picks a step, Hermite or Weighted. The searches need keys_ sorted by time
 * and free of NaN times, so the editing methods keep it that way.
 */
#include "engine/math/animation_curve.h"

#include <algorithm>
#include <cmath>

#include "engine/math/mathf.h"

namespace engine {
namespace {

// WeightedMode is a bit set: In is 1, Out is 2, and Both (3) passes both tests.
bool HasIn(const Keyframe& k) { return (static_cast<int>(k.weightedMode) & 1) != 0; }
bool HasOut(const Keyframe& k) { return (static_cast<int>(k.weightedMode) & 2) != 0; }

bool ClampsAtEnd(WrapMode mode) { return mode != WrapMode::Loop && mode != WrapMode::PingPong; }

// Tangents are slopes per second, so dt scales them to the segment. At s = 0.5 the value weights
// are 0.5 each, so flat keys of 0 and 10 give 5.
float Hermite(const Keyframe& k0, const Keyframe& k1, float s, float dt) {
  const float s2 = s * s;
  const float s3 = s2 * s;
  const float h00 = 2.0f * s3 - 3.0f * s2 + 1.0f;
  const float h10 = s3 - 2.0f * s2 + s;
  const float h01 = -2.0f * s3 + 3.0f * s2;
  const float h11 = s3 - s2;
  return h00 * k0.value + h10 * dt * k0.outTangent + h01 * k1.value + h11 * dt * k1.inTangent;
}

double Bezier(double p0, double p1, double p2, double p3, double s) {
  const double r = 1.0 - s;
  return r * r * r * p0 + 3.0 * r * r * s * p1 + 3.0 * r * s * s * p2 + s * s * s * p3;
}

double BezierSlope(double p0, double p1, double p2, double p3, double s) {
  const double r = 1.0 - s;
  return 3.0 * (r * r * (p1 - p0) + 2.0 * r * s * (p2 - p1) + s * s * (p3 - p2));
}

// Weighted segment: a 2D cubic Bezier whose inner control points sit the weights' fraction
// of the segment along the tangents. Its time axis is monotonic for weights in [0, 1], so
// the curve parameter for u is found by Newton steps kept inside a shrinking bracket.
float Weighted(const Keyframe& k0, const Keyframe& k1, float u, float dt) {
  // With 1/3 on both sides the time axis reduces to x(s) = s, which gives the same curve as
  // Hermite.
  const double wOut = HasOut(k0) ? Mathf::Clamp01(k0.outWeight) : 1.0 / 3.0;
  const double wIn = HasIn(k1) ? Mathf::Clamp01(k1.inWeight) : 1.0 / 3.0;
  const double x1 = wOut, x2 = 1.0 - wIn;
  double lo = 0.0, hi = 1.0, s = u;
  for (int i = 0; i < 32; ++i) {
    const double f = Bezier(0.0, x1, x2, 1.0, s) - u;
    if (std::fabs(f) < 1e-7) break;
    // Time rises with s, so the sign of f tells which side of the root s lies on.
    if (f > 0.0) hi = s; else lo = s;
    const double slope = BezierSlope(0.0, x1, x2, 1.0, s);
    // With both weights 1 the slope is zero at s = 0.5, where a Newton step would divide by zero;
    // the bracket's midpoint is used instead.
    double next = slope > 1e-9 ? s - f / slope : 0.5 * (lo + hi);
    if (next <= lo || next >= hi) next = 0.5 * (lo + hi);
    s = next;
  }
  const double y1 = k0.value + wOut * dt * k0.outTangent;
  const double y2 = k1.value - wIn * dt * k1.inTangent;
  return static_cast<float>(Bezier(k0.value, y1, y2, k1.value, s));
}

}  // namespace

void AnimationCurve::SetKeys(std::vector<Keyframe> keys) {
  // NaN compares false with everything, which would break the ordering that the sort and the later
  // searches depend on.
  std::erase_if(keys, [](const Keyframe& k) { return std::isnan(k.time); });
  std::stable_sort(keys.begin(), keys.end(),
                   [](const Keyframe& a, const Keyframe& b) { return a.time < b.time; });
  keys_ = std::move(keys);
}

// Maps a time outside the keys into their range; false when the mode holds the end value.
bool AnimationCurve::WrapTime(float& time, bool before) const {
  const WrapMode mode = before ? preWrapMode : postWrapMode;
  if (ClampsAtEnd(mode)) return false;
  const float first = keys_.front().time;
  const float length = keys_.back().time - first;
  // With keys from 1 to 3, time 3.5 is 2.5 past the first key: Loop wraps it to 0.5 and reads time
  // 1.5, PingPong reflects it to 1.5 and reads 2.5.
  const float wrapped = mode == WrapMode::Loop ? Mathf::Repeat(time - first, length)
                                               : Mathf::PingPong(time - first, length);
  if (!std::isfinite(wrapped)) return false;  // an infinite time has no phase
  time = first + wrapped;
  return true;
}

float AnimationCurve::Evaluate(float time) const {
  if (keys_.empty()) return 0.0f;
  if (keys_.size() == 1 || std::isnan(time)) return keys_.front().value;
  const bool before = time < keys_.front().time;
  if (before || time > keys_.back().time) {
    if (!WrapTime(time, before)) return before ? keys_.front().value : keys_.back().value;
  }
  // Finds the first key strictly later than time. Among keys with equal times the last becomes the
  // left one, so the segment's duration is above zero.
  const auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                     [](float t, const Keyframe& k) { return t < k.time; });
  if (next == keys_.end()) return keys_.back().value;
  if (next == keys_.begin()) return keys_.front().value;
  return EvaluateSegment(*(next - 1), *next, time);
}

float AnimationCurve::EvaluateSegment(const Keyframe& k0, const Keyframe& k1, float time) const {
  // Must come before the arithmetic: an infinite tangent times a zero weight would give NaN.
  if (std::isinf(k0.outTangent) || std::isinf(k1.inTangent)) return k0.value;
  const float dt = k1.time - k0.time;  // > 0: k0.time <= time < k1.time
  const float u = (time - k0.time) / dt;
  if (!HasOut(k0) && !HasIn(k1)) return Hermite(k0, k1, u, dt);
  return Weighted(k0, k1, u, dt);
}

int AnimationCurve::AddKey(const Keyframe& key) {
  if (std::isnan(key.time)) return -1;
  // The first key not earlier than the new one; a key with the same time can only start here.
  const auto pos = std::lower_bound(keys_.begin(), keys_.end(), key.time,
                                    [](const Keyframe& k, float t) { return k.time < t; });
  if (pos != keys_.end() && pos->time == key.time) return -1;
  const auto inserted = keys_.insert(pos, key);
  return static_cast<int>(inserted - keys_.begin());
}

int AnimationCurve::MoveKey(int index, const Keyframe& key) {
  if (index < 0 || index >= length() || std::isnan(key.time)) return -1;
  Keyframe moved = key;
  for (int i = 0; i < length(); ++i) {
    if (i != index && keys_[i].time == key.time) {
      moved.time = keys_[index].time;
      break;
    }
  }
  // Erased before the search, so the returned index is already right for the final list.
  keys_.erase(keys_.begin() + index);
  const auto pos = std::upper_bound(keys_.begin(), keys_.end(), moved.time,
                                    [](float t, const Keyframe& k) { return t < k.time; });
  const auto inserted = keys_.insert(pos, moved);
  return static_cast<int>(inserted - keys_.begin());
}

bool AnimationCurve::RemoveKey(int index) {
  if (index < 0 || index >= length()) return false;
  keys_.erase(keys_.begin() + index);
  return true;
}

AnimationCurve AnimationCurve::Linear(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return AnimationCurve({Keyframe(t0, v0)});
  // From (0, 0) to (2, 10) the slope is 5. Swapped end points give the same slope, and SetKeys
  // puts them in order.
  const float slope = (v1 - v0) / (t1 - t0);
  return AnimationCurve({Keyframe(t0, v0, slope, slope), Keyframe(t1, v1, slope, slope)});
}

AnimationCurve AnimationCurve::EaseInOut(float t0, float v0, float t1, float v1) {
  if (t0 == t1) return AnimationCurve({Keyframe(t0, v0)});
  return AnimationCurve({Keyframe(t0, v0), Keyframe(t1, v1)});
}

AnimationCurve AnimationCurve::Constant(float t0, float t1, float value) {
  return Linear(t0, value, t1, value);
}

}  // namespace engine
