#pragma once
// Pins the anchor to the connected anchor and lets this body turn about it. The joint angle is
// this body's angle relative to the connected body (or the world), minus the angle it had when
// the joint was made; the motor drives it at motorSpeed degrees per second (counter-clockwise
// positive) and the limits bound it (degrees).
#include "engine/physics2d/joint2d.h"

namespace engine {

class HingeJoint2D final : public AnchoredJoint2D {
  ENGINE_OBJECT(HingeJoint2D, AnchoredJoint2D)

 public:
  bool useMotor() const { return useMotor_; }
  void SetUseMotor(bool on);
  JointMotor2D motor() const { return motor_; }
  void SetMotor(const JointMotor2D& motor);
  bool useLimits() const { return useLimits_; }
  void SetUseLimits(bool on);
  JointAngleLimits2D limits() const { return limits_; }
  void SetLimits(const JointAngleLimits2D& limits);
  float referenceAngle() const { return referenceAngle_; }
  float jointAngle() const;  // degrees
  float jointSpeed() const;  // degrees per second

  void CreateNative(detail::Joint2DBuild& build) override;
  void ApplyLive() override;

  template <class V>
  void Visit(V& v) {
    AnchoredJoint2D::Visit(v);
    v("useMotor", useMotor_);
    v("motor", motor_);
    v("useLimits", useLimits_);
    v("limits", limits_);
  }

 protected:
  void Configure() override;

 private:
  bool useMotor_ = false;
  JointMotor2D motor_;
  bool useLimits_ = false;
  JointAngleLimits2D limits_;
  float referenceAngle_ = 0.0f;
};

}  // namespace engine
