#pragma once
// Drives this body towards a pose relative to the connected body (or the world): position
// `linearOffset` in the connected body's frame and angle `angularOffset` degrees, within the
// force and torque limits. correctionScale (0..1) is the share of the error removed per step.
#include "engine/physics2d/joint2d.h"

namespace engine {

class RelativeJoint2D final : public Joint2D {
  ENGINE_OBJECT(RelativeJoint2D, Joint2D)

 public:
  float maxForce() const { return maxForce_; }
  void SetMaxForce(float force);
  float maxTorque() const { return maxTorque_; }
  void SetMaxTorque(float torque);
  float correctionScale() const { return correctionScale_; }
  void SetCorrectionScale(float scale);
  // On: the offsets are taken from the current relative pose.
  bool autoConfigureOffset() const { return autoConfigureOffset_; }
  void SetAutoConfigureOffset(bool on);
  Vector2 linearOffset() const { return linearOffset_; }
  void SetLinearOffset(Vector2 offset);
  float angularOffset() const { return angularOffset_; }
  void SetAngularOffset(float degrees);

  void CreateNative(detail::Joint2DBuild& build) override;
  void ApplyLive() override;
  void ConnectedBodyLost(const Rigidbody2D& body) override;

  template <class V>
  void Visit(V& v) {
    Joint2D::Visit(v);
    v("maxForce", maxForce_);
    v("maxTorque", maxTorque_);
    v("correctionScale", correctionScale_);
    v("autoConfigureOffset", autoConfigureOffset_);
    v("linearOffset", linearOffset_);
    v("angularOffset", angularOffset_);
  }

 protected:
  void Configure() override;

 private:
  float maxForce_ = 10000.0f;
  float maxTorque_ = 10000.0f;
  float correctionScale_ = 0.3f;
  bool autoConfigureOffset_ = true;
  Vector2 linearOffset_;
  float angularOffset_ = 0.0f;
};

}  // namespace engine
