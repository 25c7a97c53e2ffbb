#pragma once
// A spring between the anchors: while their distance lies outside [minDistance, maxDistance]
// it pulls (or pushes) them back towards that range with `spring` newtons per metre, damped by
// `damper` newtons per metre per second along the spring. The adaptor applies it each step,
// solved implicitly so that stiff springs on light bodies stay stable.
#include "engine/physics3d/joint.h"

namespace engine {

class SpringJoint final : public Joint {
  ENGINE_OBJECT(SpringJoint, Joint)

 public:
  float spring() const { return spring_; }
  void SetSpring(float spring);
  float damper() const { return damper_; }
  void SetDamper(float damper);
  float minDistance() const { return minDistance_; }
  void SetMinDistance(float distance);
  float maxDistance() const { return maxDistance_; }
  void SetMaxDistance(float distance);

  void CreateNative(detail::Joint3DBuild& build) override;

  template <class V>
  void Visit(V& v) {
    Joint::Visit(v);
    v("spring", spring_);
    v("damper", damper_);
    v("minDistance", minDistance_);
    v("maxDistance", maxDistance_);
  }

 private:
  float spring_ = 10.0f;
  float damper_ = 0.2f;
  float minDistance_ = 0.0f;
  float maxDistance_ = 0.0f;
};

}  // namespace engine
