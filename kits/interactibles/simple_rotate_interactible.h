#pragma once
// A prop that spins (or swings like a pendulum) when tapped and slows down by itself, with a
// touch sound, a loop that follows the speed, and triggers set off by each accepted tap.
// A prop with a loop keeps one loop source of the sound engine for the whole scene, even at
// rest: a scene with several of them raises the engine's LoopSrcCount.
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "kits/audio/sa_effect.h"
#include "kits/audio/sa_loop.h"
#include "kits/audio/sa_source.h"
#include "kits/interactibles/simple_animation_interactible.h"
#include "kits/interactibles/simple_trigger_interactible.h"

namespace zanthe {

class SimpleRotateInteractible : public SimpleAnimationInteractible {
  ENGINE_OBJECT(SimpleRotateInteractible, SimpleAnimationInteractible)

 public:
  engine::Handle<engine::Transform> rotationTransform;  // own transform when unset
  engine::Vector2 velocityOnTouch{100.0f, 200.0f};  // degrees per second added per tap, a range
  bool spammable = false;  // taps count while it still turns
  float directionMultiplier = 1.0f;
  engine::Vector3 rotationAxis{0.0f, 0.0f, 1.0f};
  float maxAngularVelocity = 1000.0f;  // degrees per second
  float dampening = 100.0f;  // degrees per second, per second
  bool applyOnTransform = true;
  bool hasPendulumMotion = false;
  float pendulumSpeed = 10.0f;
  engine::Handle<SALoop> soundEffectLoop;
  bool playContinousLoop = false;  // full volume whatever the speed
  engine::Handle<SAEffect> soundEffect;
  SASourceHandle _soundEffectSource;
  std::vector<engine::Handle<SimpleTriggerInteractible>> triggerInteractible;
  engine::Quaternion _initLocalRot = engine::Quaternion::Identity();
  float _angularVelocity = 0.0f;
  float _currentRotationAngle = 0.0f;  // degrees
  float _timeOnTouch = 0.0f;
  engine::Quaternion _appliedRotation = engine::Quaternion::Identity();
  SASourceHandle effectSource;  // the loop's

  template <class V>
  void Visit(V& v) {
    SimpleAnimationInteractible::Visit(v);
    v("rotationTransform", rotationTransform);
    v("velocityOnTouch", velocityOnTouch);
    v("spammable", spammable);
    v("directionMultiplier", directionMultiplier);
    v("rotationAxis", rotationAxis);
    v("maxAngularVelocity", maxAngularVelocity);
    v("dampening", dampening);
    v("applyOnTransform", applyOnTransform);
    v("hasPendulumMotion", hasPendulumMotion);
    v("pendulumSpeed", pendulumSpeed);
    v("soundEffectLoop", soundEffectLoop);
    v("playContinousLoop", playContinousLoop);
    v("soundEffect", soundEffect);
    v("triggerInteractible", triggerInteractible);
  }

  // Adds value x directionMultiplier, clamped to +-maxAngularVelocity; restarts the swing.
  void ApplyVelocity(float value);
  float GetNormalizedAngularVelocity() const;
  // The rotation last computed, for a prop that does not write its transform.
  engine::Quaternion GetCurrentAppliedRotation() const { return _appliedRotation; }

  void Init() override;
  void Setup() override;
  void Tick() override;
  void OnTouchStart(STTouch* touch) override;

 private:
  void KeepLoop();
};

}  // namespace zanthe
