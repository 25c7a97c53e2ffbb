#pragma once
// A 2D rigid body. Its object's world x, y and z-angle are the body's pose: writing the
// transform teleports the body at once, and the simulation writes the pose back after each
// step (the transform's z and its x/y tilt are kept). A kinematic body moved through its
// transform carries the move's velocity into that step's contacts.
// Units: world units, seconds, degrees; angular velocity in degrees per second, counter-clockwise
// positive; torque in newton-metres.
#include "engine/base/text.h"
#include <memory>

#include "engine/base/object.h"
#include "engine/math/vector2.h"
#include "engine/object/behaviour.h"
#include "engine/physics2d/physics_material2d.h"

namespace engine {

namespace detail {
struct Body2DState;
}

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
ENGINE_ENUM_NAMES(RigidbodyType2D, {RigidbodyType2D::Dynamic, "Dynamic"}, {RigidbodyType2D::Kinematic, "Kinematic"},
                  {RigidbodyType2D::Static, "Static"})
enum class ForceMode2D { Force = 0, Impulse = 1 };
ENGINE_ENUM_NAMES(ForceMode2D, {ForceMode2D::Force, "Force"}, {ForceMode2D::Impulse, "Impulse"})

class Rigidbody2D final : public Behaviour {
  ENGINE_OBJECT(Rigidbody2D, Behaviour)

 public:
  Rigidbody2D();
  ~Rigidbody2D() override;

  RigidbodyType2D bodyType() const { return bodyType_; }
  void SetBodyType(RigidbodyType2D type);
  bool isKinematic() const { return bodyType_ == RigidbodyType2D::Kinematic; }
  void SetIsKinematic(bool kinematic) { SetBodyType(kinematic ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic); }
  // Off: the body, its colliders and its joints leave the simulation; on again, the body
  // re-reads its pose from the transform.
  bool simulated() const { return simulated_; }
  void SetSimulated(bool simulated);

  // Set directly (the colliders give only the shape of the inertia); must be > 0.
  float mass() const { return mass_; }
  void SetMass(float mass);
  // Rotational inertia about the centre of mass.
  float inertia() const;
  // In the body's frame (its object's position and z-angle, without scale). Computed from the
  // solid colliders until set; setting it keeps it.
  Vector2 centerOfMass() const;
  void SetCenterOfMass(Vector2 local);
  bool hasCustomCenterOfMass() const { return customCenter_; }
  Vector2 worldCenterOfMass() const;

  float gravityScale() const { return gravityScale_; }
  void SetGravityScale(float scale);
  float drag() const { return drag_; }
  void SetDrag(float drag);
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag);
  PhysicsMaterial2D* sharedMaterial() const { return sharedMaterial_.Get(); }
  void SetSharedMaterial(PhysicsMaterial2D* material);

  // Teleports: the body and the transform move together at once.
  Vector2 position() const;
  void SetPosition(Vector2 position);
  float rotation() const;  // degrees, not wrapped
  void SetRotation(float degrees);

  Vector2 velocity() const;
  void SetVelocity(Vector2 velocity);
  float angularVelocity() const;  // degrees per second
  void SetAngularVelocity(float degreesPerSecond);

  // A continuous force acts over the next step; an impulse changes the velocity at once.
  void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
  void AddForceAtPosition(Vector2 force, Vector2 worldPosition, ForceMode2D mode = ForceMode2D::Force);
  void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

  bool IsAwake() const;
  bool IsSleeping() const { return !IsAwake(); }
  void WakeUp();
  void Sleep();

  template <class V>
  void Visit(V& v) {
    v("bodyType", bodyType_);
    v("simulated", simulated_);
    v("mass", mass_);
    v("drag", drag_);
    v("angularDrag", angularDrag_);
    v("gravityScale", gravityScale_);
    v("sharedMaterial", sharedMaterial_);
  }

  // The world's record of this body; null while it is out of the simulation.
  detail::Body2DState* state() const { return state_.get(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:

  RigidbodyType2D bodyType_ = RigidbodyType2D::Dynamic;
  bool simulated_ = true;
  float mass_ = 1.0f;
  float drag_ = 0.0f;
  float angularDrag_ = 0.05f;
  float gravityScale_ = 1.0f;
  Handle<PhysicsMaterial2D> sharedMaterial_;
  bool customCenter_ = false;
  Vector2 centerOfMass_;
  std::unique_ptr<detail::Body2DState> state_;
};

}  // namespace engine
