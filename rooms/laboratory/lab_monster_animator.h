/*
 * Other laboratory code reaches the monster's animation through this component: it pushes numbers
 * and requests in, and asks back whether a reaction is running. Tables and transforms arrive
 * through Visit, Setup finds the animator, and Tick then keeps the private flags and timers
 * current. The query methods return what the last Tick worked out, not a fresh reading of the
 * animator.
 */
#pragma once
// Drives the laboratory monster's animator: the hit and reaction a shot potion chooses, the
// mood layers, table reactions, pokes, waves and idle breakers, and the parameters the
// controller reads every frame.
#include <cstdint>
#include <vector>

#include "core/save/lab_mix_result.h"
#include "effects/monster.h"
#include "engine/animation/animator.h"
#include "engine/base/text.h"
#include "engine/object/transform.h"

namespace engine {
class SeededRandom;
}

namespace zanthe {

class LabMonster;

class LabMonsterAnimator : public MonsterSubComponent<LabMonster> {
 public:
  // The values are animator layer indices, so reordering them would raise the wrong layer. None
  // and Normal are the same value.
  enum class State : std::int32_t { Normal = 0, None = 0, Happy = 1, Angry = 2 };
  enum class TableReaction : std::int32_t { None = -1, Surprised = 0, Happy = 1 };

  // Ties a kind to the animator number that plays it. The value may be a range, so one entry can
  // stand for several animations.
  template <class T>
  struct LabMonsterAnimationInfo {
    T reactionType{};
    MutableValue value;
    template <class V>
    void Visit(V& v) {
      v("reactionType", reactionType);
      v("value", value);
    }
  };
  using AnimationHitInfo = LabMonsterAnimationInfo<LabMixAnimationModification::LabMonsterAnimationHitEnum>;
  using AnimationReactionInfo = LabMonsterAnimationInfo<LabMixAnimationModification::LabMonsterAnimationReactionEnum>;
  using TableAnimationReactionInfo = LabMonsterAnimationInfo<TableReaction>;

  // Shows or hides the target according to the local z of the reference, checked in LateTick.
  struct TransformDisabler {
    engine::Handle<engine::Transform> referenceTransform;
    engine::Handle<engine::Transform> targetTransform;
    float disableZ = 0.0f;
    // The last state applied, left out of Visit because it is runtime data. It starts true, so a
    // target should start active for the first comparison to hold.
    bool isEnabled = true;
    template <class V>
    void Visit(V& v) {
      v("referenceTransform", referenceTransform);
      v("targetTransform", targetTransform);
      v("disableZ", disableZ);
    }
  };

  // Its height decides the in-air parameter: above 1.5 the monster counts as airborne.
  engine::Handle<engine::Transform> rootTransform;
  // In these tables order matters, since a lookup by kind takes the first match.
  std::vector<AnimationHitInfo> hitAnimations;
  std::vector<AnimationReactionInfo> reactionAnimations;
  std::vector<TableAnimationReactionInfo> tableReactionAnimations;
  std::vector<TransformDisabler> transformDisablers;

  template <class V>
  void Visit(V& v) {
    v("rootTransform", rootTransform);
    v("hitAnimations", hitAnimations);
    v("reactionAnimations", reactionAnimations);
    v("tableReactionAnimations", tableReactionAnimations);
    v("transformDisablers", transformDisablers);
  }

  void Setup() override;
  void Tick() override;
  void LateTick() override;

  // A null generator is allowed; a random entry is then picked with the engine's global random
  // source.
  void SetAnimationModification(const LabMixAnimationModification& animationModification, engine::SeededRandom* rand);
  void SetHitAnimationVariable(int value);
  void SetReactionAnimationVariable(int value);
  void SetTableReactionAnimation(int value);
  void SetGrabbedBalloons(int count);
  void SetBalloonsInRailCount(int count);
  void DoTableReaction(float chanceOfTriggering);
  State ReactionTypeToReactionState(LabMixAnimationModification::LabMonsterAnimationReactionEnum reactionType) const;
  // Also true during the throwing states, which are tracked by a flag of their own. Use
  // IsDoingTransformationProcess to rule those out as well.
  bool IsIdling() const { return !_isDoingReaction; }
  bool IsDoingTransformationProcess() const { return _isDoingReaction || _isReactingToBallon; }
  void Wave();

  engine::Animator* animator() const { return _animator.Get(); }
  State currentState() const { return _currentState; }
  bool hitIsPending() const { return _ballHitIsPending; }

 private:
  // Defined in the source file, which keeps the parameter names out of this header.
  struct Hashes;
  static const Hashes& H();

  void UpdatePokes(bool atTable);
  void UpdateReactionTest(engine::Animator& a);
  void UpdateIdleBreakers(engine::Animator& a, float dt);
  void SetMood(State mood);
  // The value of the first entry of that kind, else of an entry drawn from the generator.
  template <class Info, class Kind>
  static int ChooseNumber(const std::vector<Info>& table, Kind kind, engine::SeededRandom* rand);

  // Empty until Setup has run, and still empty if no animator was found.
  engine::Handle<engine::Animator> _animator;
  State _currentState = State::Normal;
  bool _isDoingReaction = false;
  bool _isReactingToBallon = false;
  bool _ballHitIsPending = false;
  // Seconds left before the parked hit fires; meaningful only while _ballHitIsPending is set.
  float _ballPendingTimer = 0.0f;
  // Starting above the threshold of 3 makes an idle state that is current on the first tick fire
  // at once. A tick in another state resets it to zero. The balloon pair below works alike.
  float _doingStandingIdleTime = 5.0f;
  float _standingIdleBreakerTimer = 3.0f;
  float _doingStandingIdleWithBalloonTime = 5.0f;
  float _standingIdleWithBalloonBreakerTimer = 3.0f;
  std::int32_t _pokeCount = 0;
  // Compared for inequality with the toucher's time, so a changed value is what marks a new poke.
  float _lastPokeTime = 0.0f;
  // Switches between 0 and 1 and decides which poke variant a run begins with.
  std::int32_t _pokeOffset = 0;
};

ENGINE_ENUM_NAMES(LabMonsterAnimator::TableReaction, {LabMonsterAnimator::TableReaction::None, "None"},
                  {LabMonsterAnimator::TableReaction::Surprised, "Surprised"},
                  {LabMonsterAnimator::TableReaction::Happy, "Happy"})

}  // namespace zanthe
