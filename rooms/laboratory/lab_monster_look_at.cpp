/*
 * Picks one thing for the monster to look at each tick, by priority: the tubes, the flask after
 * emptying, the flask after an ingredient, a dragged balloon, then another dragged object. Flags
 * remember an event until its delay has run out, and the first case that applies ends the tick.
 * ItemAdded sets the ingredient flag from the flask's event, while LookAtTubes sets the emptied
 * flag and cancels a waiting ingredient look.
 */
#include "rooms/laboratory/lab_monster_look_at.h"

#include <algorithm>

#include "engine/base/time.h"
#include "kits/drag/touch_controller.h"
#include "rooms/laboratory/flask.h"
#include "rooms/laboratory/lab_monster.h"
#include "rooms/laboratory/lab_monster_animator.h"
#include "rooms/laboratory/laboratory.h"
#include "rooms/laboratory/liquid_balloon.h"
#include "rooms/laboratory/liquid_tube_connector.h"
#include "rooms/laboratory/shootable_liquid_object.h"
#include "rooms/laboratory/suction_tube.h"
#include "rooms/laboratory/touch_controller_shootable_liquid.h"

namespace zanthe {

void LabMonsterLookAt::Setup() {
  MonsterLookAt::Setup();
  Laboratory* lab = Laboratory::Current();
  Flask* flask = lab != nullptr ? lab->mainFlask.Get() : nullptr;
  if (flask == nullptr) return;
  // The callback captures this object, so the subscription is kept and released in Unsetup.
  // Without a flask the other looks still work.
  _itemAddedSubscription = flask->labMix.labMixItemAdded.Subscribe([this](LabFluidComponentType type) { ItemAdded(type); });
}

void LabMonsterLookAt::Unsetup() {
  _itemAddedSubscription = engine::Subscription();
  MonsterLookAt::Unsetup();
}

void LabMonsterLookAt::ItemAdded(LabFluidComponentType /*type*/) {
  // Only the first ingredient starts the short wait. Further ones arriving meanwhile do not push
  // the look back.
  if (!_itemAdded) _beforeItemAddedToMixDelay = beforeItemAddedToMixTime;
  _itemAdded = true;
  _itemAddedDelay = itemAddedToMixLookTime;
  const Monster* base = monster.Get();
  // The base class holds a plain Monster, so the laboratory one is fetched from the same game
  // object to reach its animator.
  const auto* owner = base != nullptr ? base->gameObject()->GetComponent<LabMonster>() : nullptr;
  if (owner != nullptr && owner->monsterAnimator != nullptr) owner->monsterAnimator->DoTableReaction(0.5f);
}

void LabMonsterLookAt::Tick() {
  const float dt = engine::Time::deltaTime();
  // The delays run down before any return, so they keep counting while a tube has the monster's
  // attention.
  _delay = std::max(0.0f, _delay - dt);
  _itemAddedDelay = std::max(0.0f, _itemAddedDelay - dt);
  _beforeItemAddedToMixDelay = std::max(0.0f, _beforeItemAddedToMixDelay - dt);
  Laboratory* lab = Laboratory::Current();
  if (lab == nullptr) return;
  if (LookAtTubes(*lab)) return;
  Flask* flask = lab->mainFlask.Get();
  if (_emptiedMix && _delay <= 0.0f) {
    if (flask != nullptr) LookAtTransform(flask->transform(), FLASK_OFFSET, mixDeleteLookAtGlassTime, false);
    // Cleared even without a flask, otherwise this branch would end every following tick.
    _emptiedMix = false;
    return;
  }
  if (_itemAdded && _beforeItemAddedToMixDelay <= 0.0f) {
    _itemAdded = false;
    // The hold starts again here: with the default times, an ingredient at 0 seconds is looked at
    // from about 0.5 and blocks the drags below until about 5.5.
    _itemAddedDelay = itemAddedToMixLookTime;
    if (flask != nullptr) LookAtTransform(flask->transform(), FLASK_OFFSET, itemAddedToMixLookTime, false);
    return;
  }
  // Also covers the short wait before the look, as ItemAdded sets this delay too.
  if (_itemAddedDelay > 0.0f) return;
  if (LookAtDraggedBalloon(*lab)) return;
  const TouchController* drags = lab->touchController.Get();
  if (drags == nullptr || !drags->IsPlayerDraggingObject()) return;
  const ObjectDragger* dragger = drags->GetMostRecentObjectDragger();
  engine::Transform* dragged = dragger != nullptr ? dragger->GetDragableTransform() : nullptr;
  if (dragged != nullptr) LookAtTransform(dragged, 1.0f, true);
}

// Returns true when a tube claimed the look, which ends the tick. A balloon being filled goes
// before the suction tube.
bool LabMonsterLookAt::LookAtTubes(Laboratory& lab) {
  const LiquidTubeConnector* tube = lab.liquidTube.Get();
  LiquidBalloon* filled = tube != nullptr && tube->HasMixed() ? tube->GetCurrentContrainerToFill() : nullptr;
  if (filled != nullptr) {
    LookAtTransform(filled->transform(), 2.0f, false);
    _itemAdded = false;
    return true;
  }
  SuctionTube* suction = lab.suctionTube.Get();
  engine::Transform* mouth = suction != nullptr && suction->IsSucking() ? suction->suctionPivot.Get() : nullptr;
  if (mouth == nullptr) return false;
  LookAtTransform(mouth, SUCTIONTUBE_OFFSET, 1.0f, false);
  _emptiedMix = true;
  // Set anew on each tick of suction, so the flask look comes that long after the suction stops,
  // not after it began.
  _delay = mixDeleteLookUpTime;
  _itemAdded = false;
  return true;
}

// A little short of the balloon, on the monster's side, so the eyes do not cross.
bool LabMonsterLookAt::LookAtDraggedBalloon(Laboratory& lab) {
  const TouchControllerShootableLiquid* balloons = lab.touchControllerBalloons.Get();
  const Monster* owner = monster.Get();
  if (balloons == nullptr || owner == nullptr || !balloons->PlayerIsDraggingBalloon()) return false;
  const engine::Transform* own = owner->transform();
  const engine::Vector3 balloon = balloons->GetMostRecentDraggedBalloonPosition();
  const float distance = (balloon - own->position()).Magnitude();
  // At a distance of 4 the point lies 2 units back from the balloon, against the monster's forward
  // direction.
  LookAtPosition(balloon - own->forward() * (distance * BALOON_OFFSET_PART), 0.1f, false);
  return true;
}

}  // namespace zanthe
