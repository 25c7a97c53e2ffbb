#pragma once
// The base of the 3D joints. A joint ties the Rigidbody of its own object (added with the
// joint when missing) to a connected body, or to the world when there is none. `anchor` is in
// this object's local space, `connectedAnchor` in the connected body's (world space when there
// is none); with autoConfigureConnectedAnchor on, the connected anchor is placed where the
// anchor is when the joint is made or re-connected. A joint pulled harder than breakForce
// (newtons) breaks: it is destroyed and "OnJointBreak" (float: the break force) is sent to its
// object.
#include <memory>

#include "engine/base/object.h"
#include "engine/math/mathf.h"
#include "engine/math/vector3.h"
#include "engine/object/behaviour.h"

namespace engine {

class Rigidbody;

namespace detail {
struct Joint3DState;
struct Joint3DBuild;
}  // namespace detail

class Joint : public Behaviour {
  ENGINE_OBJECT(Joint, Behaviour)

 public:
  ~Joint() override;

  Rigidbody* attachedRigidbody() const;
  Rigidbody* connectedBody() const;
  void SetConnectedBody(Rigidbody* body);
  bool IsConnectedTo(const Rigidbody* body) const;
  Vector3 anchor() const { return anchor_; }
  void SetAnchor(const Vector3& anchor);
  Vector3 connectedAnchor() const { return connectedAnchor_; }
  void SetConnectedAnchor(const Vector3& anchor);
  bool autoConfigureConnectedAnchor() const { return autoConfigureConnectedAnchor_; }
  void SetAutoConfigureConnectedAnchor(bool on);
  float breakForce() const { return breakForce_; }
  void SetBreakForce(float force);
  // Whether the two joined bodies still collide with each other.
  bool enableCollision() const { return enableCollision_; }
  void SetEnableCollision(bool enable);

  Vector3 WorldAnchor() const;
  Vector3 WorldConnectedAnchor() const;

  template <class V>
  void Visit(V& v) {
    v("connectedBody", connectedBody_);
    v("anchor", anchor_);
    v("connectedAnchor", connectedAnchor_);
    v("autoConfigureConnectedAnchor", autoConfigureConnectedAnchor_);
    v("breakForce", breakForce_);
    v("enableCollision", enableCollision_);
  }

  detail::Joint3DState* state() const { return state_.get(); }
  // Makes the native constraint; a joint the adaptor drives itself makes none.
  virtual void CreateNative(detail::Joint3DBuild& build) = 0;
  // The connected body is being destroyed: keep holding its current point in the world.
  void ConnectedBodyLost(const Rigidbody& body);

 protected:
  Joint();
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

  // Recomputes the automatic values from the current poses.
  virtual void Configure();
  void Rebuild();

 private:
  Handle<Rigidbody> connectedBody_;
  Vector3 anchor_;
  Vector3 connectedAnchor_;
  bool autoConfigureConnectedAnchor_ = true;
  float breakForce_ = Mathf::Infinity;
  bool enableCollision_ = false;
  std::unique_ptr<detail::Joint3DState> state_;
};

}  // namespace engine
