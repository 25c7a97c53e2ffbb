#pragma once
// A copy of a transform's matrices and pose, taken on the main thread, so that a worker job can
// place points without touching the live transform.
#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/object/transform.h"

namespace zanthe {

class SafeTransform {
 public:
  // Main thread only.
  void Update(const engine::Transform& trans) { Update(trans, true, true, true, true); }
  void Update(const engine::Transform& trans, bool updateLocalToWorldMatrix, bool updateWorldToLocalMatrix,
              bool updatePosition, bool updateRotation) {
    if (updateLocalToWorldMatrix) localToWorldMatrix = trans.localToWorldMatrix();
    if (updateWorldToLocalMatrix) worldToLocalMatrix = trans.worldToLocalMatrix();
    if (updatePosition) position = trans.position();
    if (updateRotation) rotation = trans.rotation();
    _isSet = true;
  }
  engine::Vector3 TransformPoint(const engine::Vector3& p) const { return localToWorldMatrix.MultiplyPoint3x4(p); }
  engine::Vector3 InverseTransformPoint(const engine::Vector3& p) const { return worldToLocalMatrix.MultiplyPoint3x4(p); }
  engine::Vector3 TransformDirection(const engine::Vector3& d) const { return localToWorldMatrix.MultiplyVector(d); }
  engine::Vector3 InverseTransformDirection(const engine::Vector3& d) const { return worldToLocalMatrix.MultiplyVector(d); }
  bool IsSet() const { return _isSet; }
  void Reset() { _isSet = false; }

  engine::Matrix4x4 localToWorldMatrix = engine::Matrix4x4::Identity();
  engine::Matrix4x4 worldToLocalMatrix = engine::Matrix4x4::Identity();
  engine::Vector3 position;
  engine::Quaternion rotation = engine::Quaternion::Identity();

 private:
  bool _isSet = false;
};

}  // namespace zanthe
