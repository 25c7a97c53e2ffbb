/*
 * Poses one bone between its remembered local pose and an accumulated change. SetTransform comes
 * first, ApplyTransformation may then add several changes, and Animate writes the blended pose.
 * Each frame is computed from the stored originals, so repeated calls don't drift.
 */
#include "rooms/laboratory/affected_transform.h"

#include <algorithm>

#include "engine/math/mathf.h"

namespace zanthe {

using engine::Quaternion;
using engine::Vector3;

void AffectedTransform::SetTransform(engine::Transform* bone) {
  transform = bone;
  if (bone != nullptr) {
    originalScale = bone->localScale();
    originalRotation = bone->localRotation();
    originalTranslation = bone->localPosition();
  }
  translationModifier = Vector3();
  rotationModifier = Quaternion::Identity();
  scaleModifier = Vector3::One();
}

void AffectedTransform::ApplyTransformation(Vector3 translation, Quaternion rotation, Vector3 scale) {
  // Changes stack up: scales of 2 and then 3 make 6, and rotations depend on the order of the
  // calls.
  translationModifier = translationModifier + translation;
  rotationModifier = rotationModifier * rotation;
  scaleModifier = Vector3::Scale(scale, scaleModifier);
}

Vector3 AffectedTransform::ClampScale(Vector3 scale) {
  return {std::max(scale.x, 0.0f), std::max(scale.y, 0.0f), std::max(scale.z, 0.0f)};
}

void AffectedTransform::Animate(float time, Vector3 scaleAnimationTime) {
  engine::Transform* bone = transform.Get();
  if (bone == nullptr) return;
  const Vector3 s(engine::Mathf::LerpUnclamped(1.0f, scaleModifier.x, scaleAnimationTime.x),
                  engine::Mathf::LerpUnclamped(1.0f, scaleModifier.y, scaleAnimationTime.y),
                  engine::Mathf::LerpUnclamped(1.0f, scaleModifier.z, scaleAnimationTime.z));
  // With an original scale of 2, a modifier of 2 and time 0.5, s is 1.5: multiplied gives 3, added
  // gives 3.5. Clamping stops an overshooting time from mirroring the bone.
  bone->SetLocalScale(ClampScale(combineScaleAddhitively ? originalScale + s : Vector3::Scale(originalScale, s)));
  bone->SetLocalPosition(originalTranslation + translationModifier * time);
  bone->SetLocalRotation(originalRotation * Quaternion::Slerp(Quaternion::Identity(), rotationModifier, time));
}

void AffectedTransform::Undo() {
  engine::Transform* bone = transform.Get();
  if (bone == nullptr) return;
  bone->SetLocalScale(originalScale);
  bone->SetLocalRotation(originalRotation);
  bone->SetLocalPosition(originalTranslation);
}

}  // namespace zanthe
