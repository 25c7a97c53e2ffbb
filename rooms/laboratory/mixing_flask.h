#pragma once
// The mixing flask's ring: a knock or a tap sounds it, higher or lower with its level.
#include "engine/math/animation_curve.h"
#include "engine/physics3d/collision.h"
#include "framework/behaviour/master_behaviour.h"
#include "kits/drag/i_draggable.h"

namespace zanthe {

class Flask;

class MixingFlask : public MasterBehaviour, public IDraggable, public engine::ICollisionHandler {
  ENGINE_OBJECT(MixingFlask, MasterBehaviour)

 public:
  engine::AnimationCurve toneCurveToFillAmmount;  // normalised level to pitch factor
  float wobbleMinThreshold = 0.005f;
  float wobbleMaxThreshold = 0.1f;
  engine::AnimationCurve velocityToSound;

  template <class V>
  void Visit(V& v) {
    v("toneCurveToFillAmmount", toneCurveToFillAmmount);
    v("wobbleMinThreshold", wobbleMinThreshold);
    v("wobbleMaxThreshold", wobbleMaxThreshold);
    v("velocityToSound", velocityToSound);
  }

  void Setup() override;

  void OnDragStart(engine::Vector3, ObjectDragger*) override {}
  void OnDragUpdate(engine::Vector3, ObjectDragger*) override {}
  void OnDragEnd(engine::Vector3 dragPosition, ObjectDragger* objectDragger) override;
  void OnCollisionEnter(const engine::Collision& collision) override;

 private:
  float Pitch() const;

  engine::Handle<Flask> _flask;
};

}  // namespace zanthe
