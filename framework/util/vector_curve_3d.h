/*
 * Reads three curves at the same time into a vector, without scaling or clamping the time itself,
 * and offers a plain pair of vectors. Visit passes the curves themselves, so a visitor can replace
 * the default ramps.
 */
#pragma once
// Three curves read together, each starting as a ramp from (0, 0) to (1, 1) with flat ends.
#include "engine/math/animation_curve.h"
#include "engine/math/vector3.h"

namespace zanthe {

class VectorCurve3D {
 public:
  engine::AnimationCurve x = Ramp();
  engine::AnimationCurve y = Ramp();
  engine::AnimationCurve z = Ramp();

  engine::Vector3 Evaluate(float time) const { return {x.Evaluate(time), y.Evaluate(time), z.Evaluate(time)}; }

  template <class V>
  void Visit(V& v) {
    v("x", x);
    v("y", y);
    v("z", z);
  }

 private:
  static engine::AnimationCurve Ramp() {
    return engine::AnimationCurve({engine::Keyframe(0.0f, 0.0f, 0.0f, 0.0f),
                                   engine::Keyframe(1.0f, 1.0f, 0.0f, 0.0f)});
  }
};

// The constructor takes both vectors, so there is no default-constructed state.
struct VectorDirectionInterpolations {
  engine::Vector3 position;
  engine::Vector3 interpolation;

  VectorDirectionInterpolations(const engine::Vector3& position_,
                                const engine::Vector3& interpolation_)
      : position(position_), interpolation(interpolation_) {}
};

}  // namespace zanthe
