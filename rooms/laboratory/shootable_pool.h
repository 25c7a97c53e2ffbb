#pragma once
// The potion balloons: a fixed pool of balloon objects (also the most that can be out at once),
// the list of those in use (oldest first, the one hanging at the tube included), the row on the
// rail with its slots, and the bounce reminder that invites the player to throw.
#include <cstdint>
#include <vector>

#include "core/rails/ferrow_spline.h"
#include "core/save/lab_mix.h"
#include "effects/particle_effect_pooled.h"
#include "engine/math/animation_curve.h"
#include "engine/physics3d/collider.h"
#include "engine/scene/template_asset.h"
#include "framework/behaviour/master_behaviour.h"
#include "rooms/laboratory/liquid_container.h"

namespace zanthe {

class JiggleBone;

class CameraController;
class MonsterShootTarget;
class ShootableLiquidObject;

class ShootablePool : public MasterBehaviour {
  ENGINE_OBJECT(ShootablePool, MasterBehaviour)

 public:
  engine::Handle<engine::Template> shootablePrefab;
  engine::Handle<engine::Template> jiggleBonePrefab;
  std::int32_t shootablePoolCount = 5;
  engine::Handle<FerrowSpline> splinePath;
  engine::AnimationCurve introductionSpeedCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  float introductionTime = 1.0f;
  float ballWidth = 0.05f;
  engine::AnimationCurve laneStackingRollCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  engine::AnimationCurve laneStackingInteruptionCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  float laneStackingTime = 0.5f;
  std::vector<engine::AnimationCurve> bounceSequenceCurves;
  engine::AnimationCurve bounceReminderInterval = engine::AnimationCurve::Constant(0, 1, 10);
  float shootingTime = 0.8f;
  float shootOverViewportThreshold = 0.6f;
  engine::AnimationCurve dropOnCancelCurve = engine::AnimationCurve::Linear(0, 0, 1, 1);
  float dropTime = 0.4f;
  engine::Handle<MonsterShootTarget> monsterShootTarget;

  template <class V>
  void Visit(V& v) {
    v("shootablePrefab", shootablePrefab);
    v("jiggleBonePrefab", jiggleBonePrefab);
    v("shootablePoolCount", shootablePoolCount);
    v("splinePath", splinePath);
    v("introductionSpeedCurve", introductionSpeedCurve);
    v("introductionTime", introductionTime);
    v("ballWidth", ballWidth);
    v("laneStackingRollCurve", laneStackingRollCurve);
    v("laneStackingInteruptionCurve", laneStackingInteruptionCurve);
    v("laneStackingTime", laneStackingTime);
    v("bounceSequenceCurves", bounceSequenceCurves);
    v("bounceReminderInterval", bounceReminderInterval);
    v("shootingTime", shootingTime);
    v("shootOverViewportThreshold", shootOverViewportThreshold);
    v("dropOnCancelCurve", dropOnCancelCurve);
    v("dropTime", dropTime);
    v("monsterShootTarget", monsterShootTarget);
  }

  void Init() override;
  void Setup() override;
  void Tick() override;

  ShootableLiquidObject* CreateNewShootable(const Liquid* liquid);
  void StartIntroduction(ShootableLiquidObject* shootable, bool isLoadedBalloon);
  void TryRecycleFirstIfNeeded();
  void RecycleShootable(ShootableLiquidObject* shootable);
  std::vector<LabMix> GetOnRailBalloonMixes() const;
  void SetBalloonsOnRail(const std::vector<LabMix>& mixes);
  int ActiveShootableCount() const { return static_cast<int>(_activeShootables.size()); }
  ShootableLiquidObject* GetActiveShootableLiquidObject(const engine::Collider* collider) const;
  const std::vector<engine::Handle<ShootableLiquidObject>>& activeShootables() const { return _activeShootables; }
  const std::vector<engine::Handle<ShootableLiquidObject>>& pool() const { return _shootablesPool; }
  void OnShoot(ShootableLiquidObject* shootable);
  void BounceLeft();
  void UpdateAllActiveTargetPositions();
  // Keeps a dragged balloon's finger point 0.8 x ballWidth from the other dragged ones.
  engine::Vector2 ClampFromHeldShootables(const ShootableLiquidObject* self, engine::Vector2 point) const;
  bool IsReadyForCreatingNewShootable() const;
  bool HasIntroducingShootable() const;
  bool HasShootingShootable() const;
  // The room camera: its target screen (0 table, 1 throwing) and whether its move is done.
  int CameraTargetID() const;
  // The room's "PotionHit" effect; none when the room has no such effect.
  ParticleEffectPooled* PotionHitEffect() const;
  bool CameraSettled() const;
  int bounceWaves() const { return bounceWaves_; }
  float lastBounceTime() const { return _lastBounceTime; }

 private:
  JiggleBone* MakeJiggleBone();
  void AttachTrail(ShootableLiquidObject& shootable) const;
  void SquashAroundDragged();
  void BounceReminder(float dt);
  void StartBounceWave();

  std::vector<engine::Handle<ShootableLiquidObject>> _shootablesPool;
  std::vector<engine::Handle<ShootableLiquidObject>> _activeShootables;
  std::int32_t _cameraCurrentID = -1;
  std::int32_t _bounceReminderIndex = 0;
  float _lastBounceTime = -1.0f;
  int _currentBounceSequence = 0;
  int _currentBounceBalloonIndex = 0;
  std::int32_t _availableBalloonsToBounce = 0;
  float _bounceSequenceDuration = 0.0f;
  float _inThrowingAreaTime = -1.0f;
  float _bounceAnimationTime = -1.0f;
  int bounceWaves_ = 0;
};

}  // namespace zanthe
