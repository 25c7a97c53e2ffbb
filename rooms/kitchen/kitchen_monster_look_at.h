#pragma once
// Where a node's pupils point: one point a frame, picked by a fixed priority (the toy pulling it,
// a toy it holds, a tap, its own motion, a finger resting on it, a partner in its group), each
// with a small delay of its own so the nodes do not all react at once.
#include <optional>
#include <vector>

#include "engine/math/vector3.h"
#include "kits/touch/st_touch.h"
#include "rooms/kitchen/kitchen_monster_eye.h"
#include "rooms/kitchen/kitchen_monster_sub_component.h"

namespace zanthe {

class KitchenNodeMonster;

class KitchenMonsterLookAt : public KitchenMonsterSubComponent {
 public:
  static constexpr float LOOK_AT_SPEED = 10.0f;
  static constexpr float GRAB_DELAY = 0.2f;
  static constexpr float DRAG_INTEREST_RADIUS = 6.0f, DRAG_INTEREST_TIME = 2.0f, DRAG_INTEREST_DELAY = 0.4f;
  static constexpr float VELOCITY_LOOKAT_DELAY = 0.2f, VELOCITY_LOOKAT_TIME = 0.4f;
  static constexpr float VELOCITY_THRESHOLD = 0.4f, VELOCITY_ANGULAR_THRESHOLD = 5.0f;
  static constexpr float GROUP_WAIT_TIME_RANGE = 2.0f, GROUP_WAIT_MIN_TIME = 4.0f;
  static constexpr float GROUP_LOOKAT_TIME = 2.0f, GROUP_LOOKEDAT_DELAY = 0.4f;
  static constexpr float TAP_DELEAY = 0.01f, TAP_TIME = 2.0f;
  static constexpr float FINGER_INTEREST_TIME = 0.5f, FINGER_INTEREST_DELAY = 0.4f;

  float eyesLookAtOffset = 0.3f;
  float randomDelaySmall = 0.0f;
  float randomDelayLarge = 0.2f;

  void Init() override;
  void LateTick() override;
  void OnPullStart(const PulledInfo& info) override { OnPullUpdate(info); }
  void OnPullUpdate(const PulledInfo& info) override;
  void OnPullEnd(const PulledInfo& info) override;
  void Reset(bool atBigMonster) override { _atBigMonster = atBigMonster; }
  void OnGrabStart(KitchenToy* toy) override;
  void OnGrabEnd(KitchenToy* toy) override;

  void RegisterEye(engine::Transform* white, engine::Transform* pupil);
  void LookAtEachOtherInGroup(KitchenNodeMonster* node);
  KitchenNodeMonster* GetRandomTransformFromGroup() const;

  const std::vector<KitchenMonsterEye>& eyes() const { return _eyes; }
  bool groupIsLooking() const { return _groupIsLooking; }
  // The point picked in the last late tick, if any.
  std::optional<engine::Vector3> lastLookAt() const { return _lastLookAt; }

 private:
  std::optional<engine::Vector3> FindLookAt();
  std::optional<engine::Vector3> PullRule() const;
  std::optional<engine::Vector3> GrabRule(float now) const;
  std::optional<engine::Vector3> TapRule(float now);
  std::optional<engine::Vector3> DragRule(float now);
  std::optional<engine::Vector3> VelocityRule(float now);
  std::optional<engine::Vector3> FingerRule(float now);
  std::optional<engine::Vector3> GroupRule(float now);
  engine::Vector3 NodePosition() const;

  std::vector<KitchenMonsterEye> _eyes;
  bool _atBigMonster = false;
  engine::Handle<engine::Transform> _pullToyTransform;
  engine::Handle<engine::Transform> _grabbingToyTransform;
  float _grabbingToyTimestamp = 0.0f;
  engine::Handle<engine::Transform> _currentDragTransform, _potensialDragTransform;
  float _dragPickupTimestamp = 0.0f, _dragReleaseTimestamp = -1000.0f;
  float _velocityTimeoutStamp = -1000.0f, _velocityStartTimeStamp = 0.0f;
  bool _velocityActive = false;
  float _groupWaitTimeStamp = 0.0f, _groupWaitTime = 0.0f, _groupLookAtTimeStamp = 0.0f;
  bool _groupIsWaiting = false, _groupIsLooking = false;
  engine::Handle<KitchenNodeMonster> _groupLookAtNode;
  engine::Vector3 _potensialTapLocation, _tapLocation;
  float _potensialTapTimestamp = 0.0f, _tapTimestamp = -1000.0f;
  bool _potensialTap = false, _tap = false;
  float _fingerPutDownTimestamp = 0.0f, _fingerReleaseTimestamp = -1000.0f;
  const STTouch* _fingerTrackingTouch = nullptr;  // compared, never read, outside this frame's list
  unsigned _fingerTrackingGeneration = 0;
  engine::Vector3 _fingerLastLookAtLocation;
  std::optional<engine::Vector3> _lastLookAt;
};

}  // namespace zanthe
