#pragma once
// This body is the chassis, the connected body the wheel: the wheel's anchor rides on a spring
// along the suspension line through this body's anchor and turns freely, or at the motor's
// speed (degrees per second, the wheel relative to this body, counter-clockwise positive).
#include "engine/physics2d/joint2d.h"

namespace engine {

class WheelJoint2D final : public AnchoredJoint2D {
  ENGINE_OBJECT(WheelJoint2D, AnchoredJoint2D)

 public:
  JointSuspension2D suspension() const { return suspension_; }
  void SetSuspension(const JointSuspension2D& suspension);
  bool useMotor() const { return useMotor_; }
  void SetUseMotor(bool on);
  JointMotor2D motor() const { return motor_; }
  void SetMotor(const JointMotor2D& motor);
  // The wheel's angular speed relative to this body, degrees per second.
  float jointSpeed() const;

  void CreateNative(detail::Joint2DBuild& build) override;
  void ApplyLive() override;

  template <class V>
  void Visit(V& v) {
    AnchoredJoint2D::Visit(v);
    v("suspension", suspension_);
    v("useMotor", useMotor_);
    v("motor", motor_);
  }

 private:
  JointSuspension2D suspension_;
  bool useMotor_ = false;
  JointMotor2D motor_;
};

}  // namespace engine
