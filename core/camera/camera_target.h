#pragma once
// One screen of a swiping room camera: where its camera stands and with which field of view.
#include "core/camera/laboratory_location.h"
#include "engine/base/object.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/object/transform.h"

namespace zanthe {

struct CameraTarget {
  LaboratoryLocation location = LaboratoryLocation::None;
  engine::Handle<engine::Transform> transform;
  float fieldOfView = 60.0f;  // degrees

  // The transform's world pose, cached when the controller initialises.
  engine::Quaternion targetRotation;
  engine::Vector3 targetPosition;

  template <class V>
  void Visit(V& v) {
    v("location", location);
    v("transform", transform);
    v("fieldOfView", fieldOfView);
  }
};

}  // namespace zanthe
