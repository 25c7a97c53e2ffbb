/*
 * Poses the head's bones from values kept in the controller assets. Setup places the root, finds
 * the face renderer and, in play, binds each controller to its bone and records the rest pose.
 * Each LateTick then writes the controller's current targets to the bone, starting from that rest
 * pose and not from the last frame, so offsets do not pile up. A controller without a bone is
 * skipped, even one that drives a blend shape.
 */
#include "rooms/basement/bone_control_manager.h"

#include "engine/object/game_object.h"
#include "engine/platform/application.h"

namespace zanthe {

using engine::Quaternion;
using engine::Vector3;

engine::Transform* BasementMonsterBoneHookup::GetBone(BoneHookupEnum id) const {
  const int index = static_cast<int>(id);
  if (index < 0 || index >= static_cast<int>(boneArray.size())) return nullptr;
  return boneArray[static_cast<std::size_t>(index)].Get();
}

void BoneControlManager::Setup() {
  MasterBehaviour::Setup();
  const BasementMonsterBoneHookup* hookup = boneHookup.Get();
  if (engine::Transform* root = mainTransform.Get()) {
    root->SetPosition(mainPosition);
    root->SetRotation(Quaternion::Euler(mainRotation));
    root->SetLocalScale(mainScale);
    // A renderer that is already assigned is kept; the search by bone is only a fallback.
    if (!faceRenderer && hookup != nullptr) {
      if (engine::Transform* face = hookup->GetBone(faceRendererEnum)) {
        faceRenderer = face->gameObject()->GetComponent<engine::SkinnedMeshRenderer>();
      }
    }
  }
  if (!engine::Application::isPlaying()) return;
  for (const auto& handle : boneControllers) {
    if (BoneControllerObject* controller = handle.Get()) Bind(*controller);
  }
}

void BoneControlManager::Bind(BoneControllerObject& controller) const {
  // This has to come before the lookup, which reads mainBoneHookup.
  controller.ParseMainBoneHookupIfNeeded();
  const BasementMonsterBoneHookup* hookup = boneHookup.Get();
  engine::Transform* bone = hookup != nullptr ? hookup->GetBone(controller.mainBoneHookup) : nullptr;
  // Written even when null, so that no bone from an earlier binding stays in the asset.
  controller.mainBone = bone;
  if (bone == nullptr) return;
  controller.initialPosition = bone->localPosition();
  // The target starts at rest, so the bone keeps its place until the target is moved.
  controller.targetPosition = controller.initialPosition;
  controller.initialRotation = bone->localRotation();
  // The bone's local rotation times the inverse of its world rotation leaves the inverse of the
  // parent's world rotation, as it was at binding. Apply uses it to turn a jiggle given in world
  // directions into the space of localPosition.
  controller.localLookRotation = bone->localRotation() * Quaternion::Inverse(Quaternion::LookRotation(bone->forward(), bone->up()));
  controller.initialScale = bone->localScale();
}

void BoneControlManager::LateTick() {
  for (const auto& handle : boneControllers) {
    BoneControllerObject* controller = handle.Get();
    engine::Transform* bone = controller != nullptr ? controller->mainBone.Get() : nullptr;
    if (bone != nullptr) Apply(*controller, *bone);
  }
}

void BoneControlManager::Apply(BoneControllerObject& c, engine::Transform& bone) const {
  Vector3 p = c.targetPosition;
  if (c.jiggle) p += c.localLookRotation * (c.jiggleAmount * c.jiggleMultiplier * mainJiggleAmount);
  if (c.scaleOnSelection) {
    // With an initial scale of 1, a target of 0.5, a multiplier of 0.2 and an overall scale of 2,
    // each axis becomes (1 + 0.1) * 2 = 2.2.
    bone.SetLocalScale((c.initialScale + Vector3::One() * (c.scaleTarget * c.scaleMultiplier)) * c.overallScale);
  }
  // The jiggle is part of p, so it shows only when this flag is set.
  if (c.setPositionFromTouch) bone.SetLocalPosition(p);
  using BoneType = BoneControllerObject::BoneType;
  if (c.boneType == BoneType::BlendShape) {
    const int shape = static_cast<int>(c.blendShapeType);
    if (engine::SkinnedMeshRenderer* face = faceRenderer.Get(); face != nullptr && shape >= 0) {
      // The weight is a percentage: an amount of 0.25 gives 25.
      face->SetBlendShapeWeight(shape, c.amountRepositioned * 100.0f);
    }
    return;
  }
  if (c.boneType != BoneType::BonePositioning) return;
  if (c.setRotationFromTouch) bone.SetLocalRotation(c.initialRotation * Quaternion::Euler(c.touchRotationAngles));
  const BoneControllerObject* target = c.rotationTarget.Get();
  if (target == nullptr || !(c.rotateTowardsTargetHorizontal || c.rotateTowardsTargetVertical)) return;
  Quaternion r = Quaternion::Identity();
  if (c.rotateTowardsTargetHorizontal) {
    // The angle follows how far the other controller has moved from its rest: from x 0.2 to 0.5
    // with a multiplier of 100 gives -30.
    r = Quaternion::AngleAxis((target->initialPosition.x - target->targetPosition.x) * c.rotationMultiplier.x,
                              c.horizontalRotationAxis);
  }
  if (c.rotateTowardsTargetVertical) {
    r = r * Quaternion::AngleAxis((target->initialPosition.y - target->targetPosition.y) * c.rotationMultiplier.y,
                                  c.verticalRotationAxis);
  }
  // This replaces the touch rotation set above, since both start from the initial rotation.
  bone.SetLocalRotation(c.initialRotation * r);
}

}  // namespace zanthe
