#pragma once
// The base of the 2D joints. A joint ties the Rigidbody2D of its own object (added with the
// joint when missing) to a connected body, or to the world when there is none. It is active
// while it is enabled and both bodies are simulated. A connected body that is destroyed leaves
// the joint holding on to the world at the point it last held.
//
// Automatic values (connected anchor, distance, offset, target, angle) are computed from the
// current poses when the joint is created or enabled, and again when the connected body, the
// anchor or the automatic switch changes.
#include <memory>

#include "engine/base/object.h"
#include "engine/math/vector2.h"
#include "engine/object/behaviour.h"

namespace engine {

class Rigidbody2D;

namespace detail {
struct Joint2DState;
struct Joint2DBuild;
}  // namespace detail

// Motor speed in degrees per second; torque limit in newton-metres.
struct JointMotor2D {
  float motorSpeed = 0.0f;
  float maxMotorTorque = 10000.0f;
  template <class V>
  void Visit(V& v) {
    v("motorSpeed", motorSpeed);
    v("maxMotorTorque", maxMotorTorque);
  }
};

// Degrees.
struct JointAngleLimits2D {
  float min = 0.0f;
  float max = 359.0f;
  template <class V>
  void Visit(V& v) {
    v("min", min);
    v("max", max);
  }
};

// World units along the joint's axis.
struct JointTranslationLimits2D {
  float min = 0.0f;
  float max = 0.0f;
  template <class V>
  void Visit(V& v) {
    v("min", min);
    v("max", max);
  }
};

// A spring along `angle` (degrees, world space when the joint is made).
struct JointSuspension2D {
  float dampingRatio = 0.7f;
  float frequency = 2.0f;  // hertz
  float angle = 90.0f;
  template <class V>
  void Visit(V& v) {
    v("dampingRatio", dampingRatio);
    v("frequency", frequency);
    v("angle", angle);
  }
};

class Joint2D : public Behaviour {
  ENGINE_OBJECT(Joint2D, Behaviour)

 public:
  ~Joint2D() override;

  // The body on this joint's object.
  Rigidbody2D* attachedRigidbody() const;
  // Null means the world.
  Rigidbody2D* connectedBody() const;
  void SetConnectedBody(Rigidbody2D* body);
  // Whether the two joined bodies still collide with each other.
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool enable);

  template <class V>
  void Visit(V& v) {
    v("connectedBody", connectedBody_);
    v("enableCollision", enableCollision_);
  }

  detail::Joint2DState* state() const { return state_.get(); }
  // Builds the native joint (the physics backend defines these per kind).
  virtual void CreateNative(detail::Joint2DBuild& build) = 0;
  // Pushes the values a live joint can take without being rebuilt.
  virtual void ApplyLive() {}
  // The connected body is being destroyed: keep holding its current point in the world.
  virtual void ConnectedBodyLost(const Rigidbody2D& body);
  bool IsConnectedTo(const Rigidbody2D* body) const;

 protected:
  Joint2D();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Recomputes the automatic values from the current poses.
  virtual void Configure() {}
  // After a change that needs a new native joint: made before the next step or query.
  void Rebuild();
  // After a change a live joint can take.
  void Refresh();

  // World point of a point in this object's local space, and the other way round.
  Vector2 OwnToWorld(Vector2 local) const;
  // World point of a point in the connected body's local space (the world when none).
  Vector2 ConnectedToWorld(Vector2 local) const;
  Vector2 WorldToConnected(Vector2 world) const;
  // World z-angle of this object and of the connected body (0 for the world), in degrees.
  float OwnAngle() const;
  float ConnectedAngle() const;

 private:
  friend struct detail::Joint2DState;
  Rigidbody2D* EnsureBody();

  Handle<Rigidbody2D> connectedBody_;
  bool enableCollision_ = false;
  std::unique_ptr<detail::Joint2DState> state_;
};

// Joints with a point on each body: `anchor` in this object's local space, `connectedAnchor`
// in the connected body's local space (world space when there is none).
class AnchoredJoint2D : public Joint2D {
  ENGINE_OBJECT(AnchoredJoint2D, Joint2D)

 public:
  Vector2 anchor() const { return anchor_; }
  void SetAnchor(Vector2 anchor);
  Vector2 connectedAnchor() const { return connectedAnchor_; }
  void SetConnectedAnchor(Vector2 anchor);
  // On: the connected anchor is placed where the anchor is in the world.
  bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
  void SetAutoConfigureConnectedAnchor(bool on);

  template <class V>
  void Visit(V& v) {
    Joint2D::Visit(v);
    v("anchor", anchor_);
    v("connectedAnchor", connectedAnchor_);
    v("autoConfigureConnectedAnchor", autoConfigureConnectedAnchor_);
  }

  // Both anchors in world space.
  Vector2 WorldAnchor() const { return OwnToWorld(anchor_); }
  Vector2 WorldConnectedAnchor() const { return ConnectedToWorld(connectedAnchor_); }
  void ConnectedBodyLost(const Rigidbody2D& body) override;

 protected:
  AnchoredJoint2D() = default;
  void Configure() override;

 private:
  friend struct detail::Joint2DState;
  Vector2 anchor_;
  Vector2 connectedAnchor_;
  bool autoConfigureConnectedAnchor_ = true;
};

}  // namespace engine
