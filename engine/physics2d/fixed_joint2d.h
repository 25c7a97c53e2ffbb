#pragma once
// Holds the two bodies at their relative pose of the moment the joint was made. Frequency 0
// is rigid; above 0 the hold is a spring of that frequency (hertz) and damping ratio.
#include "engine/physics2d/joint2d.h"

namespace engine {

class FixedJoint2D final : public AnchoredJoint2D {
  ENGINE_OBJECT(FixedJoint2D, AnchoredJoint2D)

 public:
  float dampingRatio() const { return dampingRatio_; }
  void SetDampingRatio(float ratio);
  float frequency() const { return frequency_; }
  void SetFrequency(float hertz);
  // This body's angle minus the connected body's, in degrees, as the joint holds it.
  float referenceAngle() const { return referenceAngle_; }

  void CreateNative(detail::Joint2DBuild& build) override;
  void ApplyLive() override;

  template <class V>
  void Visit(V& v) {
    AnchoredJoint2D::Visit(v);
    v("dampingRatio", dampingRatio_);
    v("frequency", frequency_);
  }

 protected:
  void Configure() override;

 private:
  float dampingRatio_ = 0.0f;
  float frequency_ = 0.0f;
  float referenceAngle_ = 0.0f;
};

}  // namespace engine
