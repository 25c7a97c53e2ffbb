#pragma once
// A 3D rigid body, simulated with the colliders on its object and its children (the nearest
// body up the hierarchy owns a collider). Writing the transform teleports the body at once; the
// simulation writes the pose back after each step. A kinematic body follows its transform and
// carries the move's velocity into that step's contacts. The centre of mass and the inertia
// come from the solid colliders (by volume); the mass is set directly. Colliders on child
// objects keep the place on the body they had when the body's shape was last built (on any
// change to a collider, to the mass or to the kinematic switch).
// Units: metres, seconds, newton-metres for torque. Angular velocity is in radians per second
// about its axis (left-handed), so a thrown prop given a spin of 10 to 20 turns 2 to 3 times a
// second; rotations set on the transform stay in degrees.
#include "engine/base/text.h"
#include <memory>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/object/behaviour.h"

namespace engine {

namespace detail {
struct Body3DState;
}

// Force and Acceleration act over the next step; Impulse and VelocityChange at once.
// Acceleration and VelocityChange ignore the mass.
enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };
ENGINE_ENUM_NAMES(ForceMode, {ForceMode::Force, "Force"}, {ForceMode::Impulse, "Impulse"},
                  {ForceMode::VelocityChange, "VelocityChange"}, {ForceMode::Acceleration, "Acceleration"})

class Rigidbody final : public Behaviour {
  ENGINE_OBJECT(Rigidbody, Behaviour)

 public:
  Rigidbody();
  ~Rigidbody() override;

  // Must be > 0.
  float mass() const { return mass_; }
  void SetMass(float mass);
  // Per second: the velocity falls by the factor 1 / (1 + dt * drag) each step.
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  bool useGravity() const { return useGravity_; }
  void SetUseGravity(bool use);
  bool isKinematic() const { return isKinematic_; }
  void SetIsKinematic(bool kinematic);
  // Off: the body still moves but touches nothing (no contacts, no trigger events).
  bool detectCollisions() const { return detectCollisions_; }
  void SetDetectCollisions(bool detect);

  Vector3 velocity() const;
  void SetVelocity(const Vector3& velocity);
  Vector3 angularVelocity() const;  // radians per second
  void SetAngularVelocity(const Vector3& radiansPerSecond);

  // Teleports: the body and the transform move together at once.
  Vector3 position() const;
  void SetPosition(const Vector3& position);
  Quaternion rotation() const;
  void SetRotation(const Quaternion& rotation);
  // Moves through the next step (a kinematic body pushes what it meets on the way).
  void MovePosition(const Vector3& position);
  void MoveRotation(const Quaternion& rotation);
  Vector3 worldCenterOfMass() const;

  void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
  void AddForceAtPosition(const Vector3& force, const Vector3& worldPosition, ForceMode mode = ForceMode::Force);
  void AddTorque(const Vector3& torque, ForceMode mode = ForceMode::Force);

  bool IsSleeping() const;
  void WakeUp();
  void Sleep();

  template <class V>
  void Visit(V& v) {
    v("mass", mass_);
    v("drag", drag_);
    v("angularDrag", angularDrag_);
    v("useGravity", useGravity_);
    v("isKinematic", isKinematic_);
    v("detectCollisions", detectCollisions_);
  }

  detail::Body3DState* state() const { return state_.get(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  bool useGravity_ = true;
  bool isKinematic_ = false;
  bool detectCollisions_ = true;
  std::unique_ptr<detail::Body3DState> state_;
};

}  // namespace engine
