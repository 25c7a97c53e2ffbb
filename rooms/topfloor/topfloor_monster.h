/*
 * Declares the travellers' control chain: a manager broadcasts to two monsters, and each monster
 * owns its parts by value and coordinates them. The animator part is the shared source of truth,
 * since the head and the eating queries go by the state it caches in Tick. Setup hooks up touch,
 * LateSetup finds the plate, and only then can a meal find its food.
 */
#pragma once
// The two travellers at the table: cloaked monsters that react to pokes, puzzle progress and
// passing suns and moons, fidget when bored, and eat from their plates at the end of a puzzle.
#include <cstdint>

#include "effects/monster.h"
#include "engine/animation/animator.h"
#include "engine/physics3d/collider.h"
#include "kits/touch/simply_touch.h"
#include "kits/touch/touch_registration.h"
#include "rooms/topfloor/topfloor_interfaces.h"
#include "rooms/topfloor/topfloor_monster_animator_types.h"
#include "rooms/topfloor/topfloor_monster_eyes.h"
#include "rooms/topfloor/topfloor_monster_patterns.h"
#include "rooms/topfloor/topfloor_monster_head.h"
#include "rooms/topfloor/topfloor_monster_renderer.h"
#include "rooms/topfloor/topfloor_plate.h"

namespace zanthe {


// Declared early because the animator part names the monster as a template argument before the
// class is defined.
class TopFloorMonster;

// Wraps the animator for one traveller. The is... queries answer from the last ReadState, so a new
// trigger shows up in them only after a later Tick; StartEating is the exception and marks eating
// at once.
class TopFloorMonsterAnimator : public MonsterSubComponent<TopFloorMonster> {
 public:
  static constexpr int NUMB_IDLE_BREAK = 1;
  // Seconds of idling before a fidget, as the shortest wait; a random share of the same length is
  // added on top.
  static constexpr float IDLE_BREAKER_WAIT_TIME = 40.0f;

  engine::Handle<engine::Animator> animator;
  template <class V>
  void Visit(V& v) {
    v("animator", animator);
  }

  void Setup() override;
  void Tick() override;

  void StartEating(TopFloorMonsterEatingOption option);
  void StopEating();
  void ReactionPoke();
  void ReactionObject() { Fire("ReactionObject"); }
  void ReactionPattern(TopFloorMonsterPatternReactionOption option);
  void ReactionOrbit(bool reverseDirection);
  void OpeningSequence() { Fire("OpeningSequence"); }
  void SetIdleLow(bool idleLow);
  void IdleBreaker();
  void Reset();

  bool isEating() const { return _isEatingNow; }
  bool isIdlingHigh() const { return _isIdlingHigh; }
  bool isIdlingLow() const { return _isIdlingLow; }
  bool isPoking() const { return _isPoking; }
  // Gates the fidget timer, pokes and the head's procedural look.
  bool isIdling() const { return _isIdlingHigh || _isIdlingLow; }

 private:
  // Every trigger is reset before it is set, so a pending one fires once.
  void Fire(const char* trigger);
  void ReadState();

  float _idleBreakerTime = IDLE_BREAKER_WAIT_TIME;
  // The requested state: true from StartEating to StopEating, whatever the animator is playing.
  bool _isEating = false;
  // Snapshot of the animator's tags, rewritten by each ReadState; _isEatingNow also includes the
  // request above.
  bool _isEatingNow = false, _isIdlingHigh = false, _isIdlingLow = false, _isPoking = false;
};

class TopFloorMonster : public Monster {
  ENGINE_OBJECT(TopFloorMonster, Monster)

 public:
  // Seconds that must have passed since the last orbit reaction; exactly 20 is still too soon.
  static constexpr float ORBIT_LOOK_MIN_TIME = 20.0f;

  std::int32_t direction = 1;
  // Read once in LateSetup to find the plate; a later change does not move the traveller to
  // another plate.
  TopFloorPlateTarget plateTarget = TopFloorPlateTarget::None;
  // Placed on the food by StartEating, then moved at the end of each frame while the eyes are out
  // or returning.
  engine::Handle<engine::Transform> foodTargetAnimatedTransform;
  // Init passes the addresses of these parts on, so they must stay where they are for the
  // monster's lifetime.
  TopFloorMonsterHead head;
  TopFloorMonsterEyes eyes;
  TopFloorMonsterRenderer monsterRenderer;
  TopFloorMonsterAnimator monsterAnimator;
  TopFloorMonsterPatterns monsterPatterns;

  template <class V>
  void Visit(V& v) {
    v("direction", direction);
    v("plateTarget", plateTarget);
    v("foodTargetAnimatedTransform", foodTargetAnimatedTransform);
    v("head", head);
    v("eyes", eyes);
    v("monsterRenderer", monsterRenderer);
    v("monsterAnimator", monsterAnimator);
    v("monsterPatterns", monsterPatterns);
  }

  void Init() override;
  void Setup() override;
  void LateSetup() override;
  void Unsetup() override;

  void StartEating(TopFloorMonsterEatingOption option);
  void StopEating();
  // Follows the animator part's cached state, so it turns true on a Tick after the eating
  // animation is left, not when StopEating is called.
  bool HasFullyStoppedEating() const { return !monsterAnimator.isEating(); }
  // The selected puzzle's pattern, shown with its animation.
  void ShowPattern();
  bool HasFullyStoppedAnimatingPatterns() const { return !monsterPatterns.IsAnimating(); }
  // A sun or moon starts orbiting this traveller; `orbitDirection` is the orbit's turning sense.
  void OnOrbitStart(float orbitDirection);
  void OnOrbitEnd() {}
  void OnTouch(SimplyTouch::TouchList& touches);

  TopFloorPlate* plate() const { return _plate.Get(); }
  // The selector's graphics pivot, where the travellers look between meals; none without a selector.
  engine::Transform* SelectorGraphicsPivot() const;
  int orbitCounter() const { return _orbitCounter; }

 private:
  engine::Handle<TopFloorPlate> _plate;
  engine::Handle<engine::Collider> monsterCollider;
  // Picks who ends the meal in StopEating: the eyes once they are home, or the animator directly.
  bool _eyesOut = false;
  // Orbit starts left before a reaction is due: 3 at first, then a new random number after each
  // reaction.
  int _orbitCounter = 3;
  // Time of the last requested reaction. Starting at 0 also blocks reactions during the first 20
  // seconds of engine time.
  float _orbitTimeStamp = 0.0f;
  TouchRegistration touchRegistration_;
};

// Gives the room one object to command both travellers through; it keeps no state of its own
// beyond the two handles.
class TopFloorMonsterManager : public MasterBehaviour, public ITravellersLook {
  ENGINE_OBJECT(TopFloorMonsterManager, MasterBehaviour)

 public:
  engine::Handle<TopFloorMonster> leftTraveler, rightTraveler;
  template <class V>
  void Visit(V& v) {
    v("leftTraveler", leftTraveler);
    v("rightTraveler", rightTraveler);
  }

  void OpeningSequence();
  void SetIdleLow(bool idleLow);
  void ReactionObject();
  void ReactionOrbit(bool reverseDirection);
  void StartEating(TopFloorMonsterEatingOption option);
  void StopEating();
  void Reset();
  bool HasFullyStoppedEating() const;
  void ShowPattern();
  bool HasFullyStoppedShowingPattern() const;
  void SetTargetToLookAt(engine::Transform* target) override;

 private:
  // Const so that the HasFullyStopped queries can share it, though the callback gets a monster it
  // may change. An empty handle is skipped, so the scene also works with one traveller or none.
  template <class F>
  void ForEach(F f) const {
    // Right first.
    if (TopFloorMonster* m = rightTraveler.Get()) f(*m);
    if (TopFloorMonster* m = leftTraveler.Get()) f(*m);
  }
};

}  // namespace zanthe
