#pragma once
// A mixing bowl that spins when tapped and slows down, sways, throws particles while fast, and
// makes its dough rise while spun near full speed.
#include <vector>

#include "engine/math/animation_curve.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/particles/particle_system.h"
#include "engine/render/material.h"
#include "kits/audio/sa_loop.h"
#include "kits/audio/sa_source.h"
#include "kits/interactibles/simple_animation_interactible.h"

namespace zanthe {

class BowlSpinOnTapDrag : public SimpleAnimationInteractible {
  ENGINE_OBJECT(BowlSpinOnTapDrag, SimpleAnimationInteractible)

 public:
  engine::Handle<SALoop> soundLoop;
  SASourceHandle _soundSource;
  engine::Handle<engine::Transform> bowlTransform;
  engine::AnimationCurve bowlMotionCurve;  // sway, degrees over 0..1 s
  engine::Handle<engine::Transform> spinTransform;
  engine::Vector2 velocityOnTouch;  // degrees per second added per tap, a range
  float maxAngularVelocity = 1000.0f;
  float dampening = 500.0f;  // degrees per second, per second
  std::vector<engine::Handle<engine::Transform>> doughTransform;
  engine::Vector3 riseAmount{1.0f, 0.2f, 0.0f};
  float riseAmountMultiplier = 0.0f;
  engine::Handle<engine::ParticleSystem> bowlParticles;
  engine::Quaternion _initialBowlRot = engine::Quaternion::Identity();  // world
  engine::Quaternion _initialSpinRot = engine::Quaternion::Identity();  // world
  float _bowlMotionTime = -1.0f;  // -1 at rest
  float _angularSpinVelocity = 0.0f;
  float _currentSpinAngle = 0.0f;
  float _particleEmitDensity = 0.0f;
  float _nextTimeParticleEmission = 0.0f;
  float _doughRiseTarget = 0.0f;
  std::vector<engine::Vector3> _doughInitScale;
  std::vector<engine::Vector3> _doughInitPos;  // world
  int _strengthPropertyID = 0;
  engine::Handle<engine::Material> _doughMat;

  template <class V>
  void Visit(V& v) {
    SimpleAnimationInteractible::Visit(v);
    v("soundLoop", soundLoop);
    v("bowlTransform", bowlTransform);
    v("bowlMotionCurve", bowlMotionCurve);
    v("spinTransform", spinTransform);
    v("velocityOnTouch", velocityOnTouch);
    v("maxAngularVelocity", maxAngularVelocity);
    v("dampening", dampening);
    v("doughTransform", doughTransform);
    v("riseAmount", riseAmount);
    v("riseAmountMultiplier", riseAmountMultiplier);
    v("bowlParticles", bowlParticles);
  }

  void Setup() override;
  void Tick() override;
  void OnTouchStart(STTouch* touch) override;

  int particlesEmitted() const { return particlesEmitted_; }

 private:
  void Spin(float p, float dt);
  void Sway(float dt);
  void RiseDough(float p, float dt);

  int particlesEmitted_ = 0;
};

}  // namespace zanthe
