#pragma once
// A rotation from three curves of Euler angles in degrees.
#include "engine/math/animation_curve.h"
#include "engine/math/quaternion.h"

namespace zanthe {

class QuaternionAnimationCurve {
 public:
  engine::AnimationCurve x;
  engine::AnimationCurve y;
  engine::AnimationCurve z;
  bool alternateSignX = false;
  bool alternateSignY = false;
  bool alternateSignZ = false;

  // An infinite t reads at its sign x twice the duration; an axis without keys gives 0.
  engine::Quaternion Evaluate(float t, float sign);
  // The largest axis duration, computed once and kept.
  float GetDuration();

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
