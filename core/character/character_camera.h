#pragma once
// Turns the player's camera towards a point of interest, weighted by horizontal distance (full
// within 2 units, none beyond 7), and back to its rest pose when the look ends.
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/object/behaviour.h"
#include "engine/render/camera.h"

namespace zanthe {

class CharacterCamera : public engine::Behaviour {
  ENGINE_OBJECT(CharacterCamera, engine::Behaviour)

 public:
  engine::Handle<engine::Camera> cam;

  template <class V>
  void Visit(V& v) {
    v("cam", cam);
  }

  void LookAt(const engine::Vector3& position);
  void StopLookAt() { _hasLockedView = false; }

  bool isRotatingCamera() const { return _isRotatingCamera; }
  bool hasLockedView() const { return _hasLockedView; }
  engine::Quaternion originalLocalRotation() const { return _originalLocalRotation; }

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Quaternion GoalRotation() const;

  engine::Handle<engine::Transform> _trans;
  bool _isRotatingCamera = false;
  bool _hasLockedView = false;
  engine::Vector3 _lookAtTarget;
  engine::Quaternion _originalLocalRotation = engine::Quaternion::Identity();
};

}  // namespace zanthe
