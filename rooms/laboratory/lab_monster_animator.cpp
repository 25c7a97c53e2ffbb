/*
 * Turns potion hits, pokes and passing time into animator parameters, and reads the animator's
 * states back to decide what may play next. A shot enters through SetAnimationModification, which
 * picks numbers from the tables, sets the mood and either fires the hit or parks it for Tick. Tick
 * refreshes the parameters, counts pokes, classifies the current state, runs the idle timers and
 * releases a parked hit, in that order. The classification, _isDoingReaction, is what
 * SetAnimationModification and Wave consult, so between ticks they act on the state as last seen.
 * Setup has to find the animator first.
 */
#include "rooms/laboratory/lab_monster_animator.h"

#include <cmath>

#include "core/camera/camera_controller.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/math/random.h"
#include "engine/math/seeded_random.h"
#include "engine/object/game_object.h"
#include "kits/touch/st_touch.h"
#include "rooms/laboratory/lab_mixing_controller.h"
#include "rooms/laboratory/lab_monster.h"
#include "rooms/laboratory/lab_monster_look_at.h"
#include "rooms/laboratory/lab_monster_mover.h"
#include "rooms/laboratory/laboratory.h"

namespace zanthe {

using HitEnum = LabMixAnimationModification::LabMonsterAnimationHitEnum;
using ReactionEnum = LabMixAnimationModification::LabMonsterAnimationReactionEnum;

// The strings must match the states, tags and parameters of the animator controller letter for
// letter, since only their hashes are compared. Renaming one on either side breaks the link
// without a compile error.
struct LabMonsterAnimator::Hashes {
  static int Of(const char* name) { return engine::Animator::StringToHash(name); }
  // Compared with a state's tag, as poking is, not with its name, so several states can share it.
  int inTable = Of("In Table");
  int standingIdle = Of("Standing Idle");
  int standingIdleWithBalls = Of("Standing Idle With Balls");
  int standingIdleBreaker = Of("Standing Idle Breaker");
  int throwingWaitLoop = Of("Throwing Wait Loop");
  // This is the state's name; throwBalloon below is the trigger. The idle breaker has the same
  // pair, told apart only by the spaces in the text.
  int throwBalloonState = Of("Throw Balloon");
  int throwBalloon = Of("ThrowBalloon");
  int doHitAnimation = Of("DoHitAnimation");
  int grabbedBalloonCount = Of("GrabbedBalloonCount");
  int balloonInRailCount = Of("BalloonInRailCount");
  int reactionAnimation = Of("ReactionAnimation");
  int hitAnimation = Of("HitAnimation");
  int inTableReactionAnimation = Of("InTableReactionAnimation");
  int doTableReaction = Of("DoTableReaction");
  int isCameraInTable = Of("IsCameraInTable");
  int isMonsterInTable = Of("IsMonsterInTable");
  int isInReaction = Of("IsInReaction");
  int isInHitAnimation = Of("IsInHitAnimation");
  int standingIdleBreakerTrigger = Of("StandingIdleBreaker");
  int isTransforming = Of("IsTransforming");
  int isInAir = Of("IsInAir");
  int isLookingAt = Of("IsLookingAt");
  int pendingTransformationsCount = Of("PendingTransformationsCount");
  int isPoking = Of("IsPoking");
  int pokeCount = Of("PokeCount");
  int poke = Of("Poke");
  int poking = Of("Poking");
  int wave = Of("Wave");
};

// The function-local static hashes the names once, on the first call, and later calls share the
// result.
const LabMonsterAnimator::Hashes& LabMonsterAnimator::H() {
  static const Hashes hashes;
  return hashes;
}

namespace {

// Under the default rounding mode halves go to the even neighbour, so 2.5 gives 2 and 3.5 gives 4.
int RoundHalfEven(float value) { return static_cast<int>(std::nearbyint(value)); }

// Tells whether a table value could have produced r. Both ends of a random range count, so a range
// of 3 to 5 covers 3, 4 and 5; other value types cover nothing.
bool Covers(const MutableValue& value, int r) {
  if (value.valueType == MutableValueType::Int) return value.intValue == r;
  if (value.valueType == MutableValueType::RandomBetweenNumbers) {
    return value.randomMinMax.x <= static_cast<float>(r) && value.randomMinMax.y >= static_cast<float>(r);
  }
  return false;
}

// An empty name is taken as no state at all, so its hash is not compared.
bool IsState(const engine::AnimatorStateInfo& info, int hash) { return !info.name.empty() && info.shortNameHash == hash; }

}  // namespace

void LabMonsterAnimator::Setup() {
  // Builds the hash table now instead of during the first frame that needs it.
  H();
  engine::Transform* own = trans.Get();
  _animator = own != nullptr ? own->gameObject()->GetComponentInChildren<engine::Animator>(true) : nullptr;
  if (!_animator) engine::Debug::LogWarning("LabMonsterAnimator: no animator below the monster");
  // An empty table leaves its animator number as it is.
  if (hitAnimations.empty()) engine::Debug::LogWarning("LabMonsterAnimator: no hit animations");
  if (reactionAnimations.empty()) engine::Debug::LogWarning("LabMonsterAnimator: no reaction animations");
  if (tableReactionAnimations.empty()) engine::Debug::LogWarning("LabMonsterAnimator: no table reactions");
}

// The first entry of the wanted kind wins, so later duplicates of a kind are reached only through
// the random fallback. The generator is drawn from for the index only when no entry matches, so
// editing a table can shift the later draws of a seeded sequence.
template <class Info, class Kind>
int LabMonsterAnimator::ChooseNumber(const std::vector<Info>& table, Kind kind, engine::SeededRandom* rand) {
  const Info* chosen = nullptr;
  for (const Info& info : table) {
    if (info.reactionType == kind) {
      chosen = &info;
      break;
    }
  }
  if (chosen == nullptr) {
    if (table.empty()) return 0;
    const double u = rand != nullptr ? rand->NextDouble() : static_cast<double>(engine::Random::value());
    // The minimum guards against a draw of exactly 1: with four entries, 0.6 gives index 2, while
    // 1.0 would give 4 and is held at 3.
    const std::size_t index = std::min(table.size() - 1, static_cast<std::size_t>(u * static_cast<double>(table.size())));
    chosen = &table[index];
  }
  return RoundHalfEven(chosen->value.value(rand, 0.0f));
}

// The hit number is chosen before the reaction number, and both may draw from the same generator,
// so swapping them would change the outcome for a given seed.
void LabMonsterAnimator::SetAnimationModification(const LabMixAnimationModification& modification,
                                                  engine::SeededRandom* rand) {
  engine::Animator* a = _animator.Get();
  if (a == nullptr) return;
  const Hashes& h = H();
  const bool inReaction = a->GetBool(h.isInReaction);
  // Triggers stay set until a transition consumes them, so leftovers from an earlier shot are
  // cleared before new ones are set.
  a->ResetTrigger(h.throwBalloon);
  a->ResetTrigger(h.doHitAnimation);
  a->ResetTrigger(h.standingIdleBreakerTrigger);
  // A reaction in progress keeps its hit number, and no draw is made for it.
  if (!inReaction && !hitAnimations.empty()) {
    a->SetInteger(h.hitAnimation, ChooseNumber(hitAnimations, modification.hitAnimation, rand));
  }
  if (!reactionAnimations.empty()) {
    const int r = ChooseNumber(reactionAnimations, modification.reactionAnimation, rand);
    // The mood follows the number that was picked, not the kind that was asked for, because the
    // fallback may have picked another kind. Where ranges overlap, the first entry covering the
    // number decides.
    for (const AnimationReactionInfo& info : reactionAnimations) {
      if (!Covers(info.value, r)) continue;
      SetMood(ReactionTypeToReactionState(info.reactionType));
      break;
    }
    a->SetInteger(h.reactionAnimation, r);
  }
  // During another reaction the hit waits 0.6 seconds and Tick fires it. A further shot in that
  // time restarts the wait, so one hit is fired for both, with the latest numbers.
  if (_isDoingReaction) {
    _ballPendingTimer = 0.6f;
    _ballHitIsPending = true;
    return;
  }
  if (!inReaction) a->SetTrigger(h.throwBalloon);
  a->SetTrigger(h.doHitAnimation);
  _ballHitIsPending = false;
}

// A State value doubles as a layer index: Happy gives layer 1 full weight and the others zero.
// Normal is 0, which the loop skips, so it silences the mood layers and leaves the base layer
// alone. The mood is stored even when there is no animator.
void LabMonsterAnimator::SetMood(State mood) {
  _currentState = mood;
  engine::Animator* a = _animator.Get();
  if (a == nullptr) return;
  for (int layer = 1; layer < a->layerCount(); ++layer) {
    a->SetLayerWeight(layer, layer == static_cast<int>(mood) ? 1.0f : 0.0f);
  }
}

LabMonsterAnimator::State LabMonsterAnimator::ReactionTypeToReactionState(ReactionEnum reactionType) const {
  if (reactionType == ReactionEnum::Happy) return State::Happy;
  if (reactionType == ReactionEnum::Angry) return State::Angry;
  // Other reaction kinds keep the mood the monster already has.
  return _currentState;
}

void LabMonsterAnimator::SetHitAnimationVariable(int value) {
  if (engine::Animator* a = _animator.Get()) a->SetInteger(H().hitAnimation, value);
}
void LabMonsterAnimator::SetReactionAnimationVariable(int value) {
  if (engine::Animator* a = _animator.Get()) a->SetInteger(H().reactionAnimation, value);
}
void LabMonsterAnimator::SetTableReactionAnimation(int value) {
  if (engine::Animator* a = _animator.Get()) a->SetInteger(H().inTableReactionAnimation, value);
}
void LabMonsterAnimator::SetGrabbedBalloons(int count) {
  if (engine::Animator* a = _animator.Get()) a->SetInteger(H().grabbedBalloonCount, count);
}
void LabMonsterAnimator::SetBalloonsInRailCount(int count) {
  if (engine::Animator* a = _animator.Get()) a->SetInteger(H().balloonInRailCount, count);
}

// The chance is compared with one random draw, so 0.5 lets about half of the calls through. The
// entry is then picked evenly, whatever its reactionType.
void LabMonsterAnimator::DoTableReaction(float chanceOfTriggering) {
  engine::Animator* a = _animator.Get();
  if (a == nullptr || engine::Random::value() > chanceOfTriggering) return;
  // An empty table has nothing to play.
  if (tableReactionAnimations.empty()) return;
  const int index = engine::Random::Range(0, static_cast<int>(tableReactionAnimations.size()));
  const float value = tableReactionAnimations[static_cast<std::size_t>(index)].value.value(nullptr, 0.0f);
  // The cast drops the fraction, so 1.9 gives 1, unlike the rounding in ChooseNumber.
  a->SetInteger(H().inTableReactionAnimation, static_cast<int>(value));
  a->SetTrigger(H().doTableReaction);
}

void LabMonsterAnimator::Wave() {
  if (_isDoingReaction) return;
  if (engine::Animator* a = _animator.Get()) a->SetTrigger(H().wave);
}

void LabMonsterAnimator::Tick() {
  engine::Animator* a = _animator.Get();
  LabMonster* owner = monster.Get();
  // UpdatePokes uses both pointers without checking them again and relies on this return.
  if (a == nullptr || owner == nullptr) return;
  const Hashes& h = H();
  const float dt = engine::Time::deltaTime();
  Laboratory* lab = Laboratory::Current();
  const engine::Transform* root = rootTransform.Get();
  a->SetBool(h.isInAir, root != nullptr && root->position().y > 1.5f);
  const CameraController* cameras = lab != nullptr ? lab->cameraController.Get() : nullptr;
  // A room without a screen camera stays on its first screen, as the mover takes it.
  a->SetBool(h.isCameraInTable,
             cameras == nullptr || (cameras->GetCameraCurrentID() == 0 && cameras->GetCameraTargetID() == 0));
  const bool atTable = owner->monsterMover != nullptr &&
                       owner->monsterMover->IsInLocation(AppearLocations::AppearLocationEnum::Table);
  a->SetBool(h.isMonsterInTable, atTable);
  a->SetBool(h.isLookingAt, owner->monsterLookAt != nullptr && owner->monsterLookAt->IsLookingAt());
  const LabMixingController* mixing = lab != nullptr ? lab->mixingController.Get() : nullptr;
  a->SetInteger(h.pendingTransformationsCount, mixing != nullptr ? mixing->GetPendingTransformations() : 0);
  // Pokes come first, then the state test, then the timers. The parked hit below waits on its
  // timer alone and does not ask whether the reaction has ended.
  UpdatePokes(atTable);
  UpdateReactionTest(*a);
  UpdateIdleBreakers(*a, dt);
  if (_ballHitIsPending) {
    _ballPendingTimer -= dt;
    if (_ballPendingTimer < 0.0f) {
      a->SetTrigger(h.doHitAnimation);
      _ballHitIsPending = false;
    }
  }
}

// Counts touches that follow each other within the tap time. The first touch of a run only arms
// the count; the second and later ones fire the poke trigger.
void LabMonsterAnimator::UpdatePokes(bool atTable) {
  engine::Animator* a = _animator.Get();
  const LabMonster* owner = monster.Get();
  const Hashes& h = H();
  // Without a toucher the time equals the last one seen, so no new poke is detected.
  const float t = owner->monsterToucher != nullptr ? owner->monsterToucher->GetLastTouchTime() : _lastPokeTime;
  const bool live = !atTable && engine::Time::time() - t < STTouch::timeForTap;
  // At the table, or once the tap time has passed, the run ends and a poke trigger not yet
  // consumed is dropped. This precedes the count below, so a touch at the table reaches 1 and no
  // more.
  if (!live) {
    if (_pokeCount >= 1) a->ResetTrigger(h.poke);
    _pokeCount = 0;
  }
  if (t != _lastPokeTime) {
    _lastPokeTime = t;
    ++_pokeCount;
    if (_pokeCount >= 2) {
      a->SetTrigger(h.poke);
    } else {
      // Flipping the offset at the start of each run makes successive runs begin with the other
      // variant.
      _pokeOffset = 1 - _pokeOffset;
      a->ResetTrigger(h.poke);
    }
  }
  a->SetBool(h.isPoking, live);
  // The parameter alternates between 0 and 1: with offset 1, pokes 1, 2 and 3 give 0, 1 and 0;
  // with offset 0 they give 1, 0 and 1. From the 21st poke of a run it stays at 2.
  a->SetInteger(h.pokeCount, _pokeCount > 20 ? 2 : (_pokeCount + _pokeOffset) % 2);
}

// Works by exclusion: whatever is not throwing, idle, in the table or poking counts as a reaction.
// A new calm state in the controller must therefore be listed or tagged here, or it will hold back
// waves and delay hits.
void LabMonsterAnimator::UpdateReactionTest(engine::Animator& a) {
  const Hashes& h = H();
  const engine::AnimatorStateInfo current = a.GetCurrentAnimatorStateInfo(0);
  const engine::AnimatorStateInfo next = a.GetNextAnimatorStateInfo(0);
  // The next state counts too, so a throw is recognised from the start of the transition into it.
  _isReactingToBallon = IsState(current, h.throwingWaitLoop) || IsState(next, h.throwingWaitLoop) ||
                        IsState(current, h.throwBalloonState) || IsState(next, h.throwBalloonState);
  const bool idle = IsState(current, h.standingIdle) || IsState(current, h.standingIdleWithBalls) ||
                    IsState(current, h.standingIdleBreaker);
  const bool calm = !current.name.empty() && (current.tagHash == h.inTable || current.tagHash == h.poking);
  _isDoingReaction = !(_isReactingToBallon || idle || calm);
  a.SetBool(h.isTransforming, _isDoingReaction);
}

// Each timer runs only while its own idle state is current and returns to zero on leaving it. The
// threshold drawn last is kept for the next visit.
void LabMonsterAnimator::UpdateIdleBreakers(engine::Animator& a, float dt) {
  const Hashes& h = H();
  const engine::AnimatorStateInfo current = a.GetCurrentAnimatorStateInfo(0);
  if (IsState(current, h.standingIdleWithBalls)) {
    _doingStandingIdleWithBalloonTime += dt;
    if (_doingStandingIdleWithBalloonTime > _standingIdleWithBalloonBreakerTimer) {
      _doingStandingIdleWithBalloonTime = 0.0f;
      _standingIdleWithBalloonBreakerTimer = engine::Random::Range(3.0f, 5.0f);
      a.SetTrigger(h.standingIdleBreakerTrigger);
    }
  } else {
    _doingStandingIdleWithBalloonTime = 0.0f;
  }
  if (IsState(current, h.standingIdle)) {
    _doingStandingIdleTime += dt;
    if (_doingStandingIdleTime > _standingIdleBreakerTimer) {
      _doingStandingIdleTime = 0.0f;
      _standingIdleBreakerTimer = engine::Random::Range(10.0f, 20.0f);
      // An angry monster skips the wave, but its timer has been restarted all the same.
      if (_currentState != State::Angry) a.SetTrigger(h.wave);
    }
  } else {
    _doingStandingIdleTime = 0.0f;
  }
}

void LabMonsterAnimator::LateTick() {
  for (TransformDisabler& d : transformDisablers) {
    const engine::Transform* reference = d.referenceTransform.Get();
    engine::Transform* target = d.targetTransform.Get();
    if (reference == nullptr || target == nullptr) continue;
    // The target is shown while the reference's local z is at or above the limit: with a limit of
    // 0.2, 0.2 shows it and 0.1 hides it.
    const bool active = reference->localPosition().z >= d.disableZ;
    // SetActive is called only when the answer changes, so a target switched elsewhere is not
    // corrected until the next crossing.
    if (active == d.isEnabled) continue;
    d.isEnabled = active;
    target->gameObject()->SetActive(active);
  }
}

}  // namespace zanthe
