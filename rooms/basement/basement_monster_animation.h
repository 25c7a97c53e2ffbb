/*
 * Declares the clip player that BasementMonster drives and whose quiet moments depend on the
 * interaction's touches. Clips and ranges come in through Visit; Setup turns the ranges into the
 * first due times, Tick sets the loop's speed, and LateTick advances the timers. Setup has to run
 * first, as it finds the player and chooses the first loop.
 */
#pragma once
// The singing head's clips: the idle loop while it sleeps, the wake-up, a bounce loop that
// follows the song, pokes, blinks and the occasional bounce breaker when it is left alone.
// A reaction breaker (the wake-up) holds every other request until it is over.
#include <string>

#include "engine/animation/animation.h"
#include "engine/animation/animation_clip.h"
#include "engine/math/vector2.h"
#include "framework/behaviour/master_behaviour.h"
#include "rooms/basement/basement_head_link.h"
#include "rooms/basement/instrument_track_object.h"

namespace zanthe {

class BasementMonsterInteraction;
class BasementMonsterStartTeeth;

class BasementMonsterAnimation : public MasterBehaviour {
  ENGINE_OBJECT(BasementMonsterAnimation, MasterBehaviour)

 public:
  // Seconds without playing or a teeth reaction before blinks and breakers may return.
  static constexpr float kActivityHold = 3.0f;

  engine::Handle<engine::Animation> monsterAnimator;  // the head's own when unset
  engine::Handle<BasementMonsterStartTeeth> startTeeth;
  engine::Handle<BasementMonsterInteraction> monsterInteraction;
  engine::Handle<engine::AnimationClip> idleStart, bounceSmall, bounceMedium, bounceLarge;
  engine::Handle<engine::AnimationClip> wakeupReaction, pokeGeneralReaction, brainSpinReaction;
  engine::Handle<engine::AnimationClip> bounceSmallBreaker, bounceMediumBreaker, bounceLargeBreaker;
  engine::Handle<engine::AnimationClip> eyeBlink, eyeBlinkSpecial;
  // Shortest and longest pause in seconds, as x and y, drawn anew after each breaker.
  engine::Vector2 nextBounceBreakerTime{15.0f, 30.0f};
  engine::Vector2 nextEyeBlinkTime{5.0f, 10.0f};
  // Counted in blinks and rounded to a whole number: how far ahead the next special blink lies.
  engine::Vector2 nextSpecialEyeBlinkCount{4.0f, 10.0f};
  // Its masterPitch becomes the speed of the loop; when unset, the speed is left alone.
  engine::Handle<InstrumentTrackObject> audioPitchObject;

  template <class V>
  void Visit(V& v) {
    v("monsterAnimator", monsterAnimator);
    v("startTeeth", startTeeth);
    v("monsterInteraction", monsterInteraction);
    v("idleStart", idleStart);
    v("bounceSmall", bounceSmall);
    v("bounceMedium", bounceMedium);
    v("bounceLarge", bounceLarge);
    v("wakeupReaction", wakeupReaction);
    v("pokeGeneralReaction", pokeGeneralReaction);
    v("brainSpinReaction", brainSpinReaction);
    v("bounceSmallBreaker", bounceSmallBreaker);
    v("bounceMediumBreaker", bounceMediumBreaker);
    v("bounceLargeBreaker", bounceLargeBreaker);
    v("eyeBlink", eyeBlink);
    v("eyeBlinkSpecial", eyeBlinkSpecial);
    v("nextBounceBreakerTime", nextBounceBreakerTime);
    v("nextEyeBlinkTime", nextEyeBlinkTime);
    v("nextSpecialEyeBlinkCount", nextSpecialEyeBlinkCount);
    v("audioPitchObject", audioPitchObject);
  }

  void Setup() override;
  void Tick() override;
  void LateTick() override;

  void SetBaseAnimationState(BaseAnimationState state);
  void PlayAnimation(engine::AnimationClip* clip, bool isReactionBreaker);
  void Poke();
  void SpinBrainReaction(BaseAnimationState state);
  void PlayTeethReaction();
  void Blink();
  void BounceBreaker();
  bool IsPlayingIntroAnimation() const { return _isPlayingIntroAnimation; }
  bool IsPlayingReactionBreaker() const { return _isPlayingReactionBreaker; }
  bool IsPlayingTeethReaction() const { return _playTeethReactionTime > 0.0f; }
  BaseAnimationState GetBaseAnimationState() const { return _baseAnimationState; }
  const engine::AnimationClip* CurrentBounceBreaker() const { return _currentBounceBreaker.Get(); }
  int EyeBlinks() const { return _eyeBlinks; }

 private:
  engine::AnimationClip* LoopFor(BaseAnimationState state) const;
  void QueueLoop();
  void StartReactionBreaker(const engine::AnimationClip* clip);
  void UpdateHolds(float dt);
  void UpdateBlinksAndBreakers(float now);
  bool InstrumentActivity() const;

  BaseAnimationState _baseAnimationState = BaseAnimationState::IdleStart;
  // The clip QueueLoop returns to, kept in step with _baseAnimationState.
  engine::Handle<engine::AnimationClip> _currentLoopingClip;
  // Falls with the first small bounce and is not raised again, so the wake-up plays once.
  bool _isIntroIdling = true;
  bool _isPlayingIntroAnimation = false;
  // Makes PlayAnimation refuse new clips; Poke and SpinBrainReaction start theirs regardless.
  bool _isPlayingReactionBreaker = false;
  float _reactionBreakerTime = 0.0f;
  float _nextEyeBlink = 0.0f;
  int _eyeBlinks = 0;
  // Compared with _eyeBlinks for equality, so it is moved on each time it is reached.
  int _nextSpecialEyeBlink = 0;
  float _eyeBlinkSpecialEndTime = -1.0f;
  // Seconds left, unlike _nextEyeBlink, which is a point in time: a blink needs this at 0 and the
  // other passed.
  float _canBlinkTimer = 0.0f;
  engine::Handle<engine::AnimationClip> _currentBounceBreaker;
  float _nextBounceBreaker = 0.0f;
  float _canBounceBreakTimer = 0.0f;
  // Negative while no breaker plays, which leaves 0 and above for real end times.
  float _bounceBreakerEndTime = -1.0f;
  float _playTeethReactionTime = 0.0f;
};

}  // namespace zanthe
