#pragma once
// Holds the anchor on the connected anchor and the two bodies at the relative rotation they had
// when the joint was made or re-connected.
#include "engine/math/quaternion.h"
#include "engine/physics3d/joint.h"

namespace engine {

class FixedJoint final : public Joint {
  ENGINE_OBJECT(FixedJoint, Joint)

 public:
  void CreateNative(detail::Joint3DBuild& build) override;

  template <class V>
  void Visit(V& v) {
    Joint::Visit(v);
  }

 protected:
  void Configure() override;

 private:
  // This body's rotation in the connected body's frame (the world's when none).
  Quaternion relativeRotation_;
};

}  // namespace engine
