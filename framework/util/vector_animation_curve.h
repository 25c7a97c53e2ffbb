#pragma once
// Curves over two or three axes. An axis whose alternate-sign flag is set is multiplied by the
// caller's sign, so one curve serves a motion and its mirror.
#include "engine/math/animation_curve.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace zanthe {

class Vector2AnimationCurve {
 public:
  engine::AnimationCurve x;
  engine::AnimationCurve y;
  bool alternateSignX = false;
  bool alternateSignY = false;

  engine::Vector2 Evaluate(float t, float sign) const;
  // (x, y, x) of Evaluate.
  engine::Vector3 EvaluateXYX(float t, float sign) const;
  // t clamped to [0, 1] times the duration, which is computed on first use and kept.
  engine::Vector2 EvaluateNormalized(float t, float sign);
  // The largest axis duration, computed on every call.
  float Duration() const { return ComputeDuration(); }
  float ComputeDuration() const;

  template <class V>
  void Visit(V& v) {
    v("x", x);
    v("y", y);
    v("alternateSignX", alternateSignX);
    v("alternateSignY", alternateSignY);
  }

 private:
  float _duration = -1.0f;
};

class Vector3AnimationCurve {
 public:
  engine::AnimationCurve x;
  engine::AnimationCurve y;
  engine::AnimationCurve z;
  bool alternateSignX = false;
  bool alternateSignY = false;
  bool alternateSignZ = false;

  engine::Vector3 Evaluate(float t, float sign) const;
  engine::Vector3 EvaluateNormalized(float t, float sign);
  float Duration() const { return ComputeDuration(); }
  float ComputeDuration() const;

  template <class V>
  void Visit(V& v) {
    v("x", x);
    v("y", y);
    v("z", z);
    v("alternateSignX", alternateSignX);
    v("alternateSignY", alternateSignY);
    v("alternateSignZ", alternateSignZ);
  }

 private:
  float _duration = -1.0f;
};

}  // namespace zanthe
