#pragma once
// Makes a bone wobble: a point the bone looks at is pulled toward a target ahead of it by a
// per-axis spring. Switched off, the bone eases back to its rest scale and rotation and then
// disables itself. The bone must have a parent.
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/object/behaviour.h"

namespace zanthe {

class JiggleBone : public engine::Behaviour {
  ENGINE_OBJECT(JiggleBone, engine::Behaviour)

 public:
  bool debugMode = true;
  engine::Vector3 boneAxis{0.0f, 1.0f, 0.0f};
  engine::Vector3 boneLookAxis{0.0f, 0.0f, -1.0f};
  engine::Vector3 boneFixRotation{90.0f, 0.0f, 0.0f};
  float targetDistance = 2.0f;
  engine::Vector3 axisStiffness{0.2f, 0.2f, 0.2f};
  float bMass = 0.9f;
  float bDamping = 0.75f;
  float bGravity = 0.75f;  // kept with the asset; the motion does not use it
  bool SquashAndStretch = false;
  float sideStretch = 0.15f;
  float frontStretch = 0.2f;

  engine::Vector3 targetPos;
  engine::Vector3 dynamicPos;
  engine::Vector3 force;
  engine::Vector3 acc;
  engine::Vector3 vel;

  template <class V>
  void Visit(V& v) {
    v("debugMode", debugMode);
    v("boneAxis", boneAxis);
    v("boneLookAxis", boneLookAxis);
    v("boneFixRotation", boneFixRotation);
    v("targetDistance", targetDistance);
    v("axisStiffness", axisStiffness);
    v("bMass", bMass);
    v("bDamping", bDamping);
    v("bGravity", bGravity);
    v("SquashAndStretch", SquashAndStretch);
    v("sideStretch", sideStretch);
    v("frontStretch", frontStretch);
  }

  using engine::Behaviour::SetEnabled;
  void SetEnabled(bool enabled, const engine::Vector3& originalScale);
  void ResetJiggleValues();
  bool jiggling() const { return _enabled; }

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  engine::Vector3 RestPoint() const;
  void Jiggle(float dt);
  void EaseBack(float dt);

  bool _enabled = true;
  engine::Quaternion _originalRotation;
  engine::Vector3 _originalScale = engine::Vector3::One();
  engine::Quaternion _rotation;
};

}  // namespace zanthe
