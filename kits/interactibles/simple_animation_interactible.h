#pragma once
// The base of the editor-configured touchable props: a hit area (one collider, or every collider
// beneath a parent), a listener at the prop's priority that takes unclaimed presses on it, and
// the hand-over of a finger that drags away to the player's walk. Derived props react in the
// touch hooks.
#include <vector>

#include "engine/animation/animation.h"
#include "engine/physics3d/collider.h"
#include "framework/behaviour/master_behaviour.h"
#include "kits/touch/held_touch.h"
#include "kits/touch/simply_touch.h"
#include "kits/touch/st_touch.h"
#include "kits/touch/touch_registration.h"

namespace zanthe {

class SimpleAnimationInteractible : public MasterBehaviour {
  ENGINE_OBJECT(SimpleAnimationInteractible, MasterBehaviour)

 public:
  engine::Handle<engine::Collider> touchCollider;  // the first collider in the children when unset
  engine::Handle<engine::Transform> compoundColliderParent;
  std::vector<engine::Handle<engine::Collider>> touchColliders;  // filled from compoundColliderParent
  engine::Handle<engine::Animation> animationRef;  // the first one in the children when unset
  STTouchPriorityEnum touchPriority = STTouchPriorityEnum::Prio8;  // None registers no listener
  float distToSendToNavigation = 0.05f;  // drag length, as a share of the screen, handed to the walk
  bool markTouchAsUsed = true;
  HeldTouch _touch;

  template <class V>
  void Visit(V& v) {
    v("touchCollider", touchCollider);
    v("compoundColliderParent", compoundColliderParent);
    v("animationRef", animationRef);
    v("touchPriority", touchPriority);
    v("distToSendToNavigation", distToSendToNavigation);
    v("markTouchAsUsed", markTouchAsUsed);
  }

  // The frame's touches: the held one goes to OnTouchUpdate or, at its release, OnTouchEnd;
  // otherwise every unclaimed press on the prop starts (the last one stays held).
  void OnTouch(SimplyTouch::TouchList& touches);
  virtual void OnTouchStart(STTouch* touch);
  virtual void OnTouchUpdate(STTouch* touch);
  virtual void OnTouchEnd(STTouch* touch);
  // Whether the dispatcher camera's ray through the touch hits the hit area within 100 units.
  virtual bool IsInterestedInTouch(const STTouch& touch) const;

  // Fills the unset references from the children.
  void Init() override;
  // Joins the dispatcher unless the priority is None.
  void Setup() override;
  void Unsetup() override;

  bool IsListening() const { return registration_.dispatcher() != nullptr; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Register();

  TouchRegistration registration_;
  bool setUp_ = false;
};

}  // namespace zanthe
