#pragma once
// Routes the fingers to the potion balloons on the rail: a press on a balloon's collider on the
// "Shootable" layer picks it up, holds move it, and the release shoots or drops it.
#include <vector>

#include "engine/physics3d/collider.h"
#include "framework/behaviour/master_behaviour.h"
#include "kits/touch/simply_touch.h"
#include "kits/touch/touch_registration.h"

namespace zanthe {

class LabMonster;
class LabMonsterAnimator;
class ShootableLiquidObject;
class ShootablePool;

class TouchControllerShootableLiquid : public MasterBehaviour {
  ENGINE_OBJECT(TouchControllerShootableLiquid, MasterBehaviour)

 public:
  engine::Handle<ShootablePool> shootablePool;

  template <class V>
  void Visit(V& v) {
    v("shootablePool", shootablePool);
  }

  void Init() override;
  void Setup() override;
  void Unsetup() override;
  void Tick() override;
  void OnApplicationPause(bool paused) override;

  void OnTouch(SimplyTouch::TouchList& touches);
  bool PlayerIsDraggingBalloon() const { return !_touchedShootables.empty(); }
  ShootableLiquidObject* GetMostRecentDraggedBalloon() const { return _mostRecentDraggedBalloon.Get(); }
  engine::Vector3 GetMostRecentDraggedBalloonPosition() const;
  const engine::Collider* GetTouchableCollider(const STTouch& touch) const;
  void UpdateGrabbedBalloons(int count);
  // The application pauses: every held balloon is dropped.
  void DropAll();
  // A balloon went back to the pool: it is no longer held by any finger.
  void Forget(const ShootableLiquidObject* shootable);
  int grabbedBalloons() const { return static_cast<int>(_touchedShootables.size()); }
  int balloonsInRail() const { return _balloonsInRail; }

 private:
  LabMonsterAnimator* MonsterAnimator() const;
  engine::Handle<LabMonster> _monster;
  int _shootableLayerMask = 0;
  std::vector<engine::Handle<ShootableLiquidObject>> _touchedShootables;
  engine::Handle<ShootableLiquidObject> _mostRecentDraggedBalloon;
  TouchRegistration registration_;
  int _grabbedCount = 0;
  int _balloonsInRail = 0;
};

}  // namespace zanthe
