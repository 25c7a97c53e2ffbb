#pragma once
// Resists relative motion between the two anchors (and relative turning) up to maxForce
// (newtons) and maxTorque (newton-metres): a sticky hold that gives way under a strong pull.
#include "engine/physics2d/joint2d.h"

namespace engine {

class FrictionJoint2D final : public AnchoredJoint2D {
  ENGINE_OBJECT(FrictionJoint2D, AnchoredJoint2D)

 public:
  float maxForce() const { return maxForce_; }
  void SetMaxForce(float force);
  float maxTorque() const { return maxTorque_; }
  void SetMaxTorque(float torque);

  void CreateNative(detail::Joint2DBuild& build) override;
  void ApplyLive() override;

  template <class V>
  void Visit(V& v) {
    AnchoredJoint2D::Visit(v);
    v("maxForce", maxForce_);
    v("maxTorque", maxTorque_);
  }

 private:
  float maxForce_ = 1.0f;
  float maxTorque_ = 1.0f;
};

}  // namespace engine
