#pragma once
// The tea machine: a closed ball on the table that is pulled open, unlocked by turning its
// sections and pumped, then pours and serves tea before the ceremony.
#include "rooms/topfloor/topfloor_ending_step.h"
#include "rooms/topfloor/topfloor_magic_object.h"
#include "rooms/topfloor_puzzles/topfloor_tea_machine_open.h"
#include "rooms/topfloor_puzzles/topfloor_tea_machine_parts.h"
#include "rooms/topfloor_puzzles/topfloor_tea_machine_pumping.h"
#include "rooms/topfloor_puzzles/topfloor_tea_machine_unlock.h"

namespace zanthe {

class TopFloorTeaMachineEndingSequence : public TopFloorEndingSequenciableSubComponent {
 public:
  template <class V>
  void Visit(V& v) {
    v("sequenceType", sequenceType);
    v("eatingOption", eatingOption);
    v("duration", duration);
  }

  bool CanOpenTeaMachine() const override { return false; }
  void OnResetMagicObject() override;
};

class TopFloorTeaMachine : public TopFloorMagicObject {
  ENGINE_OBJECT(TopFloorTeaMachine, TopFloorMagicObject)

 public:
  engine::Handle<engine::Transform> topSemisphereTransform;
  engine::Handle<engine::Transform> bottomSemisphereTransform;
  engine::Handle<engine::Transform> floorPivotTransform;
  TopFloorTeaMachineBouncryBall bouncyBall;
  TopFloorTeaMachineInsideSections insides;
  TopFloorTeaMachineLegs legs;
  TopFloorTeaMachineLocomotion locomotion;
  TopFloorTeaMachineHead head;
  TopFloorTeaMachineOpen open;
  TopFloorTeaMachineUnlockByDrag unlockByDragSequence;
  TopFloorTeaMachinePumping pumpingSequence;
  TopFloorTeaMachineEndingSequence endingSequence;

  template <class V>
  void Visit(V& v) {
    TopFloorMagicObject::Visit(v);
    v("topSemisphereTransform", topSemisphereTransform);
    v("bottomSemisphereTransform", bottomSemisphereTransform);
    v("floorPivotTransform", floorPivotTransform);
    v("bouncyBall", bouncyBall);
    v("insides", insides);
    v("open", open);
    v("unlockByDragSequence", unlockByDragSequence);
    v("pumpingSequence", pumpingSequence);
    v("endingSequence", endingSequence);
  }

  // Registers the sections, the insides, the steps in play order, then ball, legs, walking and
  // head: that is also the tick and touch order.
  void Init() override;
  bool CanReceiveTouches() override;
  bool CanOpenTeaMachine();
  void OnShowMagicObject() override;
  void OnFinishAllSequences() override;
};

}  // namespace zanthe
