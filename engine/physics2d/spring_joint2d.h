#pragma once
// Keeps the two anchors `distance` apart through a spring (frequency in hertz, damping ratio).
// Frequency 0 holds the distance rigidly. With no connected body the connected anchor is a
// world point.
#include "engine/physics2d/joint2d.h"

namespace engine {

class SpringJoint2D final : public AnchoredJoint2D {
  ENGINE_OBJECT(SpringJoint2D, AnchoredJoint2D)

 public:
  float distance() const { return distance_; }
  void SetDistance(float distance);
  // On: the distance is taken from the anchors' current separation.
  bool autoConfigureDistance() const { return autoConfigureDistance_; }
  void SetAutoConfigureDistance(bool on);
  float dampingRatio() const { return dampingRatio_; }
  void SetDampingRatio(float ratio);
  float frequency() const { return frequency_; }
  void SetFrequency(float hertz);

  void CreateNative(detail::Joint2DBuild& build) override;
  void ApplyLive() override;

  template <class V>
  void Visit(V& v) {
    AnchoredJoint2D::Visit(v);
    v("distance", distance_);
    v("autoConfigureDistance", autoConfigureDistance_);
    v("dampingRatio", dampingRatio_);
    v("frequency", frequency_);
  }

 protected:
  void Configure() override;

 private:
  float distance_ = 1.0f;
  bool autoConfigureDistance_ = true;
  float dampingRatio_ = 0.0f;
  float frequency_ = 1.0f;
};

}  // namespace engine
