#pragma once
// A plate item's feast: it rises from its plate to its eater, idles there, is eaten bite by bite
// and shrinks away. Travellers eat on a timer; the player's item is eaten only as it is tapped.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math/animation_curve.h"
#include "engine/math/quaternion.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_filter.h"
#include "framework/util/vector_curve_3d.h"
#include "framework/behaviour/master_behaviour.h"
#include "kits/audio/sa_effect.h"
#include "kits/touch/simply_touch.h"
#include "kits/touch/touch_registration.h"

namespace zanthe {

// Zero on every axis until the scene says otherwise.
inline VectorCurve3D ZeroCurve3D() {
  VectorCurve3D c;
  c.x = c.y = c.z = engine::AnimationCurve::Constant(0.0f, 1.0f, 0.0f);
  return c;
}

// A bitten shape and the share of the eating timeline (four seconds) after which it shows.
struct MeshChangeInfo {
  engine::Handle<engine::Mesh> mesh;
  float normalizedEatingTime = 0.0f;
  template <class V>
  void Visit(V& v) {
    v("mesh", mesh);
    v("normalizedEatingTime", normalizedEatingTime);
  }
};

// The travellers' own way of eating an item, in place of the player's.
struct TravellerEatingOverride {
  bool overrideTravellerEatingCurves = false;
  VectorCurve3D eatingOffsetCurve = ZeroCurve3D(), eatingRotationCurve = ZeroCurve3D(), eatingScaleCurve = ZeroCurve3D();
  template <class V>
  void Visit(V& v) {
    v("overrideTravellerEatingCurves", overrideTravellerEatingCurves);
    v("eatingOffsetCurve", eatingOffsetCurve);
    v("eatingRotationCurve", eatingRotationCurve);
    v("eatingScaleCurve", eatingScaleCurve);
  }
};

class TopFloorConsumableEndSequence : public SubComponent {
 public:
  enum class State : std::int32_t { None = 0, GoingUp = 1, Idling = 2, Eating = 3, Disappearing = 4 };

  engine::Handle<engine::Transform> graphicsPivot, eyesPivot;
  float travellersStartGoingUpDelay = 0.0f;
  engine::AnimationCurve raiseUpCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 1.0f, 1.0f);
  // Offsets and rotations (degrees per axis) over the idling time, then over the eating time.
  VectorCurve3D idlingOffsetCurve = ZeroCurve3D(), idlingRotationCurve = ZeroCurve3D();
  VectorCurve3D eatingOffsetCurve = ZeroCurve3D(), eatingRotationCurve = ZeroCurve3D(), eatingScaleCurve = ZeroCurve3D();
  engine::AnimationCurve eatingOverallScaleCurve = engine::AnimationCurve::Constant(0.0f, 1.0f, 1.0f);
  engine::Handle<engine::MeshFilter> fullPieceMeshFilter, eatingMeshFilter;
  std::vector<MeshChangeInfo> eatingMeshChangeInfos;
  TravellerEatingOverride overrideEatingCurvesForTravellers;
  engine::AnimationCurve playerDrivenEatingCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 0.3f, 1.0f);
  std::vector<float> eatingSteps;
  engine::AnimationCurve disappearScaleCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 0.5f, -1.0f);
  float travellersStartEatingDelay = 0.0f;
  engine::Handle<SAEffect> eatingPlayerSoundFx, eatingTravellerSoundFx, disappearSoundFx;
  float triggerEatingParticlesTime = 2.0f;
  bool triggerSoundAtStart = true;

  template <class V>
  void Visit(V& v) {
    v("graphicsPivot", graphicsPivot);
    v("eyesPivot", eyesPivot);
    v("travellersStartGoingUpDelay", travellersStartGoingUpDelay);
    v("raiseUpCurve", raiseUpCurve);
    v("idlingOffsetCurve", idlingOffsetCurve);
    v("idlingRotationCurve", idlingRotationCurve);
    v("eatingOffsetCurve", eatingOffsetCurve);
    v("eatingRotationCurve", eatingRotationCurve);
    v("eatingScaleCurve", eatingScaleCurve);
    v("eatingOverallScaleCurve", eatingOverallScaleCurve);
    v("fullPieceMeshFilter", fullPieceMeshFilter);
    v("eatingMeshFilter", eatingMeshFilter);
    v("eatingMeshChangeInfos", eatingMeshChangeInfos);
    v("overrideEatingCurvesForTravellers", overrideEatingCurvesForTravellers);
    v("playerDrivenEatingCurve", playerDrivenEatingCurve);
    v("eatingSteps", eatingSteps);
    v("disappearScaleCurve", disappearScaleCurve);
    v("travellersStartEatingDelay", travellersStartEatingDelay);
    v("eatingPlayerSoundFx", eatingPlayerSoundFx);
    v("eatingTravellerSoundFx", eatingTravellerSoundFx);
    v("disappearSoundFx", disappearSoundFx);
    v("triggerEatingParticlesTime", triggerEatingParticlesTime);
    v("triggerSoundAtStart", triggerSoundAtStart);
  }

  void Setup() override;
  void LateTick() override;
  void Unsetup() override;

  void StartConsumptionRitual(engine::Transform* eatingPivot, bool autoConsume);
  void StopConsumptionRitual();
  void Reset();
  // True once after each bite by the player; reading it clears it.
  bool IsEating();
  bool IsDisappearing() const { return _state == State::Disappearing; }
  State state() const { return _state; }
  // Bitten shapes taken so far.
  int eatingMeshChangeIndex() const { return _eatingMeshChangeIndex; }
  // Bursts of eating particles so far.
  int particleBursts() const { return _particleBursts; }

  // The owner's forwarder of OnTouch: the touch collector binds masters, not their parts.
  SimplyTouch::OnTouchDelegate touchListener;
  void OnTouch(SimplyTouch::TouchList& touches);

 private:
  float RaiseDuration() const;
  void TickTimers(float dt);
  void TickPlayerEating(float dt);
  void Pose(float t);
  bool UsesTravellerCurves() const;
  void TakeBittenShapes(float t);
  void TakeBittenShape();
  bool SeparateEatingMesh() const;
  float EatingCurveTime() const;
  void TravellerCues(float t);
  void PlayEatingSound();
  bool TouchHitsItem(const STTouch& touch) const;
  void Log(const std::string& what) const;

  engine::Handle<engine::Transform> _eatingPivot;
  State _state = State::None;
  float _raiseAnimationTime = -1.0f, _idlingAnimationTime = -1.0f, _eatingAnimationTime = -1.0f;
  float _playerDrivenEatingTime = 0.0f, _disappearAnimationTime = -1.0f;
  int _currentEatingStep = -1;
  float _eatingSpeed = 1.0f, _eatingRandomDelay = 0.0f, _prevEatingCurveTime = -1.0f;
  engine::Vector3 _startPosition, _startScale{1, 1, 1}, _restPosition, _restScale{1, 1, 1}, _eyesRestPosition;
  engine::Quaternion _startRotation, _restRotation;
  int _eatingMeshChangeIndex = 0;
  engine::Handle<engine::Mesh> _originalEatingMesh;
  bool _isInteractiveEating = false, _isReactingToTap = false, _hasEaten = false;
  float _tapTimer = 0.0f;
  STTouch* _touch = nullptr;
  float _startDisappearDelay = -1.0f, _disappearSpeed = 1.0f;
  int _particleBursts = 0;
  int _travellerBites = 0;
  // A copied item joins the collector on its own.
  struct Registration : TouchRegistration {
    Registration() = default;
    Registration(const Registration&) : TouchRegistration() {}
    Registration& operator=(const Registration&) { return *this; }
  };
  Registration touchRegistration_;
};

}  // namespace zanthe
