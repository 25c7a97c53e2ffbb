/*
 * Drives the two travellers through their scene actions. The manager fans each call out to both
 * monsters; a monster hands work to its head, eyes, patterns and animator parts, and the animator
 * part turns requests into triggers and parameters. State tags read back in Tick decide what is
 * accepted next, so pokes and orbits are dropped at the wrong moment. A meal starts with
 * StartEating, which needs the plate found in LateSetup, and has ended only when the eating flag
 * and the "Eating" tag are both gone.
 */
#include "rooms/topfloor/topfloor_monster.h"

#include <cmath>

#include "core/game/game.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/math/random.h"
#include "engine/object/game_object.h"
#include "rooms/topfloor/topfloor_magic_object.h"
#include "rooms/topfloor/topfloor_rooms.h"

namespace zanthe {

void TopFloorMonsterAnimator::Setup() {
  MonsterSubComponent::Setup();
  // The random part gives the travellers different waits: a random value of 0.5 makes 40 + 20 = 60
  // seconds.
  _idleBreakerTime = IDLE_BREAKER_WAIT_TIME + IDLE_BREAKER_WAIT_TIME * engine::Random::value();
}

void TopFloorMonsterAnimator::Fire(const char* trigger) {
  engine::Animator* a = animator.Get();
  if (a == nullptr) return;
  a->ResetTrigger(trigger);
  a->SetTrigger(trigger);
}

void TopFloorMonsterAnimator::ReadState() {
  engine::Animator* a = animator.Get();
  const engine::AnimatorStateInfo info = a != nullptr ? a->GetCurrentAnimatorStateInfo(0) : engine::AnimatorStateInfo{};
  // The flag covers the frames before the animator reaches its eating state. The tag covers the
  // frames after StopEating, until that state has been left.
  _isEatingNow = _isEating || info.IsTag("Eating");
  _isIdlingHigh = info.IsTag("IdlingHigh");
  _isIdlingLow = info.IsTag("IdlingLow");
  _isPoking = info.IsTag("Poking");
}

void TopFloorMonsterAnimator::Tick() {
  ReadState();
  // Outside the idle states the countdown is paused, not restarted, so a poke does not earn the
  // traveller a full new wait.
  if (!isIdling()) return;
  _idleBreakerTime -= engine::Time::deltaTime();
  if (_idleBreakerTime < 0.0f) {
    IdleBreaker();
    _idleBreakerTime = IDLE_BREAKER_WAIT_TIME + IDLE_BREAKER_WAIT_TIME * engine::Random::value();
  }
}

void TopFloorMonsterAnimator::StartEating(TopFloorMonsterEatingOption option) {
  _isEating = true;
  // Set here as well as in ReadState, so a caller asking in the same frame already sees the meal
  // as running.
  _isEatingNow = true;
  // The option goes in before the trigger, so the transition finds it already in place.
  if (engine::Animator* a = animator.Get()) a->SetInteger("EatOption", option == TopFloorMonsterEatingOption::SendOutHat ? 1 : 0);
  Fire("StartEating");
}

void TopFloorMonsterAnimator::StopEating() {
  Fire("StopEating");
  // Leaves _isEatingNow alone; the next ReadState decides from the tag whether the eating
  // animation is really over.
  _isEating = false;
}

void TopFloorMonsterAnimator::ReactionPoke() {
  // Eating wins even while the animator still reports an idle tag. A poke during a poke is
  // accepted, so repeated tapping restarts the reaction request.
  if (isEating() || !(isIdling() || isPoking())) return;
  Fire("ReactionPoke");
}

void TopFloorMonsterAnimator::ReactionPattern(TopFloorMonsterPatternReactionOption option) {
  if (engine::Animator* a = animator.Get()) a->SetInteger("ReactionPatternOption", static_cast<int>(option));
  Fire("ReactionPattern");
}

void TopFloorMonsterAnimator::ReactionOrbit(bool reverseDirection) {
  // The orbit reaction starts from the high idle only; in the low idle or any other state the call
  // is dropped.
  if (!isIdlingHigh()) return;
  if (engine::Animator* a = animator.Get()) a->SetBool("ReactionOrbitReverseDirection", reverseDirection);
  Fire("ReactionOrbit");
}

void TopFloorMonsterAnimator::SetIdleLow(bool idleLow) {
  if (engine::Animator* a = animator.Get()) a->SetBool("IdleLow", idleLow);
}

void TopFloorMonsterAnimator::IdleBreaker() {
  if (!isIdling()) return;
  if (engine::Animator* a = animator.Get()) a->SetInteger("IdleBreakerOption", engine::Random::Range(0, NUMB_IDLE_BREAK));
  Fire("IdleBreaker");
}

// Drops triggers that are still pending, so none of them fires later, and puts back the options
// listed here. IdleLow and the eating flag keep their values.
void TopFloorMonsterAnimator::Reset() {
  engine::Animator* a = animator.Get();
  if (a == nullptr) return;
  for (const char* t : {"StartEating", "StopEating", "IdleBreaker", "ReactionPoke", "ReactionObject", "ReactionPattern",
                        "ReactionOrbit", "OpeningSequence"}) {
    a->ResetTrigger(t);
  }
  a->SetInteger("EatOption", 0);
  a->SetInteger("IdleBreakerOption", 0);
  a->SetBool("ReactionOrbitReverseDirection", false);
}

// Registers the parts by address; they are members and live as long as the monster. The eyes part
// adds its single eyes in its own Init.
void TopFloorMonster::Init() {
  AddSubComponent(&head);
  AddSubComponent(&eyes);
  AddSubComponent(&monsterRenderer);
  AddSubComponent(&monsterAnimator);
  AddSubComponent(&monsterPatterns);
}

// Walks from the game to the room, its selector and the selected object. A missing link anywhere
// means no pattern is shown, not an error.
void TopFloorMonster::ShowPattern() {
  Game* game = Game::Instance();
  const TopFloor* room = game != nullptr ? game->topFloor() : nullptr;
  const auto* selector = room != nullptr ? dynamic_cast<const ITopFloorSelectorQuery*>(room->magicObjectSelector.Get()) : nullptr;
  const TopFloorMagicObject* selected = selector != nullptr ? selector->GetSelectedObject() : nullptr;
  if (selected != nullptr) monsterPatterns.ShowPattern(selected->magicObjectType, true);
}

engine::Transform* TopFloorMonster::SelectorGraphicsPivot() const {
  Game* game = Game::Instance();
  const TopFloor* room = game != nullptr ? game->topFloor() : nullptr;
  const auto* selector = room != nullptr ? dynamic_cast<const ITopFloorSelectorQuery*>(room->magicObjectSelector.Get()) : nullptr;
  return selector != nullptr ? selector->GetGraphicsPivot() : nullptr;
}

void TopFloorMonster::Setup() {
  monsterCollider = gameObject()->GetComponent<engine::Collider>();
  // Joined here and left in Unsetup, so the bound `this` is not called after the monster is taken
  // down.
  touchRegistration_.Join(engine::Bind<&TopFloorMonster::OnTouch>(this), STTouchPriority::TOP_FLOOR_MONSTER);
}

// The plate manager lists its plates as it sets up, which may come after this traveller.
void TopFloorMonster::LateSetup() {
  if (TopFloorPlateManager* plates = RoomPlateManager()) _plate = plates->GetPlate(plateTarget);
}

void TopFloorMonster::Unsetup() { touchRegistration_.Leave(); }

// Starts a meal from whatever lies on the plate. An empty plate or missing plate gives null food,
// and the animation still plays.
void TopFloorMonster::StartEating(TopFloorMonsterEatingOption option) {
  const TopFloorPlate* plate = _plate.Get();
  const ITopFloorPlateObject* item = plate != nullptr ? plate->GetPlateObject() : nullptr;
  engine::Transform* food = item != nullptr ? item->GetAnimatedTransform() : nullptr;
  // Puts the food target on the food before the animation starts; during an eyes meal the eyes
  // part moves it on from there.
  if (food != nullptr && foodTargetAnimatedTransform.Get() != nullptr) foodTargetAnimatedTransform->SetPosition(food->position());
  monsterAnimator.StartEating(option);
  if (option == TopFloorMonsterEatingOption::SendOutEyes) {
    // Only hands over the transforms. The eyes leave their sockets later, when the eating
    // animation's event calls PopEyesOut.
    eyes.StartEating(food, item != nullptr ? item->GetEyesPivotTransform() : nullptr);
    _eyesOut = true;
  }
  // With null food the head keeps looking at its last point.
  head.SetTargetToLookAt(food);
  engine::Debug::Log("topfloor: " + gameObject()->name() + " starts eating");
}

void TopFloorMonster::StopEating() {
  head.LookAtRest();
  // Eyes that went out stop the eating themselves once they are back in their sockets.
  if (_eyesOut) {
    eyes.StopEating();
  } else {
    monsterAnimator.StopEating();
  }
  engine::Debug::Log("topfloor: " + gameObject()->name() + " stops eating");
}

void TopFloorMonster::OnOrbitStart(float orbitDirection) {
  // From 3, the first two starts return at 2 and 1, and the third reaches 0 and goes on.
  if (--_orbitCounter > 0) return;
  const float now = engine::Time::time();
  // When the last reaction is too recent the counter stays at or below zero, so each later start
  // tries again until more than 20 seconds have passed.
  if (now - _orbitTimeStamp <= ORBIT_LOOK_MIN_TIME) return;
  // Rounding absorbs small float errors: 0.98 counts as 1 and plays forward, while -1 plays
  // reversed.
  monsterAnimator.ReactionOrbit(std::lround(orbitDirection) != 1);
  _orbitCounter = engine::Random::Range(3, 7);
  _orbitTimeStamp = now;
}

void TopFloorMonster::OnTouch(SimplyTouch::TouchList& touches) {
  const engine::Collider* collider = monsterCollider.Get();
  if (collider == nullptr || !collider->isActiveAndEnabled()) return;
  for (STTouch* t : touches) {
    if (t->State != STTouchState::Press || !t->Tapped() || t->Used) continue;
    engine::RaycastHit hit;
    // The ray is tested against this traveller's own collider, so other objects in front do not
    // block the poke.
    if (collider->Raycast(t->ToRay(), hit, 100.0f)) monsterAnimator.ReactionPoke();
  }
}

void TopFloorMonsterManager::OpeningSequence() {
  ForEach([](TopFloorMonster& m) { m.monsterAnimator.OpeningSequence(); });
}
void TopFloorMonsterManager::SetIdleLow(bool idleLow) {
  ForEach([idleLow](TopFloorMonster& m) { m.monsterAnimator.SetIdleLow(idleLow); });
}
void TopFloorMonsterManager::ReactionObject() {
  ForEach([](TopFloorMonster& m) { m.monsterAnimator.ReactionObject(); });
}
void TopFloorMonsterManager::ReactionOrbit(bool reverseDirection) {
  ForEach([reverseDirection](TopFloorMonster& m) { m.monsterAnimator.ReactionOrbit(reverseDirection); });
}
// Both travellers get the same option, but each one eats from its own plate.
void TopFloorMonsterManager::StartEating(TopFloorMonsterEatingOption option) {
  ForEach([option](TopFloorMonster& m) { m.StartEating(option); });
}
void TopFloorMonsterManager::StopEating() {
  ForEach([](TopFloorMonster& m) { m.StopEating(); });
}
// Resets the animator parts only; head, eyes and patterns are left as they are.
void TopFloorMonsterManager::Reset() {
  ForEach([](TopFloorMonster& m) { m.monsterAnimator.Reset(); });
}
void TopFloorMonsterManager::ShowPattern() {
  ForEach([](TopFloorMonster& m) { m.ShowPattern(); });
}
// True only when both travellers are done; an empty handle counts as done.
bool TopFloorMonsterManager::HasFullyStoppedShowingPattern() const {
  bool stopped = true;
  ForEach([&stopped](TopFloorMonster& m) { stopped = stopped && m.HasFullyStoppedAnimatingPatterns(); });
  return stopped;
}
// Stays false for a while after StopEating, because eyes must first fly home and the animator must
// leave its eating state.
bool TopFloorMonsterManager::HasFullyStoppedEating() const {
  bool stopped = true;
  ForEach([&stopped](TopFloorMonster& m) { stopped = stopped && m.HasFullyStoppedEating(); });
  return stopped;
}
void TopFloorMonsterManager::SetTargetToLookAt(engine::Transform* target) {
  ForEach([target](TopFloorMonster& m) { m.head.SetTargetToLookAt(target); });
}

}  // namespace zanthe
