#pragma once
// The tea glasses: thrown upside down onto the table, turned upright by a press, filled a step
// by each drop of the tea stream, then served on the plates and drunk a fill per bite.
#include <cstdint>
#include <vector>

#include "engine/math/animation_curve.h"
#include "engine/math/color.h"
#include "engine/math/geometry.h"
#include "engine/physics3d/collider.h"
#include "framework/behaviour/master_behaviour.h"
#include "kits/touch/simply_touch.h"
#include "kits/touch/touch_registration.h"
#include "rooms/topfloor/topfloor_consumable.h"
#include "rooms/topfloor/topfloor_plate_object.h"
#include "rooms/topfloor/topfloor_sounds.h"

namespace zanthe {

using TopFloorGlassDrinkingSequence = TopFloorConsumableEndSequence;
class TopFloorGlass;

class TopFloorGlassLiquid : public SubComponent {
 public:
  engine::Handle<engine::Transform> liquidTransform;
  std::int32_t maxFills = 3;

  template <class V>
  void Visit(V& v) {
    v("liquidTransform", liquidTransform);
    v("maxFills", maxFills);
  }

  void Setup() override;
  void LateTick() override;
  void Fill(const engine::Color& color);
  void Eat() { _fillCount = _fillCount > 0 ? _fillCount - 1 : 0; }
  void Empty() { _fillCount = 0; }
  void FillCompletely() { _fillCount += maxFills; }
  bool IsFilled() const { return _fillCount >= maxFills; }
  int fillCount() const { return _fillCount; }
  float normalizedLiquidLevel() const { return _level; }
  engine::Color color() const { return _color; }

 private:
  int _fillCount = 0;
  float _level = 0.0f;
  engine::Color _color;
  engine::Vector3 _originalLocalScale{1, 1, 1};
  bool _hasSetup = false;
};

class TopFloorGlass : public MasterBehaviour, public ITopFloorPlateObject {
  ENGINE_OBJECT(TopFloorGlass, MasterBehaviour)

 public:
  TopFloorGlassLiquid liquid;
  TopFloorGlassDrinkingSequence drinkingSequence;
  // The flip over its time, upside down at 0: the tilt in degrees about the world's right, and
  // the lift in glass heights that keeps an upturned glass's rim on the table.
  engine::AnimationCurve upsideDownRotationCurve = engine::AnimationCurve::Linear(0.0f, 180.0f, 0.3f, 0.0f);
  engine::AnimationCurve upsideDownOffsetCurve = engine::AnimationCurve::Linear(0.0f, 1.0f, 0.3f, 0.0f);
  // Height while held, over seconds since the touch began; the glass never sinks below where it was picked up.
  engine::AnimationCurve pickUpCurve = engine::AnimationCurve::Constant(0.0f, 1.0f, 0.0f);
  // From the resting height (0) to the release height (1), over seconds since the release.
  engine::AnimationCurve releaseCurve = engine::AnimationCurve::Linear(0.0f, 1.0f, 0.12f, 0.0f);
  float releaseHitGroundTime = 0.1202273f;
  // The throw from the machine onto the table, over seconds: the share of the way still to go,
  // the height between landing (0) and start (1), the tumble in degrees and the squash (1 flat).
  engine::AnimationCurve appearPositionCurve = engine::AnimationCurve::Linear(0.0f, 1.0f, 0.45f, 0.0f);
  engine::AnimationCurve appearHeightCurve{engine::Keyframe(0.0f, 1.0f), engine::Keyframe(0.2f, 1.4f), engine::Keyframe(0.45f, 0.0f)};
  engine::AnimationCurve appearRotationCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 0.45f, 360.0f);
  engine::AnimationCurve appearScaleCurve = engine::AnimationCurve::Linear(0.0f, 1.0f, 0.2f, 0.0f);
  float toTarget = 200.0f;  // the drag spring
  float damping = 20.0f;
  std::int32_t notePitch = 0;
  float radius = 0.3f;

  template <class V>
  void Visit(V& v) {
    v("liquid", liquid);
    v("drinkingSequence", drinkingSequence);
    v("upsideDownRotationCurve", upsideDownRotationCurve);
    v("upsideDownOffsetCurve", upsideDownOffsetCurve);
    v("pickUpCurve", pickUpCurve);
    v("releaseCurve", releaseCurve);
    v("releaseHitGroundTime", releaseHitGroundTime);
    v("appearPositionCurve", appearPositionCurve);
    v("appearHeightCurve", appearHeightCurve);
    v("appearRotationCurve", appearRotationCurve);
    v("appearScaleCurve", appearScaleCurve);
    v("toTarget", toTarget);
    v("damping", damping);
  }

  void Init() override;
  void OnEatingTouch(SimplyTouch::TouchList& touches) { drinkingSequence.OnTouch(touches); }
  void Setup() override;
  void Tick() override;

  void Fill(const engine::Color& color);
  void FillCompletely();
  void SetUpright() { _isUpsideDown = false; }
  void SetTargetPosition(const engine::Vector3& position) { transform()->SetPosition(position); }
  // Thrown from `from` to `target`, landing upside down.
  void Appear(const engine::Vector3& from, const engine::Vector3& target);
  bool IsFlying() const { return _appearTime >= 0.0f; }
  void OnTouchStart(STTouch& touch, const engine::Vector3& hitPoint);
  void DropGlass();
  void Reset();
  bool IsFilled() const { return liquid.IsFilled(); }
  bool IsUpsideDown() const { return _upsideDownWeight > 0.99f; }
  float upsideDownWeight() const { return _upsideDownWeight; }
  STTouch* touch() const { return _touch; }
  float GetTopY() const;

  bool IsItemReady() const override { return liquid.IsFilled(); }
  bool IsTouched() const override { return _touch != nullptr; }
  engine::GameObject* GetGameObject() const override;
  engine::Transform* GetAnimatedTransform() const override { return drinkingSequence.graphicsPivot.Get(); }
  engine::Transform* GetEyesPivotTransform() const override { return drinkingSequence.eyesPivot.Get(); }
  float GetEatingParticlesScale() const override { return 3.0f * radius; }
  void StartConsuming(engine::Transform* eatingTarget, bool autoConsume) override;
  void StopConsuming() override { drinkingSequence.StopConsumptionRitual(); }
  TopFloorPlateObjectType GetPlateObjectType() const override { return TopFloorPlateObjectType::Glass; }

 private:
  float FlipDuration() const;
  engine::Vector3 DragPoint(const STTouch& touch) const;
  engine::Vector3 HeldStep(const engine::Vector3& p, float dt);
  engine::Vector3 FreeStep(const engine::Vector3& p, float dt);
  void Lean(const engine::Vector3& next, const engine::Quaternion& flip, float dt);
  void Fly(const engine::Quaternion& flip, float lift);
  // Panned from where the glass is on screen.
  float ScreenPan() const;
  void PlayEffect(TeaMachineEffectSlot slot, const char* name) const;

  STTouch* _touch = nullptr;
  bool _isUpsideDown = true;
  float _upsideDownAnimationTime = 0.0f;
  float _upsideDownWeight = 1.0f;
  float _lastFillTime = -1.0f;
  bool _hasDoneTouchPress = false;
  float _lastTouchPressTime = -1.0f;
  engine::Vector3 _tableMiddle, _velocity, _pickUpPosition, _releasePosition, _startingOffset;
  engine::Plane _tablePlane;
  float _releaseTime = 0.0f;
  engine::Vector3 _prevPosition, _up = engine::Vector3::Up(), _upVelocity;
  float _glassHeight = 1.0f;
  float _appearTime = -1.0f, _appearStartTime = 0.0f;
  engine::Vector3 _appearStart, _appearEnd, _tumbleAxis = engine::Vector3::Right(), _originalScale = engine::Vector3::One();
};

struct GlassInfo {
  engine::Handle<TopFloorGlass> glass;
  std::int32_t fillsNeeded = 3;
  std::int32_t notePitch = 0;
  engine::Handle<engine::Collider> glassCollider;
  template <class V>
  void Visit(V& v) {
    v("glass", glass);
    v("fillsNeeded", fillsNeeded);
    v("notePitch", notePitch);
  }
};

class TopFloorGlassManager : public MasterBehaviour {
  ENGINE_OBJECT(TopFloorGlassManager, MasterBehaviour)

 public:
  std::vector<GlassInfo> glasses;

  template <class V>
  void Visit(V& v) {
    v("glasses", glasses);
  }

  void Setup() override;
  void LateSetup() override;
  void Unsetup() override;

  void SpawnGlasses();
  void HideGlasses();
  void SetGlassesMoveble(bool movable);
  void FillAllGlasses();
  bool AreAllGlassesFilled() const;
  void PutGlassesOnPlates();
  // Where a moving glass may stand: within five units of the table's middle, height unchanged.
  engine::Vector3 ClampGlassPosition(const engine::Vector3& position, const TopFloorGlass& movingGlass) const;
  // Its resting height there: the plate or table under it, or the top of an upturned glass it stands on.
  float GetGlassHeight(const engine::Vector3& position, const TopFloorGlass& movingGlass) const;
  // The glass nearest `position` takes one fill; nothing happens without glasses.
  TopFloorGlass* FillClosestGlass(const engine::Vector3& position, const engine::Color& color);
  void OnTouch(SimplyTouch::TouchList& touches);

 private:
  int _glassLayer = 0;
  bool _movable = false;
  TouchRegistration touchRegistration_;
};

}  // namespace zanthe
