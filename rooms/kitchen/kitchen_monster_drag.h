#pragma once
// Turns one or two fingers on a node into a drag target: a double release makes the node let go
// of everything, and lifting one of two spread fingers flings it.
#include <vector>

#include "effects/monster.h"
#include "engine/physics2d/collision2d.h"
#include "kits/touch/held_touch.h"

namespace zanthe {

class KitchenNodeMonster;
class ObjectDragger;

class KitchenMonsterDrag : public MonsterSubComponent<KitchenNodeMonster> {
 public:
  static constexpr float DOUBLE_TAP_FACTOR = 1.5f;
  static constexpr float FLING_MIN_DISTANCE = 0.1f;

  float pickUpDistance = 0.5f;
  float stretchScaleFactor = 2.0f;
  float squeezeScaleFactor = 1.5f;
  float releaseForce = 500.0f;

  void Setup() override;
  void Tick() override;
  void FixedTick() override;

  bool IsInterestedInTouch(const STTouch& touch) const;
  void OnDragStart(ObjectDragger* objectDragger);
  void OnDragEnd(ObjectDragger* objectDragger);
  engine::Vector3 LimitDraggerPosition(engine::Vector3 dragPosition) const;
  bool IsDragging() const;
  bool HasTouch() const { return !_touches.empty(); }
  engine::Vector3 TouchCombinedPos() const;
  int touchCount() const { return static_cast<int>(_touches.size()); }
  int tapCount() const { return _tapCount; }

 private:
  // One finger on the node: its dragger, its record while it lasts, and where it last was.
  struct Finger {
    ObjectDragger* dragger = nullptr;
    HeldTouch touch;
    engine::Vector3 position;
    float startTime = 0.0f;
  };
  engine::Vector3 TouchToPosition(const STTouch& touch) const;
  void RefreshPositions();
  void CountTap();
  void Release(ObjectDragger* objectDragger);

  float _pickUpDistanceSqr = 0.25f;
  std::vector<Finger> _touches;
  float _lerpBackTime = 0.0f;
  int _tapCount = 0;
  float _lastTapTime = -1000.0f;
  engine::Vector3 _targetDragPos;
  float _multiTouchWeight = 0.0f;
};

class KitchenMonsterSticker : public MonsterSubComponent<KitchenNodeMonster> {
 public:
  float minStickyForce = 950.0f;
  float breakDistance = 1.0f;
  float releaseForce = 20.0f;

  void Setup() override;
  void Tick() override;
  void Hit(const engine::Collision2D& collision);
  void OnStickyStart(engine::Vector2 point, float speed);
  void OnStickyEnd();
  void UnStick();
  bool isSticking() const { return _isSticking; }
  float DistanceToStickyPoint() const;

 private:
  bool _isSticking = false;
  float _startStickyness = 0.0f;
  engine::Vector2 _stickDir;
};

}  // namespace zanthe
