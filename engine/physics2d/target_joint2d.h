#pragma once
// Pulls this body's anchor towards a world target through a spring (frequency in hertz, damping
// ratio) whose pull is limited to maxForce. Used to drag bodies by a finger.
#include "engine/physics2d/joint2d.h"

namespace engine {

class TargetJoint2D final : public Joint2D {
  ENGINE_OBJECT(TargetJoint2D, Joint2D)

 public:
  // In this object's local space.
  Vector2 anchor() const { return anchor_; }
  void SetAnchor(Vector2 anchor);
  Vector2 target() const { return target_; }
  void SetTarget(Vector2 worldTarget);
  // On: the target starts where the anchor is, so the body does not move until it is set.
  bool autoConfigureTarget() const { return autoConfigureTarget_; }
  void SetAutoConfigureTarget(bool on);
  float maxForce() const { return maxForce_; }
  void SetMaxForce(float force);
  float dampingRatio() const { return dampingRatio_; }
  void SetDampingRatio(float ratio);
  float frequency() const { return frequency_; }
  void SetFrequency(float hertz);

  void CreateNative(detail::Joint2DBuild& build) override;
  void ApplyLive() override;

  template <class V>
  void Visit(V& v) {
    Joint2D::Visit(v);
    v("anchor", anchor_);
    v("target", target_);
    v("autoConfigureTarget", autoConfigureTarget_);
    v("maxForce", maxForce_);
    v("dampingRatio", dampingRatio_);
    v("frequency", frequency_);
  }

 protected:
  void Configure() override;

 private:
  Vector2 anchor_;
  Vector2 target_;
  bool autoConfigureTarget_ = true;
  float maxForce_ = 1000.0f;
  float dampingRatio_ = 1.0f;
  float frequency_ = 5.0f;
};

}  // namespace engine
