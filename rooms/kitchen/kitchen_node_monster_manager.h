#pragma once
// The kitchen's registry of node monsters and of the structures they form: joins a node to a
// toy with the joint the toy asks for, merges and splits groups as holds come and go, keeps each
// group's lifting weight and highlight, and gates the nodes' grab search by the last touch.
#include <vector>

#include "engine/math/animation_curve.h"
#include "engine/math/geometry.h"
#include "engine/math/quaternion.h"
#include "engine/physics2d/joint2d.h"
#include "framework/behaviour/master_behaviour.h"
#include "engine/base/delegate.h"
#include "kits/touch/simply_touch.h"
#include "kits/touch/touch_registration.h"
#include "rooms/kitchen/kitchen_enums.h"
#include "rooms/kitchen/kitchen_node_group.h"

namespace zanthe {

class KitchenNodeMonster;
class KitchenToy;

// Keeps the frame's touches and where they meet the node plane, for the nodes' gaze.
class KitchenNodeMonsterManagerTouchController : public SubComponent {
 public:
  static constexpr int MAX_TOUCHES = 20;
  std::vector<engine::Vector3> touchPositions;
  SimplyTouch::TouchList touches;

  void Setup() override;
  void Unsetup() override;
  void OnTouch(SimplyTouch::TouchList& list);
  // The touches are handed over only on frames with touch input; on other frames the kept list
  // is stale (its released touches would read as released again), so this frame sees none.
  bool IsCurrent() const;

 private:
  engine::Plane _interactionPlane;
  TouchRegistration _registration;
  std::int64_t _touchFrame = -1;
};

class KitchenNodeMonsterManager : public MasterBehaviour {
  ENGINE_OBJECT(KitchenNodeMonsterManager, MasterBehaviour)

 public:
  static constexpr float GRAB_SEARCH_TIME = 2.0f;
  static constexpr float FIXED_HOLD_FREQUENCY = 8.0f;
  static constexpr float FIXED_HOLD_DAMPING = 0.7f;

  // One template node per shape.
  struct KitchenNodeTypeInfo {
    engine::Handle<KitchenNodeMonster> node;
    template <class V>
    void Visit(V& v) {
      v("node", node);
    }
  };

  engine::AnimationCurve weightToFrequencyMultiplierCurve;
  engine::AnimationCurve armWiggleCurve;
  int stickyParticleCollisionLayer = 0;
  std::vector<KitchenNodeTypeInfo> typeInfos;
  // The faces' bobbing and the blob swells of touch, collision, suction and shape change.
  engine::AnimationCurve faceRotationBobbingCurve, faceOffsetBobbingCurve;
  engine::AnimationCurve onTouchStartBlobSizeCurve, onTouchEndBlobSizeCurve;
  float onTouchStartBlobSizeCurveDuration = 0.0f, onTouchEndBlobSizeCurveDuration = 0.0f;
  engine::AnimationCurve onCollisionBlobSizeCurve, onSuctionBlobSizeCurve;
  engine::AnimationCurve shapeChangeLoopSizeCurve, shapeChangeLoopSizeTimeSpeedCurve, shapeChangeOverallSizeCurve,
      onShapeChangeSizeCurve;
  // Music time to the song's progress; an empty curve never sings.
  engine::AnimationCurve musicTimeToSingingNormalizedTimeCurve;

  template <class V>
  void Visit(V& v) {
    v("weightToFrequencyMultiplierCurve", weightToFrequencyMultiplierCurve);
    v("armWiggleCurve", armWiggleCurve);
    v("stickyParticleCollisionLayer", stickyParticleCollisionLayer);
    v("typeInfos", typeInfos);
    v("faceRotationBobbingCurve", faceRotationBobbingCurve);
    v("faceOffsetBobbingCurve", faceOffsetBobbingCurve);
    v("onTouchStartBlobSizeCurve", onTouchStartBlobSizeCurve);
    v("onTouchEndBlobSizeCurve", onTouchEndBlobSizeCurve);
    v("onTouchStartBlobSizeCurveDuration", onTouchStartBlobSizeCurveDuration);
    v("onTouchEndBlobSizeCurveDuration", onTouchEndBlobSizeCurveDuration);
    v("onCollisionBlobSizeCurve", onCollisionBlobSizeCurve);
    v("onSuctionBlobSizeCurve", onSuctionBlobSizeCurve);
    v("shapeChangeLoopSizeCurve", shapeChangeLoopSizeCurve);
    v("shapeChangeLoopSizeTimeSpeedCurve", shapeChangeLoopSizeTimeSpeedCurve);
    v("shapeChangeOverallSizeCurve", shapeChangeOverallSizeCurve);
    v("onShapeChangeSizeCurve", onShapeChangeSizeCurve);
    v("musicTimeToSingingNormalizedTimeCurve", musicTimeToSingingNormalizedTimeCurve);
  }

  KitchenNodeMonsterManagerTouchController* touchController = nullptr;
  std::vector<GroupRef> monsterGroups;
  std::vector<engine::Handle<KitchenNodeMonster>> nodes;

  void Init() override;
  void Tick() override;
  void ForwardTouch(SimplyTouch::TouchList& list);

  void Add(KitchenNodeMonster* node);
  void Remove(KitchenNodeMonster* node);
  GroupRef GetGroup(KitchenNodeMonster* node = nullptr);
  void Combine(KitchenNodeMonster* node, KitchenToy* toy, bool animate);
  engine::Joint2D* CreateJoint(KitchenNodeMonster* node, KitchenToy* toy);
  GroupRef Combine(GroupRef a, GroupRef b);  // by value: merging rewrites the members' own references
  void UpdateGroup(GroupRef g);
  bool CanGrabToy(const KitchenToy* toy) const;
  void ChangeShapeTo(KitchenNodeMonster* node, NodeShapeEnum shape, float timer);
  // Every node in play lets go of its holds and goes inside the big monster: hidden, without
  // physics. PrepareForPlayArea brings one back out at a pose.
  void CleanPlayArea();
  void PrepareForPlayArea(KitchenNodeMonster* node, engine::Vector3 position, engine::Quaternion rotation);
  const KitchenNodeTypeInfo* GetNodeTypeInfo(NodeShapeEnum shape) const;
  bool ShouldUpdateGrabInfo() const;
  // Where the music is in the nodes' song: 0 to 1 while they sing, else outside that range.
  float GetNormalizedSingingTime() const;
  bool IsSinging() const {
    const float t = GetNormalizedSingingTime();
    return t >= 0.0f && t <= 1.0f;
  }
  float lastTouchInBottomView() const { return _lastTouchInBottomView; }
  int poolNodeCount() const { return static_cast<int>(_poolNodes.size()); }
  // The structure as one journal line: each group's node names.
  std::string Describe() const;

 private:
  void UpdateHighlights();
  void UpdateLiftingWeights();

  std::vector<engine::Handle<KitchenNodeMonster>> _poolNodes;
  std::vector<engine::InstanceId> _countedToys;
  float _lastTouchInBottomView = 0.0f;
};

}  // namespace zanthe
