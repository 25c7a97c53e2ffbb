#pragma once
// Pins the anchor to the connected anchor and lets this body turn only about `axis` (in this
// object's local space).
#include "engine/physics3d/joint.h"

namespace engine {

class HingeJoint final : public Joint {
  ENGINE_OBJECT(HingeJoint, Joint)

 public:
  Vector3 axis() const { return axis_; }
  // A zero axis is refused.
  void SetAxis(const Vector3& axis);

  void CreateNative(detail::Joint3DBuild& build) override;

  template <class V>
  void Visit(V& v) {
    Joint::Visit(v);
    v("axis", axis_);
  }

 private:
  Vector3 axis_{1.0f, 0.0f, 0.0f};
};

}  // namespace engine
