#pragma once
// The tube from the mixer to the hanging potion balloon. While the mixer button drains the flask
// a liquid column runs down the tube (0.2 s to the balloon), the balloon fills at 1 unit a second
// and takes the flask's mix on its first filling frame; once the column's tail has run through,
// the balloon is let go onto the rail (or flies away without liquid) and a fresh one is hung up.
// With the developer tools on, F inflates the hanging balloon with nothing and G lets it down.
#include <cstdint>

#include "engine/math/animation_curve.h"
#include "engine/physics3d/joint.h"
#include "engine/render/renderer.h"
#include "kits/audio/audio_manager.h"
#include "rooms/laboratory/liquid_balloon.h"
#include "rooms/laboratory/liquid_fillable.h"

namespace zanthe {

class Laboratory;
class ShootableLiquidObject;
class ShootablePool;

class LiquidTubeConnector : public LiquidFillable {
  ENGINE_OBJECT(LiquidTubeConnector, LiquidFillable)

 public:
  engine::Handle<engine::Joint> endJoint;
  engine::Handle<LiquidContainer> liquidContainer;
  engine::Handle<ShootablePool> shootablePool;
  engine::Handle<engine::Renderer> insideLiquidRenderer;
  engine::Handle<engine::Transform> parentPivot;  // not used
  engine::AnimationCurve FillSoundCurve = engine::AnimationCurve::Constant(0, 1, 1);

  template <class V>
  void Visit(V& v) {
    v("endJoint", endJoint);
    v("liquidContainer", liquidContainer);
    v("shootablePool", shootablePool);
    v("insideLiquidRenderer", insideLiquidRenderer);
    v("parentPivot", parentPivot);
    v("FillSoundCurve", FillSoundCurve);
  }

  void Setup() override;
  void Tick() override;

  void FillStart() override;
  void Fill(const Liquid* liquid, const LabMix* mix) override;
  void FillEnd() override {}
  void ReleaseBall();
  ShootableLiquidObject* ReleaseHangingBall();
  void Explode(float strength);
  bool HasMixed() const { return _hasMixed; }
  LiquidBalloon* GetCurrentContrainerToFill() const;
  // 0 to 1: where the liquid column in the tube begins and ends.
  float colorStart() const { return _colorStart; }
  float colorEnd() const { return _colorEnd; }

 private:
  void HangNewBalloon();
  void DeveloperKeys(float dt);
  void MoveColumn(float dt);
  void FillBalloon(float dt);
  void WriteMaterial();

  engine::Handle<LiquidBalloon> _containerToFill;
  int _colorStartId = 0;
  int _colorEndId = 0;
  int _timePannerId = 0;
  float _colorStart = 1.0f;
  float _colorEnd = 0.0f;
  float _fillTime = -10.0f;
  bool _isFilling = false;
  bool _hasMixed = false;
  Liquid _fillingLiquid;
  bool _hasFillingLiquid = false;
  LabMix _fillingMix;
  bool _hasFillingMix = false;
  engine::Quaternion _originalLocalRotation = engine::Quaternion::Identity();
  engine::Quaternion _rotation = engine::Quaternion::Identity();
  Liquid _emptyLiquid;
  SASourceHandle _balloonFillLoop;
  SASourceHandle _flaskEmptying;
  bool _hasRecipe = true;
  float _explosionTimer = 0.0f;
  float _explosionForce = 0.0f;
  float _bubbleSpeed = 0.0f;
};

}  // namespace zanthe
