#pragma once
// The parts of a verlet rope: points that move their transforms by inertia and gravity, and
// distance constraints between pairs of them. The rope steps every point, then every edge.
#include "engine/math/vector3.h"
#include "engine/object/transform.h"

namespace zanthe {

class VerletPoint {
 public:
  engine::Handle<engine::Transform> trans;
  engine::Vector3 offset;
  engine::Vector3 speed;
  float mass = 1.0f;
  engine::Vector3 origPos;
  engine::Vector3 oldPos;
  engine::Vector3 acceleration;
  // In the transform's parent space after PinTo, world after MoveTo.
  engine::Vector3 pinPosition;
  bool pinned = false;
  bool moveTo = false;

  engine::Vector3 pos() const;
  void Update(float damping, const engine::Vector3& gravityMultipliers);
  void ApplyForce(const engine::Vector3& force) { acceleration += force * mass; }
  void PinTo(const engine::Vector3& pos);
  void MoveTo(const engine::Vector3& pos);
  void StopPinning();
};

class VerletEdge {
 public:
  VerletPoint* v1 = nullptr;
  VerletPoint* v2 = nullptr;
  float origDistance = 0.0f;
  float modifier = 0.0f;

  void Update(float stiffness);
  float elasticity() const;
};

}  // namespace zanthe
