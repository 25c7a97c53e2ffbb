/*
 * Keeps a bone's tuning and its live state side by side in one object. Visit names the tuning
 * fields; the live ones, declared after it, are left out and start from their defaults until code
 * fills them. A controller is tied to its rig node by enum, or by name through
 * ParseMainBoneHookupIfNeeded, so that call has to come before the enum is relied on. Follow links
 * point at other controllers, and GetFollowPosition reads their positions at the moment of the
 * call, so its result depends on what they hold by then.
 */
#pragma once
// One controlled bone of the singing head: the instruments fill in where it should go, how far
// it is pulled, its jiggle, scale and turn, and the bone control manager puts that on the rig
// once per frame after animation. The run-time fields live on the loaded asset.
#include <string>
#include <vector>

#include "engine/base/text.h"
#include "engine/math/animation_curve.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/object/transform.h"
#include "engine/scene/data_asset.h"
#include "rooms/basement/bone_hookup_enum.h"

namespace zanthe {

class BoneControllerObject;

// A one-way link: the owner is drawn along when the linked controller moves, and the linked
// controller knows nothing of it.
struct FollowBone {
  engine::Handle<BoneControllerObject> boneController;
  engine::AnimationCurve affectance;  // over the controller's displacement

  template <class V>
  void Visit(V& v) {
    v("boneController", boneController);
    v("affectance", affectance);
  }

  // Gives a point between the other controller's initial and target positions, not an offset from
  // either. With a curve value of 0.25, an initial x of 2 and a target x of 6, x comes out as 3.
  // Without a controller it is zero.
  engine::Vector3 GetRepositionVector() const;
};

struct NeighbourBone {
  std::string boneName;
  float mainBoneAffectance = 0.0f;
  engine::Handle<engine::Transform> bone;
  engine::Quaternion localLookRotation = engine::Quaternion::Identity();
  engine::Vector3 initialPosition;
  // The slot the next write goes to. SetAccumulatePosition brings it back to 0 if it lies outside
  // the ring, as it may after the ring has been made shorter.
  int accumulateIndex = 0;
  // Its length must be set beforehand: SetAccumulatePosition overwrites the oldest slot but adds
  // none, and does nothing while the ring is empty.
  std::vector<engine::Vector3> accumulatedPositions;  // a ring

  template <class V>
  void Visit(V& v) {
    v("boneName", boneName);
    v("mainBoneAffectance", mainBoneAffectance);
    v("accumulatedPositions", accumulatedPositions);
  }

  void SetAccumulatePosition(const engine::Vector3& pos);
};

class BoneControllerObject : public engine::DataAsset {
  ENGINE_OBJECT(BoneControllerObject, engine::DataAsset)

 public:
  enum class BoneType : int { BonePositioning = 0, BlendShape = 1, None = 2 };
  ENGINE_NESTED_ENUM_NAMES(BoneType, {BoneType::BonePositioning, "BonePositioning"},
                           {BoneType::BlendShape, "BlendShape"}, {BoneType::None, "None"})
  enum class BlendShapeType : int {
    // The explicit values leave 0 and up to the real shapes, with -1 for no shape, so a test for a
    // shape must not treat 0 as empty.
    None = -1, MouthPucker = 0, RightCheekIn = 1, LeftCheekIn = 2, RightCheekUp = 3, LeftCheekUp = 4
  };
  ENGINE_NESTED_ENUM_NAMES(BlendShapeType, {BlendShapeType::None, "None"},
                           {BlendShapeType::MouthPucker, "MouthPucker"},
                           {BlendShapeType::RightCheekIn, "RightCheekIn"},
                           {BlendShapeType::LeftCheekIn, "LeftCheekIn"},
                           {BlendShapeType::RightCheekUp, "RightCheekUp"},
                           {BlendShapeType::LeftCheekUp, "LeftCheekUp"})

  std::string mainBoneName;  // read when mainBoneHookup is none
  BoneHookupEnum mainBoneHookup = BoneHookupEnum::none;
  BoneType boneType = BoneType::BonePositioning;
  BlendShapeType blendShapeType = BlendShapeType::None;
  bool setPositionFromTouch = true;
  bool jiggle = false;
  float jiggleMultiplier = 1.0f;
  std::vector<FollowBone> followBones;
  bool setRotationFromTouch = false;
  bool rotateTowardsTargetHorizontal = false;
  bool rotateTowardsTargetVertical = false;
  engine::Handle<BoneControllerObject> rotationTarget;
  engine::Vector3 horizontalRotationAxis{0.0f, -1.0f, 0.0f};
  engine::Vector3 verticalRotationAxis{1.0f, 0.0f, 0.0f};
  engine::Vector2 rotationMultiplier{20.0f, 20.0f};  // degrees per unit of displacement
  bool scaleOnSelection = false;
  engine::AnimationCurve selectionScaleCurve;
  engine::AnimationCurve unselectionScaleCurve;
  float scaleMultiplier = 1.0f;
  float scaleTime = 0.5f;
  float overallScale = 1.0f;

  template <class V>
  void Visit(V& v) {
    v("mainBoneName", mainBoneName);
    v("mainBoneHookup", mainBoneHookup);
    v("boneType", boneType);
    v("blendShapeType", blendShapeType);
    v("setPositionFromTouch", setPositionFromTouch);
    v("jiggle", jiggle);
    v("jiggleMultiplier", jiggleMultiplier);
    v("followBones", followBones);
    v("setRotationFromTouch", setRotationFromTouch);
    v("rotateTowardsTargetHorizontal", rotateTowardsTargetHorizontal);
    v("rotateTowardsTargetVertical", rotateTowardsTargetVertical);
    v("rotationTarget", rotationTarget);
    v("horizontalRotationAxis", horizontalRotationAxis);
    v("verticalRotationAxis", verticalRotationAxis);
    v("rotationMultiplier", rotationMultiplier);
    v("scaleOnSelection", scaleOnSelection);
    v("selectionScaleCurve", selectionScaleCurve);
    v("unselectionScaleCurve", unselectionScaleCurve);
    v("scaleMultiplier", scaleMultiplier);
    v("scaleTime", scaleTime);
    v("overallScale", overallScale);
  }

  engine::Handle<engine::Transform> mainBone;
  engine::Quaternion localLookRotation = engine::Quaternion::Identity();  // world directions into the parent's space
  engine::Vector3 initialPosition;
  engine::Vector3 targetPosition;
  // Followers feed this into their affectance curves, so a change here moves the bones that follow
  // this one as well.
  float amountRepositioned = 0.0f;
  engine::Vector3 jiggleAmount;
  engine::Vector3 touchRotationAngles;  // Euler degrees
  engine::Quaternion initialRotation = engine::Quaternion::Identity();
  engine::Vector3 initialScale = engine::Vector3::One();
  float scaleTarget = 0.0f;
  bool hasTouch = false;

  // Looks the name up only while the enum is none, so an enum that is already set wins over the
  // name and repeated calls do no harm. An unknown name leaves none in place, and the next call
  // tries again.
  void ParseMainBoneHookupIfNeeded();
  // The mean of the target and the follow bones' pulls.
  engine::Vector3 GetFollowPosition() const;
};

}  // namespace zanthe
