#pragma once
// The singing head's rig: the hookup holds the rig's bones by node, and the manager puts every
// bone controller's values on its bone once per frame, after animation.
#include <vector>

#include "engine/math/vector3.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "framework/behaviour/master_behaviour.h"
#include "rooms/basement/bone_controller_object.h"
#include "rooms/basement/bone_hookup_enum.h"

namespace zanthe {

class BasementMonsterBoneHookup : public MasterBehaviour {
  ENGINE_OBJECT(BasementMonsterBoneHookup, MasterBehaviour)

 public:
  std::vector<engine::Handle<engine::Transform>> boneArray;  // by rig node

  template <class V>
  void Visit(V& v) {
    v("boneArray", boneArray);
  }

  // None for `none`, a node past the array, or a bone that is gone.
  engine::Transform* GetBone(BoneHookupEnum id) const;
  // The array is made with the rig, not at run time.
  void RefreshBoneArray() {}
};

class BoneControlManager : public MasterBehaviour {
  ENGINE_OBJECT(BoneControlManager, MasterBehaviour)

 public:
  engine::Handle<engine::Transform> mainTransform;  // the head's root
  engine::Vector3 mainPosition{0.0f, -4.1f, 0.0f};
  engine::Vector3 mainRotation;  // Euler degrees
  engine::Vector3 mainScale = engine::Vector3::One();
  float mainJiggleAmount = 1.0f;
  BoneHookupEnum faceRendererEnum = BoneHookupEnum::m_face_GEO;
  engine::Handle<engine::SkinnedMeshRenderer> faceRenderer;  // found on that node when unset
  std::vector<engine::Handle<BoneControllerObject>> boneControllers;
  engine::Handle<BasementMonsterBoneHookup> boneHookup;

  template <class V>
  void Visit(V& v) {
    v("mainTransform", mainTransform);
    v("mainPosition", mainPosition);
    v("mainRotation", mainRotation);
    v("mainScale", mainScale);
    v("mainJiggleAmount", mainJiggleAmount);
    v("faceRendererEnum", faceRendererEnum);
    v("faceRenderer", faceRenderer);
    v("boneControllers", boneControllers);
    v("boneHookup", boneHookup);
  }

  void Setup() override;
  void LateTick() override;

 private:
  void Bind(BoneControllerObject& controller) const;
  void Apply(BoneControllerObject& controller, engine::Transform& bone) const;
};

}  // namespace zanthe
