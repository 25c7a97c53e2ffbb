#pragma once
// A pot of stew that hops, spins and throws one of its ingredients along one of two arcs on
// every tap. All copies are made at set-up, shuffled, and thrown in turn; nothing is made per
// tap.
#include <vector>

#include "core/rails/ferrow_spline.h"
#include "engine/math/animation_curve.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/object/game_object.h"
#include "engine/particles/particle_system.h"
#include "engine/scene/template_asset.h"
#include "kits/audio/sa_effect.h"
#include "kits/interactibles/simple_animation_interactible.h"

namespace zanthe {

struct StewIngredient {
  engine::Handle<engine::Template> stewObject;
  int amountInStew = 3;
  engine::Handle<SAEffect> voice;

  template <class V>
  void Visit(V& v) {
    v("stewObject", stewObject);
    v("amountInStew", amountInStew);
    v("voice", voice);
  }
};

// One copy of an ingredient and its one-second flight.
struct FlyingStewIngredient {
  engine::Handle<engine::GameObject> object;
  engine::Handle<engine::Transform> _transform;
  engine::Handle<SAEffect> _voiceSound;
  engine::Handle<SAEffect> _splashSoundEffect;
  engine::Handle<engine::ParticleSystem> _splashParticles;
  float _flyTime = 0.0f;
  bool _fly = false;
  engine::Quaternion _initRot = engine::Quaternion::Identity();
  engine::Vector3 _spinVector{0.0f, 0.0f, 1.0f};
  float _rndAngle = 0.0f;
  // The throwing finger's pan, kept rather than its record: the record serves another finger
  // once this one lifts, long before the splash.
  float _pan = 0.0f;

  void FlyStart(const STTouch* touch);
  // The flight time after this frame; 1 once it has landed.
  float FlyUpdate();
  void FlyEnd();
  void SetTransform(const engine::Vector3& position);
  bool IsFlying() const { return _fly; }
};

class TapPotWithObjects : public SimpleAnimationInteractible {
  ENGINE_OBJECT(TapPotWithObjects, SimpleAnimationInteractible)

 public:
  engine::Handle<SAEffect> hitSoundEffect;
  engine::Handle<SAEffect> splashSoundEffect;
  std::vector<StewIngredient> stewIngredients;
  float minTimeBetweenFlyingObjects = 0.2f;
  engine::Handle<FerrowSpline> trajectorySpline;   // even pool positions
  engine::Handle<FerrowSpline> trajectorySpline2;  // odd pool positions
  engine::Handle<engine::ParticleSystem> splashParticles;
  engine::Handle<engine::Transform> potTransform;
  float potJumpTime = 0.3f;  // the hop's duration
  float minTimeBetweenJumps = 0.1f;
  engine::AnimationCurve potJumpCurve;
  float jumpMultiplier = 0.1f;
  engine::AnimationCurve potJumpRotationCurve;
  float jumpRotationMultiplier = 1.0f;
  engine::Vector2 velocityOnTouch;  // degrees per second added per tap, a range
  float spinDampening = 500.0f;
  float maxAngularVelocity = 1000.0f;
  std::vector<FlyingStewIngredient> _stewPool;
  int _currentPoolIndex = 0;
  float _lastTimeObjectFlew = 0.0f;
  float _lastTimePotJumped = 0.0f;
  float _potJumpTime = -1.0f;  // -1 at rest
  engine::Vector3 _potInitPos;  // world
  engine::Quaternion _potInitRot = engine::Quaternion::Identity();
  float _angularSpinVelocity = 0.0f;
  float _currentSpinAngle = 0.0f;

  template <class V>
  void Visit(V& v) {
    SimpleAnimationInteractible::Visit(v);
    v("hitSoundEffect", hitSoundEffect);
    v("splashSoundEffect", splashSoundEffect);
    v("stewIngredients", stewIngredients);
    v("minTimeBetweenFlyingObjects", minTimeBetweenFlyingObjects);
    v("trajectorySpline", trajectorySpline);
    v("trajectorySpline2", trajectorySpline2);
    v("splashParticles", splashParticles);
    v("potTransform", potTransform);
    v("potJumpTime", potJumpTime);
    v("minTimeBetweenJumps", minTimeBetweenJumps);
    v("potJumpCurve", potJumpCurve);
    v("jumpMultiplier", jumpMultiplier);
    v("potJumpRotationCurve", potJumpRotationCurve);
    v("jumpRotationMultiplier", jumpRotationMultiplier);
    v("velocityOnTouch", velocityOnTouch);
    v("spinDampening", spinDampening);
    v("maxAngularVelocity", maxAngularVelocity);
  }

  // Makes the copies (a pot without ingredients throws nothing) and shuffles them.
  void Setup() override;
  void Tick() override;
  void OnTouchStart(STTouch* touch) override;

 private:
  void Place(size_t index, float t);
};

}  // namespace zanthe
