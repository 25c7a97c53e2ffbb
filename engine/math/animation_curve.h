#pragma once
// Keyframed float curves: cubic Hermite between keys (Bezier when a key is weighted), with
// wrap modes outside the key range. Keys are kept sorted by time.
#include <initializer_list>
#include <utility>
#include <vector>

namespace engine {

// Default, Once, Clamp and ClampForever all clamp (hold the end key's value).
enum class WrapMode { Default = 0, Once = 1, Clamp = 1, Loop = 2, PingPong = 4, ClampForever = 8 };

// Which of a key's tangent weights are used; an unweighted side behaves as weight 1/3.
enum class WeightedMode { None = 0, In = 1, Out = 2, Both = 3 };

struct Keyframe {
  float time = 0.0f;
  float value = 0.0f;
  float inTangent = 0.0f;   // slope (value per second) arriving at the key; infinite = step
  float outTangent = 0.0f;  // slope leaving the key; infinite = step
  float inWeight = 1.0f / 3.0f;   // fraction of the previous segment's duration, 0..1
  float outWeight = 1.0f / 3.0f;  // fraction of the next segment's duration, 0..1
  WeightedMode weightedMode = WeightedMode::None;

  constexpr Keyframe() = default;
  constexpr Keyframe(float time_, float value_) : time(time_), value(value_) {}
  constexpr Keyframe(float time_, float value_, float inTangent_, float outTangent_)
      : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_) {}
  constexpr Keyframe(float time_, float value_, float inTangent_, float outTangent_,
                     float inWeight_, float outWeight_)
      : time(time_), value(value_), inTangent(inTangent_), outTangent(outTangent_),
        inWeight(inWeight_), outWeight(outWeight_) {}
};

class AnimationCurve {
 public:
  WrapMode preWrapMode = WrapMode::ClampForever;   // before the first key
  WrapMode postWrapMode = WrapMode::ClampForever;  // after the last key

  AnimationCurve() = default;
  explicit AnimationCurve(std::vector<Keyframe> keys) { SetKeys(std::move(keys)); }
  AnimationCurve(std::initializer_list<Keyframe> keys) { SetKeys(std::vector<Keyframe>(keys)); }

  // No keys give 0, one key its value. Between two keys: Hermite on the left key's out
  // tangent and the right key's in tangent; an infinite tangent on either holds the left
  // value (a step). A NaN time reads the first key.
  float Evaluate(float time) const;

  int length() const { return static_cast<int>(keys_.size()); }
  const std::vector<Keyframe>& keys() const { return keys_; }
  // Sorted by time (stable, so equal times keep their order); keys with a NaN time dropped.
  void SetKeys(std::vector<Keyframe> keys);

  // Inserts in time order; returns the index, or -1 when a key already has that time.
  int AddKey(const Keyframe& key);
  // A key with flat (zero) tangents.
  int AddKey(float time, float value) { return AddKey(Keyframe(time, value)); }
  // Replaces key index and re-sorts; returns its new index, or -1 for a bad index. When
  // another key already has key.time, the moved key keeps its old time.
  int MoveKey(int index, const Keyframe& key);
  // False for a bad index.
  bool RemoveKey(int index);
  void ClearKeys() { keys_.clear(); }

  // Straight line through (t0, v0) and (t1, v1); equal times give one key.
  static AnimationCurve Linear(float t0, float v0, float t1, float v1);
  // Flat tangents at both ends; equal times give one key.
  static AnimationCurve EaseInOut(float t0, float v0, float t1, float v1);
  static AnimationCurve Constant(float t0, float t1, float value);

 private:
  float EvaluateSegment(const Keyframe& k0, const Keyframe& k1, float time) const;
  bool WrapTime(float& time, bool before) const;

  std::vector<Keyframe> keys_;
};

}  // namespace engine
