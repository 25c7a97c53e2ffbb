#pragma once
// A hose drawn as a verlet rope of transforms: its first point hangs pinned from a holder, its
// last point follows a target (the nozzle). The holder follows the target's sideways moves in
// part and rises with it, but never drops below where it started.
#include <vector>

#include "effects/verlet.h"
#include "engine/math/quaternion.h"
#include "framework/behaviour/master_behaviour.h"

namespace zanthe {

class KitchenHoseRope : public MasterBehaviour {
  ENGINE_OBJECT(KitchenHoseRope, MasterBehaviour)

 public:
  std::vector<engine::Handle<engine::Transform>> points;
  engine::Handle<engine::Transform> targetTransform;
  float stiffness = 0.5f;
  float damping = 1.0f;
  float mass = 1.0f;
  float gravityMultiplier = 1.0f;
  float maxLength = 1.0f;

  template <class V>
  void Visit(V& v) {
    v("points", points);
    v("targetTransform", targetTransform);
    v("stiffness", stiffness);
    v("damping", damping);
    v("mass", mass);
    v("gravityMultiplier", gravityMultiplier);
    v("maxLength", maxLength);
  }

  void Setup() override;
  void LateTick() override;
  void PinEndTo(engine::Vector3 pos, engine::Quaternion rot);
  void StopPinning();

  engine::Transform* holder() const;
  const std::vector<VerletPoint>& verletPoints() const { return _verletPoints; }

 private:
  engine::Vector3 originPos, _originalEndPos, _originalStartPos;
  engine::Vector3 _localPosition;
  engine::Quaternion _localRotation;
  engine::Vector3 generalOffset;
  // Sized once at setup: the edges point into it.
  std::vector<VerletPoint> _verletPoints;
  std::vector<VerletEdge> _verletEdges;
};

}  // namespace zanthe
