#pragma once
// The singing head's touches. Asleep, a press on the head is a poke, and the poke that uses up
// its sleep wakes it; awake, each new press goes to the part under it (or the nearest part that
// takes touches by distance), which holds it until release. Every part ticks after animation.
#include <vector>

#include "engine/physics3d/collider.h"
#include "framework/behaviour/master_behaviour.h"
#include "kits/touch/held_touch.h"
#include "kits/touch/simply_touch.h"
#include "kits/touch/touch_registration.h"
#include "rooms/basement/interaction_instrument.h"

namespace zanthe {

class BasementMonster;
class TeethPlayer;

class BasementMonsterInteraction : public MasterBehaviour {
  ENGINE_OBJECT(BasementMonsterInteraction, MasterBehaviour)

 public:
  int touchPriority = 8;
  float maxTouchDistance = 2.0f;  // viewport units
  bool instrumentsAreActive = false;
  int _touchesBeforeActive = 1;
  engine::Handle<engine::Collider> _wakeUpCollider;  // the head's own collider when unset
  engine::Handle<BasementMonster> monster;  // pokes, wake-up and tint
  engine::Handle<TeethPlayer> teethPlayer;

  template <class V>
  void Visit(V& v) {
    v("touchPriority", touchPriority);
    v("maxTouchDistance", maxTouchDistance);
    v("touchesBeforeActive", _touchesBeforeActive);
    v("wakeUpCollider", _wakeUpCollider);
    v("monster", monster);
    v("teethPlayer", teethPlayer);
  }

  void Setup() override;
  void Unsetup() override;
  void LateTick() override;

  void OnTouch(SimplyTouch::TouchList& touches);
  void TryWakeUpMonster(STTouch& touch);
  InteractionInstrument* GetInteractionInstrument(const STTouch& touch) const;
  bool IsWakeUpColliderInterestedInTouch(const STTouch& touch) const;
  static bool IsInterestedInTouch(const STTouch& touch, const InteractionInstrument& instrument);
  bool HasInstrumentTouch() const { return !_activeTouchInstruments.empty(); }
  bool HasTeethTouch() const { return !_activeTeethTouches.empty(); }
  void BrainReset();

  const std::vector<engine::Handle<InteractionInstrument>>& Instruments() const { return _interactionInstruments; }

 private:
  void Dispatch(SimplyTouch::TouchList& touches);
  void TakeTouch(InteractionInstrument& instrument, STTouch& touch);
  void UpdateHeld();
  void UpdateTeeth();
  bool TryTakeTeethTouch(STTouch& touch);
  InteractionInstrument* NearestByDistance(const STTouch& touch) const;

  std::vector<engine::Handle<InteractionInstrument>> _interactionInstruments;
  std::vector<engine::Handle<InteractionInstrument>> _activeTouchInstruments;
  std::vector<HeldTouch> _activeTeethTouches;
  TouchRegistration registration_;
};

}  // namespace zanthe
