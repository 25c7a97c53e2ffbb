#pragma once
// Something a spinning prop sets off on every accepted touch; the base does nothing.
// SimpleTriggerInteractibleAnim plays its clip the first time, once per run of the program
// for each of its two slots (the slot survives scene changes, it is not saved).
#include <array>

#include "engine/animation/animation.h"
#include "engine/animation/animation_clip.h"
#include "framework/behaviour/master_behaviour.h"

namespace zanthe {

class SimpleTriggerInteractible : public MasterBehaviour {
  ENGINE_OBJECT(SimpleTriggerInteractible, MasterBehaviour)

 public:
  virtual void Trigger() {}
};

class SimpleTriggerInteractibleAnim : public SimpleTriggerInteractible {
  ENGINE_OBJECT(SimpleTriggerInteractibleAnim, SimpleTriggerInteractible)

 public:
  engine::Handle<engine::AnimationClip> triggerClip;
  int triggerIndex = 0;  // 0 or 1
  engine::Handle<engine::Animation> _animation;
  static inline std::array<bool, 2> _hasTriggered{};

  template <class V>
  void Visit(V& v) {
    v("triggerClip", triggerClip);
    v("triggerIndex", triggerIndex);
  }

  // Takes the first clip player of the children; a slot already set shows the clip's end.
  void Setup() override;
  void Trigger() override;
  static void ResetStatics() { _hasTriggered = {}; }

 private:
  // The slot, or null for an index out of range.
  bool* Slot();
  bool PlayClip();
};

}  // namespace zanthe
