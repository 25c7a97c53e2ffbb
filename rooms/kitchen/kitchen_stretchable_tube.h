#pragma once
// A chain of bones that follows its parent with a lag weighted along the chain, and thickens
// when squeezed and thins when stretched. The nested bone chain is flattened into siblings at
// set-up, so each bone moves on its own.
#include <vector>

#include "engine/math/animation_curve.h"
#include "engine/math/quaternion.h"
#include "framework/behaviour/master_behaviour.h"

namespace zanthe {

class StretchableTube : public MasterBehaviour {
  ENGINE_OBJECT(StretchableTube, MasterBehaviour)

 public:
  struct StretchableTransform {
    engine::Handle<engine::Transform> start, end;
    engine::Vector3 localToParentPosition;
    engine::Vector3 originalPos;
    engine::Quaternion relativeRotation;
    engine::Quaternion originalRotation;
    engine::Vector3 originalScale;
    float originalDistance = 0.0f;
    bool followParentPosition = false;
  };

  engine::Handle<engine::Transform> parentBoneTransform, startTransform;
  engine::AnimationCurve translationWeightLerp, rotationWeightLerp;
  engine::Handle<engine::Transform> minYPlane;
  bool doMagic = false;
  engine::AnimationCurve rotationSpeedLerp, translationSpeedLerp;
  std::vector<engine::Handle<engine::Transform>> followParent;

  template <class V>
  void Visit(V& v) {
    v("parentBoneTransform", parentBoneTransform);
    v("startTransform", startTransform);
    v("translationWeightLerp", translationWeightLerp);
    v("rotationWeightLerp", rotationWeightLerp);
    v("minYPlane", minYPlane);
    v("doMagic", doMagic);
    v("rotationSpeedLerp", rotationSpeedLerp);
    v("translationSpeedLerp", translationSpeedLerp);
    v("followParent", followParent);
  }

  void LateSetup() override;
  void Tick() override;
  static void Unparent(engine::Transform* transform, engine::Transform* parent);
  bool IsFollowParent(const engine::Transform* trans) const;
  // The width factor of a bone `distance` from its start, for a rest distance `rest`.
  static float WidthFactor(float distance, float rest);
  const std::vector<StretchableTransform>& chain() const { return _chain; }

 private:
  engine::Vector3 Target(const StretchableTransform& link, float t) const;
  float _minY = -std::numeric_limits<float>::infinity();
  std::vector<StretchableTransform> _chain;
};

}  // namespace zanthe
