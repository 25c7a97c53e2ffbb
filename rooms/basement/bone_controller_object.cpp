/*
 * Works out where a bone should go from its own target and the bones it follows, falls back from
 * node name to enum, and feeds a neighbour's ring.
 */
#include "rooms/basement/bone_controller_object.h"

#include "engine/math/mathf.h"

namespace zanthe {

engine::Vector3 FollowBone::GetRepositionVector() const {
  const BoneControllerObject* controller = boneController.Get();
  if (controller == nullptr) return engine::Vector3::Zero();
  // Clamped, so the curve can't carry the pull outside the segment: 0.5 lands halfway, 1.3 lands
  // on the target.
  const float t = engine::Mathf::Clamp01(affectance.Evaluate(controller->amountRepositioned));
  return engine::Vector3::Lerp(controller->initialPosition, controller->targetPosition, t);
}

void NeighbourBone::SetAccumulatePosition(const engine::Vector3& pos) {
  const int count = static_cast<int>(accumulatedPositions.size());
  if (count == 0) return;
  if (accumulateIndex < 0 || accumulateIndex >= count) accumulateIndex = 0;
  accumulatedPositions[static_cast<std::size_t>(accumulateIndex)] = pos;
  accumulateIndex = (accumulateIndex + 1) % count;
}

void BoneControllerObject::ParseMainBoneHookupIfNeeded() {
  if (mainBoneHookup == BoneHookupEnum::none) mainBoneHookup = ParseHookupEnum(mainBoneName);
}

engine::Vector3 BoneControllerObject::GetFollowPosition() const {
  engine::Vector3 sum = targetPosition;
  for (const FollowBone& follow : followBones) sum += follow.GetRepositionVector();
  // The extra one counts this bone's own target, which also keeps the divisor above zero without
  // follow bones.
  return sum / static_cast<float>(followBones.size() + 1);
}

}  // namespace zanthe
