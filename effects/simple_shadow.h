#pragma once
// Shadows placed in a scene. SimpleShadow follows one object over its own start height, sized by
// that object's first mesh renderer against its size at the start.
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/object/behaviour.h"
#include "engine/object/transform.h"
#include "engine/render/mesh_renderer.h"
#include "framework/behaviour/master_behaviour.h"

namespace zanthe {

class SimpleShadow : public engine::Behaviour {
  ENGINE_OBJECT(SimpleShadow, engine::Behaviour)

 public:
  engine::Handle<engine::Transform> target;

  template <class V>
  void Visit(V& v) {
    v("target", target);
  }

 protected:
  void Start() override;
  void LateUpdate() override;

 private:
  engine::Vector3 _originalPosition;
  engine::Vector3 _originalScale;
  engine::Quaternion _originalRotation;
  engine::Vector3 _originalBounds;
  engine::Handle<engine::MeshRenderer> _targetRenderer;
};

// Keeps a shadow child turned with a given parent rotation.
class ShadowOffsetCorrection : public MasterBehaviour {
  ENGINE_OBJECT(ShadowOffsetCorrection, MasterBehaviour)

 public:
  engine::Handle<engine::Transform> parentRotation;

  template <class V>
  void Visit(V& v) {
    v("parentRotation", parentRotation);
  }

  void Setup() override;
  void LateTick() override;

 private:
  engine::Quaternion _initRot;
};

}  // namespace zanthe
