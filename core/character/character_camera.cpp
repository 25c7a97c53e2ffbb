/*
 * Eases the camera's local rotation towards a goal each frame until it is back at the rest
 * rotation saved in Start.
 */
#include "core/character/character_camera.h"

#include <algorithm>
#include <cmath>

#include "engine/base/time.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"

namespace zanthe {

using engine::Mathf;
using engine::Quaternion;
using engine::Vector3;

void CharacterCamera::Start() {
  if (engine::Camera* c = cam.Get()) {
    _trans = c->transform();
    _originalLocalRotation = c->transform()->localRotation();
  }
}

void CharacterCamera::LookAt(const Vector3& position) {
  _lookAtTarget = position;
  _isRotatingCamera = true;
  _hasLockedView = true;
}

Quaternion CharacterCamera::GoalRotation() const {
  if (!_hasLockedView) return _originalLocalRotation;
  const engine::Transform* t = _trans.Get();
  const Vector3 toTarget = _lookAtTarget - t->position();
  // The world rotation is made relative to this object, because Update applies the result as a
  // local rotation.
  const Quaternion look = Quaternion::Inverse(transform()->rotation()) * Quaternion::LookRotation(toTarget, Vector3::Up());
  // Height is left out of the distance. At 4.5 units the weight is 1 - 2.5 / 5 = 0.5, half way to
  // the target.
  const float s = std::sqrt(toTarget.x * toTarget.x + toTarget.z * toTarget.z);
  return Quaternion::Slerp(_originalLocalRotation, look, Mathf::Clamp01(1.0f - (s - 2.0f) / 5.0f));
}

void CharacterCamera::Update() {
  engine::Transform* t = _trans.Get();
  if (!_isRotatingCamera || t == nullptr) return;
  const Quaternion goal = GoalRotation();
  const Quaternion next = Quaternion::Slerp(t->localRotation(), goal, engine::Time::deltaTime() * 10.0f);
  t->SetLocalRotation(next);
  // A locked view keeps updating, since player or target may move.
  if (_hasLockedView) return;
  // Rounding can push the dot product above 1, where acos has no result.
  const float dot = std::min(std::fabs(Quaternion::Dot(next, goal)), 1.0f);
  const float angle = 2.0f * std::acos(dot) * Mathf::Rad2Deg;
  if (next == goal || angle <= 0.1f) _isRotatingCamera = false;
}

}  // namespace zanthe
