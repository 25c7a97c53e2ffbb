#pragma once
// The clear-mix button's suction tube: its mouth swings down into the flask while the button
// sucks the potion away, and back to its rest pose when it ends.
#include "engine/math/animation_curve.h"
#include "engine/physics3d/rigidbody.h"
#include "kits/audio/audio_manager.h"
#include "rooms/laboratory/liquid_fillable.h"

namespace zanthe {

class SuctionTube : public LiquidFillable {
  ENGINE_OBJECT(SuctionTube, LiquidFillable)

 public:
  engine::Handle<engine::Transform> suctionPivot;        // the moving mouth
  engine::Handle<engine::Transform> suctionTargetPivot;  // its pose over the flask
  engine::AnimationCurve suctionStartCurve = engine::AnimationCurve::Linear(0, 0, 0.4f, 1);
  engine::AnimationCurve suctionEndCurve = engine::AnimationCurve::Linear(0, 0, 0.4f, 1);

  template <class V>
  void Visit(V& v) {
    v("suctionPivot", suctionPivot);
    v("suctionTargetPivot", suctionTargetPivot);
    v("suctionStartCurve", suctionStartCurve);
    v("suctionEndCurve", suctionEndCurve);
  }

  void Setup() override;
  void Tick() override;

  void FillStart() override;
  void FillEnd() override;
  bool IsSucking() const { return _isFilling; }

 private:
  void StartAnimation(const engine::AnimationCurve& curve, float duration);

  engine::Handle<engine::Rigidbody> _rigidbody;
  SASourceHandle _loop;
  engine::Vector3 _originalPosition;
  engine::Quaternion _originalRotation = engine::Quaternion::Identity();
  bool _isFilling = false;
  const engine::AnimationCurve* _currentCurve = nullptr;
  float _animationTime = -1.0f;
  float _animationDuration = 0.0f;
  engine::Vector3 _animationStartPos;
  engine::Quaternion _animationStartRot = engine::Quaternion::Identity();
  float _endFillTimer = -1.0f;
};

}  // namespace zanthe
