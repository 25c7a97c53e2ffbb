#pragma once
// Pushes every dynamic body touching this object's effector colliders (colliders with
// usedByEffector, usually triggers) in a fixed direction, each physics step before the world
// steps. Applied magnitude = forceMagnitude + a uniform draw in [0, forceVariation], per body
// per step. The angle (degrees) is in this object's space unless useGlobalAngle. Drag slows the
// bodies inside (per second, like a body's own drag). Acts only while enabled.
#include "engine/base/text.h"
#include <memory>

#include "engine/object/behaviour.h"

namespace engine {

namespace detail {
struct Effector2DState;
}

// Where the force acts: a body's centre of mass, or the centre of the touching collider.
enum class EffectorSelection2D { Rigidbody = 0, Collider = 1 };
ENGINE_ENUM_NAMES(EffectorSelection2D, {EffectorSelection2D::Rigidbody, "Rigidbody"},
                  {EffectorSelection2D::Collider, "Collider"})

class AreaEffector2D final : public Behaviour {
  ENGINE_OBJECT(AreaEffector2D, Behaviour)

 public:
  AreaEffector2D();
  ~AreaEffector2D() override;

  // On: only colliders whose layer is in colliderMask are pushed.
  bool useColliderMask() const { return useColliderMask_; }
  void SetUseColliderMask(bool on) { useColliderMask_ = on; }
  int colliderMask() const { return colliderMask_; }
  void SetColliderMask(int mask) { colliderMask_ = mask; }
  float forceAngle() const { return forceAngle_; }
  void SetForceAngle(float degrees) { forceAngle_ = degrees; }
  bool useGlobalAngle() const { return useGlobalAngle_; }
  void SetUseGlobalAngle(bool on) { useGlobalAngle_ = on; }
  float forceMagnitude() const { return forceMagnitude_; }
  void SetForceMagnitude(float magnitude) { forceMagnitude_ = magnitude; }
  float forceVariation() const { return forceVariation_; }
  void SetForceVariation(float variation) { forceVariation_ = variation; }
  EffectorSelection2D forceTarget() const { return forceTarget_; }
  void SetForceTarget(EffectorSelection2D target) { forceTarget_ = target; }
  float drag() const { return drag_; }
  void SetDrag(float drag) { drag_ = drag; }
  float angularDrag() const { return angularDrag_; }
  void SetAngularDrag(float drag) { angularDrag_ = drag; }

  template <class V>
  void Visit(V& v) {
    v("useColliderMask", useColliderMask_);
    v("colliderMask", colliderMask_);
    v("forceAngle", forceAngle_);
    v("useGlobalAngle", useGlobalAngle_);
    v("forceMagnitude", forceMagnitude_);
    v("forceVariation", forceVariation_);
    v("forceTarget", forceTarget_);
    v("drag", drag_);
    v("angularDrag", angularDrag_);
  }

  detail::Effector2DState* state() const { return state_.get(); }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool useColliderMask_ = true;
  int colliderMask_ = -1;
  float forceAngle_ = 0.0f;
  bool useGlobalAngle_ = false;
  float forceMagnitude_ = 0.0f;
  float forceVariation_ = 0.0f;
  EffectorSelection2D forceTarget_ = EffectorSelection2D::Rigidbody;
  float drag_ = 0.0f;
  float angularDrag_ = 0.0f;
  std::unique_ptr<detail::Effector2DState> state_;
};

}  // namespace engine
