#pragma once
// The points at which a finger grabs the big monster's body: a touch on the body takes the free
// point nearest to it, whose joint then pulls that point of the body after the finger.
#include <vector>

#include "engine/math/vector3.h"
#include "engine/object/transform.h"
#include "engine/physics2d/target_joint2d.h"
#include "rooms/kitchen/kitchen_big_monster_sub_component.h"

namespace zanthe {

class KithchenBigMonsterHoldPoints : public KitchenBigMonsterSubComponent {
 public:
  struct HoldPoint {
    engine::Handle<engine::Transform> transform;
    engine::Vector3 origPosition, position;
    engine::Handle<engine::TargetJoint2D> targetJoint2D;
    // Kept only while the point is held; the touch outlives no frame of its release.
    STTouch* touch = nullptr;
    float lastAcivationTime = 0.0f;

    bool IsActive() const { return touch != nullptr; }
    void Activate(STTouch& by);
    void DeActivate();
    engine::Vector3 CurentOffset() const;
    engine::Vector3 DeltaOffset() const { return _deltaOffset; }
    float DeltaDistance() const { return _deltaDistance; }
    void Track();

   private:
    engine::Vector3 _prevOffset, _deltaOffset;
    float _deltaDistance = 0.0f;
  };

  std::vector<engine::Handle<engine::Transform>> holdPointsTransforms;

  template <class V>
  void Visit(V& v) {
    v("holdPointsTransforms", holdPointsTransforms);
  }

  void Init() override;
  void Tick() override;
  void FixedTick() override;
  void OnTouchStart(STTouch& touch) override;
  void OnTouchEnd(STTouch& touch) override;

  std::vector<HoldPoint>& GetHoldPoints() { return _holdPoints; }
  HoldPoint* GetLatestUsedHoldPoint();
  engine::Transform* GetLatestUsedHoldPointTransform();
  engine::Vector3 CurrentOffset() const;
  engine::Vector3 DeltaOffset() const;
  engine::Vector3 GetMiddlePoint() const;

 private:
  std::vector<HoldPoint> _holdPoints;
};

}  // namespace zanthe
