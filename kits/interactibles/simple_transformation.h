#pragma once
// A prop that runs a little position, rotation and scale animation on some transforms when
// tapped, each on its own curves and delay, with a sound and particles; a transformer may set
// off another such prop part way through.
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/particles/particle_system.h"
#include "framework/util/vector_curve_3d.h"
#include "kits/audio/sa_effect.h"
#include "kits/audio/sa_source.h"
#include "kits/interactibles/simple_animation_interactible.h"

namespace zanthe {

class SimpleTransformation;

struct CurveTransformer {
  engine::Handle<engine::Transform> curveTransform;
  float animationTime = 1.0f;  // seconds
  float delayedStartTime = 0.0f;
  bool setPosition = false;
  VectorCurve3D positionCurve;  // offset from the stored local position
  bool setRotation = false;
  VectorCurve3D rotationCurve;  // turns (x 360 degrees) after the stored local rotation
  bool setScale = false;
  VectorCurve3D scaleCurve;  // added to the stored local scale
  engine::Handle<engine::ParticleSystem> particles;
  bool playChildren = false;
  engine::Handle<SimpleTransformation> externalTransformer;
  float playOnNormalizedTime = 0.0f;  // when to set the external one off
  engine::Vector3 _initLocalPosition;
  engine::Quaternion _initLocalRotation = engine::Quaternion::Identity();
  engine::Vector3 _initLocalScale = engine::Vector3::One();
  engine::Vector3 _animPosition;
  engine::Vector3 _animRotation;
  engine::Vector3 _animScale;
  float _currentAnimationTime = 0.0f;
  float _delayedStartingT = 0.0f;
  bool _isAnimating = false;
  bool _didCallExternalSequence = false;
  bool _didPlayParticleEffect = false;

  template <class V>
  void Visit(V& v) {
    v("curveTransform", curveTransform);
    v("animationTime", animationTime);
    v("delayedStartTime", delayedStartTime);
    v("setPosition", setPosition);
    v("positionCurve", positionCurve);
    v("setRotation", setRotation);
    v("rotationCurve", rotationCurve);
    v("setScale", setScale);
    v("scaleCurve", scaleCurve);
    v("particles", particles);
    v("playChildren", playChildren);
    v("externalTransformer", externalTransformer);
    v("playOnNormalizedTime", playOnNormalizedTime);
  }

  void Store();
  void Start();
  void Advance(float dt);
  void Reset();
};

class SimpleTransformation : public SimpleAnimationInteractible {
  ENGINE_OBJECT(SimpleTransformation, SimpleAnimationInteractible)

 public:
  bool spammable = false;  // a tap restarts it once minSpammDelay has passed
  bool resetAllOnSpam = false;
  float minSpammDelay = 0.0f;
  float _currentPlayTime = 0.0f;
  std::vector<CurveTransformer> transformers;
  engine::Handle<engine::ParticleSystem> particles;
  engine::Handle<zanthe::SAEffect> SAEffect;
  SASourceHandle _currentSASource;

  template <class V>
  void Visit(V& v) {
    SimpleAnimationInteractible::Visit(v);
    v("spammable", spammable);
    v("resetAllOnSpam", resetAllOnSpam);
    v("minSpammDelay", minSpammDelay);
    v("transformers", transformers);
    v("particles", particles);
    v("SAEffect", SAEffect);
  }

  void Play();
  bool IsAnimating() const;
  bool IsSpammDelayDone() const { return _currentPlayTime >= minSpammDelay; }
  void PlayParticles();

  void Setup() override;
  void LateTick() override;
  void OnTouchStart(STTouch* touch) override;

  int plays() const { return plays_; }

 private:
  int plays_ = 0;
};

}  // namespace zanthe
