#pragma once
// Position, rotation and scale in a parent chain. Local values are stored; world values are
// composed on demand and cached until this transform or an ancestor changes.
#include <cstdint>
#include <string_view>

#include "engine/math/matrix4x4.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/object/component.h"

namespace engine {

enum class Space { World, Self };

class Transform final : public Component {
  ENGINE_OBJECT(Transform, Component)

 public:
  Vector3 localPosition() const { return localPosition_; }
  Quaternion localRotation() const { return localRotation_; }
  Vector3 localScale() const { return localScale_; }
  void SetLocalPosition(const Vector3& p);
  void SetLocalRotation(const Quaternion& q);
  void SetLocalScale(const Vector3& s);
  Vector3 localEulerAngles() const { return localRotation_.EulerAngles(); }
  void SetLocalEulerAngles(const Vector3& e) { SetLocalRotation(Quaternion::Euler(e)); }
  void SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q);

  Vector3 position() const;
  Quaternion rotation() const;
  // Approximate world scale (exact without skew).
  Vector3 lossyScale() const;
  void SetPosition(const Vector3& p);
  void SetRotation(const Quaternion& q);
  void SetPositionAndRotation(const Vector3& p, const Quaternion& q);
  Vector3 eulerAngles() const { return rotation().EulerAngles(); }
  void SetEulerAngles(const Vector3& e) { SetRotation(Quaternion::Euler(e)); }

  Vector3 forward() const { return rotation() * Vector3::Forward(); }
  Vector3 right() const { return rotation() * Vector3::Right(); }
  Vector3 up() const { return rotation() * Vector3::Up(); }
  void SetForward(const Vector3& f) { SetRotation(Quaternion::LookRotation(f)); }
  void SetUp(const Vector3& u) { SetRotation(Quaternion::FromToRotation(Vector3::Up(), u)); }
  void SetRight(const Vector3& r) { SetRotation(Quaternion::FromToRotation(Vector3::Right(), r)); }

  const Matrix4x4& localToWorldMatrix() const;
  Matrix4x4 worldToLocalMatrix() const { return localToWorldMatrix().Inverse(); }
  Vector3 TransformPoint(const Vector3& p) const { return localToWorldMatrix().MultiplyPoint3x4(p); }
  Vector3 InverseTransformPoint(const Vector3& p) const;
  Vector3 TransformDirection(const Vector3& d) const { return rotation() * d; }
  Vector3 InverseTransformDirection(const Vector3& d) const { return Quaternion::Inverse(rotation()) * d; }
  // Includes scale.
  Vector3 TransformVector(const Vector3& v) const { return localToWorldMatrix().MultiplyVector(v); }
  Vector3 InverseTransformVector(const Vector3& v) const { return worldToLocalMatrix().MultiplyVector(v); }

  void Translate(const Vector3& delta, Space space = Space::Self);
  void Rotate(const Vector3& eulerDegrees, Space space = Space::Self);
  void Rotate(const Vector3& axis, float degrees, Space space = Space::Self);
  void RotateAround(const Vector3& point, const Vector3& axis, float degrees);
  void LookAt(const Vector3& target, const Vector3& up = Vector3::Up());
  void LookAt(const Transform& target, const Vector3& up = Vector3::Up()) { LookAt(target.position(), up); }

  // Hierarchy.
  Transform* parent() const;
  Transform* root() const;
  // Keeps the world pose by default; otherwise the local values stay as they are.
  void SetParent(Transform* parent, bool worldPositionStays = true);
  int childCount() const;
  Transform* GetChild(int index) const;
  // A direct child by name, or a path of names joined by "/".
  Transform* Find(std::string_view path) const;
  int GetSiblingIndex() const;
  void SetSiblingIndex(int index);
  void SetAsFirstSibling() { SetSiblingIndex(0); }
  void SetAsLastSibling() { SetSiblingIndex(1 << 30); }
  bool IsChildOf(const Transform* ancestor) const;
  void DetachChildren();

  // Set by any change to this transform or an ancestor; cleared by its reader.
  bool hasChanged() const { return hasChanged_; }
  void SetHasChanged(bool changed) { hasChanged_ = changed; }
  // Differs from an earlier reading whenever this transform or an ancestor has changed since;
  // unlike hasChanged, no reader clears it.
  std::uint32_t changeCount() const { return changes_; }

  // Counts changes to any transform in the process: a cache of world poses that sees it
  // unchanged knows none of them moved.
  static std::uint64_t anyChangeCount() { return anyChangeCount_; }

 private:
  friend class GameObject;
  Transform() = default;
  void MarkDirty();
  void Recompute() const;

  Vector3 localPosition_{0, 0, 0};
  Quaternion localRotation_{0, 0, 0, 1};
  Vector3 localScale_{1, 1, 1};
  mutable Matrix4x4 localToWorld_ = Matrix4x4::Identity();
  mutable Quaternion worldRotation_{0, 0, 0, 1};
  mutable bool dirty_ = true;
  bool hasChanged_ = true;
  static inline std::uint64_t anyChangeCount_ = 0;
  std::uint32_t changes_ = 0;
};

}  // namespace engine
