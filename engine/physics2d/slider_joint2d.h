#pragma once
// Lets this body slide along a line through the connected anchor, at `angle` degrees in world
// space when the joint is made, keeping the relative angle. Translation = the anchor's
// distance from the connected anchor along that line.
#include "engine/physics2d/joint2d.h"

namespace engine {

class SliderJoint2D final : public AnchoredJoint2D {
  ENGINE_OBJECT(SliderJoint2D, AnchoredJoint2D)

 public:
  float angle() const { return angle_; }
  void SetAngle(float degrees);
  // On: the angle is the direction from the connected anchor to this body's position.
  bool autoConfigureAngle() const { return autoConfigureAngle_; }
  void SetAutoConfigureAngle(bool on);
  bool useMotor() const { return useMotor_; }
  void SetUseMotor(bool on);
  // Motor speed in world units per second along the line; the torque limit acts as a force.
  JointMotor2D motor() const { return motor_; }
  void SetMotor(const JointMotor2D& motor);
  bool useLimits() const { return useLimits_; }
  void SetUseLimits(bool on);
  JointTranslationLimits2D limits() const { return limits_; }
  void SetLimits(const JointTranslationLimits2D& limits);
  // Current translation along the line.
  float jointTranslation() const;

  void CreateNative(detail::Joint2DBuild& build) override;
  void ApplyLive() override;

  template <class V>
  void Visit(V& v) {
    AnchoredJoint2D::Visit(v);
    v("angle", angle_);
    v("autoConfigureAngle", autoConfigureAngle_);
    v("useMotor", useMotor_);
    v("motor", motor_);
    v("useLimits", useLimits_);
    v("limits", limits_);
  }

 protected:
  void Configure() override;

 private:
  float angle_ = 0.0f;
  bool autoConfigureAngle_ = true;
  bool useMotor_ = false;
  JointMotor2D motor_;
  bool useLimits_ = false;
  JointTranslationLimits2D limits_;
  float referenceAngle_ = 0.0f;
};

}  // namespace engine
