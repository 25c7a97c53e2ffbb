#pragma once
// One bone of the laboratory monster under a potion's change: its pose when taken over, the
// change accumulated since, and the pose animated from one to the other.
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/object/transform.h"

namespace zanthe {

class AffectedTransform {
 public:
  engine::Handle<engine::Transform> transform;
  engine::Vector3 originalTranslation;
  engine::Quaternion originalRotation = engine::Quaternion::Identity();
  engine::Vector3 originalScale{1, 1, 1};
  engine::Vector3 translationModifier;
  engine::Quaternion rotationModifier = engine::Quaternion::Identity();
  engine::Vector3 scaleModifier{1, 1, 1};
  // Scale added to the stored scale instead of multiplied with it.
  bool combineScaleAddhitively = false;

  // Remembers the bone's local pose and starts with no change.
  void SetTransform(engine::Transform* bone);
  void ApplyTransformation(engine::Vector3 translation, engine::Quaternion rotation, engine::Vector3 scale);
  // Scale per component along its own time; translation unclamped; rotation clamped to [0, 1].
  void Animate(float time, engine::Vector3 scaleAnimationTime);
  static engine::Vector3 ClampScale(engine::Vector3 scale);
  // Back to the stored pose; the change is kept.
  void Undo();
};

}  // namespace zanthe
