#pragma once
// A pot that hops when tapped while its lid jumps on it; taps within the hop's guard time are
// ignored.
#include "engine/math/animation_curve.h"
#include "engine/math/vector3.h"
#include "kits/audio/sa_effect.h"
#include "kits/interactibles/simple_animation_interactible.h"

namespace zanthe {

class TapPotWithLid : public SimpleAnimationInteractible {
  ENGINE_OBJECT(TapPotWithLid, SimpleAnimationInteractible)

 public:
  engine::Handle<SAEffect> soundEffect;
  engine::Handle<engine::Transform> potTransform;
  engine::AnimationCurve potJumpCurve;  // height factor over 0..1
  float jumpMultiplier = 0.1f;
  float minTimeBetweenJumps = 0.3f;  // seconds; also the hop's duration
  engine::Handle<engine::Transform> lidTransform;
  engine::AnimationCurve lidJumpCurve;
  float lidJumpMultiplier = 0.1f;
  float lidJumpTotalTime = 0.5f;  // seconds
  float _potJumpTime = -1.0f;  // -1 at rest
  float _lastTimePotJumped = 0.0f;
  float _lidJumpTime = -1.0f;
  engine::Vector3 _initPotPos;  // world
  engine::Vector3 _initLidLocalPos;

  template <class V>
  void Visit(V& v) {
    SimpleAnimationInteractible::Visit(v);
    v("soundEffect", soundEffect);
    v("potTransform", potTransform);
    v("potJumpCurve", potJumpCurve);
    v("jumpMultiplier", jumpMultiplier);
    v("minTimeBetweenJumps", minTimeBetweenJumps);
    v("lidTransform", lidTransform);
    v("lidJumpCurve", lidJumpCurve);
    v("lidJumpMultiplier", lidJumpMultiplier);
    v("lidJumpTotalTime", lidJumpTotalTime);
  }

  void Setup() override;
  void Tick() override;
  void OnTouchStart(STTouch* touch) override;

  int jumps() const { return jumps_; }

 private:
  int jumps_ = 0;
};

}  // namespace zanthe
