#pragma once
// A potion balloon's body: a liquid container whose size and weight follow its liquid, with a
// skin that deforms towards the tube's joint while it hangs, a bounce, and the drifting fly-away
// of a balloon that was let go without any potion in it. A finger may tug the hanging balloon
// through the room's dragger, never farther than a little way from the joint that holds it.
#include "engine/math/animation_curve.h"
#include "engine/physics3d/joint.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "framework/util/vector_animation_curve.h"
#include "kits/drag/i_draggable.h"
#include "kits/audio/audio_manager.h"
#include "rooms/laboratory/liquid_container.h"

namespace zanthe {

class ShootableLiquidObject;

class LiquidBalloon : public LiquidContainer, public IDraggable, public IDraggableExtraControl {
  ENGINE_OBJECT(LiquidBalloon, LiquidContainer)

 public:
  engine::Handle<engine::Renderer> renderer;        // the liquid inside
  engine::Handle<engine::Renderer> bubbleRenderer;  // the skin
  engine::Handle<engine::Joint> connectedJoint;
  engine::AnimationCurve scaleBasedOnLiquidCurve = engine::AnimationCurve::Linear(0, 0.3f, 1, 1);
  Vector2AnimationCurve bounceBubbleScaleCurve;
  Vector2AnimationCurve bounceInsideScaleCurve;
  engine::Handle<engine::Material> emptyBalloonConfig;

  template <class V>
  void Visit(V& v) {
    LiquidContainer::Visit(v);
    v("renderer", renderer);
    v("bubbleRenderer", bubbleRenderer);
    v("connectedJoint", connectedJoint);
    v("scaleBasedOnLiquidCurve", scaleBasedOnLiquidCurve);
    v("bounceBubbleScaleCurve", bounceBubbleScaleCurve);
    v("bounceInsideScaleCurve", bounceInsideScaleCurve);
    v("emptyBalloonConfig", emptyBalloonConfig);
  }

  // Its level is its users' alone: a balloon filled before its object first ran keeps it.
  void _Setup() override { MasterBehaviour::_Setup(); }
  void Init() override;
  // Takes its rest values once; the pool wakes it before its object first runs.
  void Wake();
  void Tick() override;
  void OnLiquidAmountChanged(float deltaLiquidChange) override;

  void SetMix(const LabMix& mix);
  void SetColor(const engine::Color& color);
  void SetRenderInfo(const engine::Material* config);
  void SetDeform(const engine::Vector3& position, float amount);
  void Bounce(float pitch);
  void FlyAway();
  void Reset();
  // The tube's end joint holds it (or lets go: null).
  void SetConnectedJoint(engine::Joint* joint);
  engine::Material* GetLiquidMaterial() const;
  void OnDragStart(engine::Vector3, ObjectDragger*) override;
  void OnDragUpdate(engine::Vector3, ObjectDragger*) override {}
  void OnDragEnd(engine::Vector3, ObjectDragger*) override {}
  engine::Vector3 LimitDraggerPosition(engine::Vector3 dragPosition) override;
  engine::Rigidbody* rigidbody() const { return _rigidbody.Get(); }
  bool isAttached() const { return _isAttached; }
  bool isFlyingAway() const { return _isFlyingAway; }
  bool isBouncing() const { return _bounceScaleAnimationTime >= 0.0f; }

 private:
  void FollowJoint(float dt);
  void FlyAwayStep(float dt);
  void WriteLooks();

  bool _awake = false;
  engine::Handle<engine::Rigidbody> _rigidbody;
  engine::Handle<ShootableLiquidObject> _shootable;
  engine::Vector3 _originalScale{1, 1, 1};
  float _originalMass = 1.0f;
  float _originalDrag = 0.0f;
  float _originalAngularDrag = 0.05f;
  engine::Vector3 _bubbleOriginalScale{1, 1, 1};
  engine::Vector3 _insideOriginalScale{1, 1, 1};
  engine::Vector3 _originalDeformPos;
  float _panSpeed = 0.0f;
  bool _isAttached = true;
  bool _isFlyingAway = false;
  bool _recycleOnCollision = false;
  engine::Vector3 _deformPos;
  float _deformAmount = 0.0f;
  float _bounceScaleAnimationTime = -1.0f;
  float _bounceScaleAnimationDuration = 0.0f;
  engine::Vector3 _flyAwayVelocity;
  engine::Vector3 _flyAwayTarget;
  float _flyAwayRandomizeTimer = 0.0f;
  SASourceHandle _deflatingLoopSource;
};

}  // namespace zanthe
