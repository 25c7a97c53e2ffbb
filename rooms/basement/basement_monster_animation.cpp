/*
 * Plays the head's clips on one animation player, with blinks and bounce breakers on layers of
 * their own. A reaction crossfades in and the loop of the current state is queued behind it, so
 * the head falls back to its loop by itself. LateTick runs the clock in a fixed order: reactions
 * count down, activity renews the holds, then blinks and breakers start or end. Due times are
 * points in time, while holds and reactions are seconds left.
 */
#include "rooms/basement/basement_monster_animation.h"

#include <algorithm>
#include <cmath>

#include "engine/base/time.h"
#include "engine/math/random.h"
#include "engine/object/game_object.h"
#include "rooms/basement/basement_monster_interaction.h"
#include "rooms/basement/basement_monster_start_teeth.h"
#include "rooms/basement/basement_rooms.h"
#include "rooms/basement/basement_song_sequencer.h"

namespace zanthe {
namespace {

constexpr float kLoopFade = 0.4f;

const std::string& NameOf(const engine::AnimationClip* clip) {
  static const std::string kNone;
  return clip != nullptr ? clip->name() : kNone;
}

float RandomIn(const engine::Vector2& range) { return engine::Random::Range(range.x, range.y); }
int RoundedRandomIn(const engine::Vector2& range) { return static_cast<int>(std::lround(RandomIn(range))); }

float LengthOf(const engine::AnimationClip* clip) { return clip != nullptr ? clip->length() : 0.0f; }

int CurrentSong() {
  const BasementSongSequencer* sequencer = CurrentSongSequencer();
  // With no sequencer the song counts as 0, which picks the small breaker.
  return sequencer != nullptr ? sequencer->trackSwitcher.currentTrackBundle : 0;
}

}  // namespace

void BasementMonsterAnimation::Setup() {
  if (!monsterAnimator) monsterAnimator = gameObject()->GetComponent<engine::Animation>();
  engine::Animation* player = monsterAnimator.Get();
  if (player == nullptr) return;
  // Blinks over the loop, breakers over both.
  for (const auto* c : {&eyeBlink, &eyeBlinkSpecial}) {
    // On its own layer a blink can start with StopSameLayer and leave the loop running.
    if (engine::AnimationState* s = player->GetState(NameOf(c->Get()))) s->SetLayer(1);
  }
  for (const auto* c : {&bounceSmallBreaker, &bounceMediumBreaker, &bounceLargeBreaker}) {
    if (engine::AnimationState* s = player->GetState(NameOf(c->Get()))) s->SetLayer(2);
  }
  if (idleStart) player->Play(NameOf(idleStart.Get()));
  _currentLoopingClip = idleStart;
  const float now = engine::Time::time();
  _nextEyeBlink = now + RandomIn(nextEyeBlinkTime);
  // A number of blinks, not a time. The count starts at 0, so a draw of 6 makes the seventh blink
  // the special one; a draw of 5 then moves the mark to 11.
  _nextSpecialEyeBlink = RoundedRandomIn(nextSpecialEyeBlinkCount);
  _currentBounceBreaker = bounceSmallBreaker;
  _nextBounceBreaker = now + RandomIn(nextBounceBreakerTime);
}

// The loop follows the song's speed.
void BasementMonsterAnimation::Tick() {
  engine::Animation* player = monsterAnimator.Get();
  const InstrumentTrackObject* pitch = audioPitchObject.Get();
  if (player == nullptr || pitch == nullptr || !_currentLoopingClip) return;
  // Goes through the states by clip instead of asking for one by name, so each state that holds
  // the loop gets the speed. Other clips keep theirs.
  for (engine::AnimationState* s : player->states()) {
    if (s->clip() == _currentLoopingClip.Get()) s->SetSpeed(pitch->masterPitch);
  }
}

engine::AnimationClip* BasementMonsterAnimation::LoopFor(BaseAnimationState state) const {
  switch (state) {
    case BaseAnimationState::IdleBounceSmall: return bounceSmall.Get();
    case BaseAnimationState::IdleBounceMedium: return bounceMedium.Get();
    case BaseAnimationState::IdleBounceLarge: return bounceLarge.Get();
    default: return idleStart.Get();
  }
}

// The first bounce after the intro idle is the wake-up; the loop comes after whatever plays.
void BasementMonsterAnimation::SetBaseAnimationState(BaseAnimationState state) {
  _baseAnimationState = state;
  _currentLoopingClip = LoopFor(state);
  engine::Animation* player = monsterAnimator.Get();
  // The flag makes the wake-up a one-time path: later calls with the small bounce only queue the
  // loop. Medium or large leaves the flag up.
  if (state == BaseAnimationState::IdleBounceSmall && _isIntroIdling) {
    if (player != nullptr && wakeupReaction) player->CrossFade(NameOf(wakeupReaction.Get()), kLoopFade, engine::PlayMode::StopAll);
    StartReactionBreaker(wakeupReaction.Get());
    _isIntroIdling = false;
    _isPlayingIntroAnimation = true;
    // The time drawn in Setup may have passed while the head slept; a new draw keeps a breaker
    // from following right on the wake-up.
    _nextBounceBreaker = engine::Time::time() + RandomIn(nextBounceBreakerTime);
    if (BasementMonsterStartTeeth* teeth = startTeeth.Get()) teeth->WakeUp();
  }
  QueueLoop();
}

void BasementMonsterAnimation::QueueLoop() {
  engine::Animation* player = monsterAnimator.Get();
  if (player == nullptr || !_currentLoopingClip) return;
  // CompleteOthers lets what plays now run out first, so callers start their own clip before they
  // queue the loop.
  player->CrossFadeQueued(NameOf(_currentLoopingClip.Get()), kLoopFade, engine::QueueMode::CompleteOthers,
                          engine::PlayMode::StopSameLayer);
}

void BasementMonsterAnimation::StartReactionBreaker(const engine::AnimationClip* clip) {
  _isPlayingReactionBreaker = true;
  // A missing clip has length 0, so the flag falls at the next LateTick instead of staying up.
  _reactionBreakerTime = LengthOf(clip);
}

void BasementMonsterAnimation::Poke() {
  engine::Animation* player = monsterAnimator.Get();
  if (player == nullptr || !pokeGeneralReaction) return;
  player->CrossFade(NameOf(pokeGeneralReaction.Get()), 0.2f, engine::PlayMode::StopAll);
  QueueLoop();
}

// The reaction has to start before SetBaseAnimationState, whose queued loop waits for it. A
// reaction already running doesn't stop this one; the countdown starts over with the new length.
void BasementMonsterAnimation::SpinBrainReaction(BaseAnimationState state) {
  StartReactionBreaker(brainSpinReaction.Get());
  if (engine::Animation* player = monsterAnimator.Get(); player != nullptr && brainSpinReaction) {
    player->CrossFade(NameOf(brainSpinReaction.Get()), 0.2f, engine::PlayMode::StopAll);
  }
  SetBaseAnimationState(state);
}

// Nothing interrupts a reaction breaker.
void BasementMonsterAnimation::PlayAnimation(engine::AnimationClip* clip, bool isReactionBreaker) {
  // Checked before StartReactionBreaker raises the same flag, or a reaction would refuse itself.
  if (_isPlayingReactionBreaker || clip == nullptr) return;
  if (isReactionBreaker) StartReactionBreaker(clip);
  if (engine::Animation* player = monsterAnimator.Get()) player->CrossFade(NameOf(clip), 0.1f, engine::PlayMode::StopAll);
  QueueLoop();
}

// No clip starts here: the timer only marks the head as reacting, which holds off blinks and
// breakers. A new note replaces the time left with a fresh draw.
void BasementMonsterAnimation::PlayTeethReaction() { _playTeethReactionTime = engine::Random::Range(1.0f, 1.5f); }

void BasementMonsterAnimation::Blink() {
  engine::Animation* player = monsterAnimator.Get();
  const float now = engine::Time::time();
  engine::AnimationClip* played = nullptr;
  if (_eyeBlinks == _nextSpecialEyeBlink) {
    _nextSpecialEyeBlink += RoundedRandomIn(nextSpecialEyeBlinkCount);
    played = eyeBlinkSpecial.Get();
    _eyeBlinkSpecialEndTime = now + LengthOf(played);
  } else {
    played = eyeBlink.Get();
  }
  if (player != nullptr && played != nullptr) player->Play(NameOf(played), engine::PlayMode::StopSameLayer);
  ++_eyeBlinks;
  _nextEyeBlink = now + LengthOf(played) + RandomIn(nextEyeBlinkTime);
}

// The breaker's size follows the song.
void BasementMonsterAnimation::BounceBreaker() {
  engine::Animation* player = monsterAnimator.Get();
  // Stopped before the handle is overwritten, since the song may pick another clip and the old one
  // could then no longer be named.
  if (player != nullptr && _currentBounceBreaker) player->Stop(NameOf(_currentBounceBreaker.Get()));
  const int song = CurrentSong();
  _currentBounceBreaker = song == 0 ? bounceSmallBreaker : song == 1 ? bounceMediumBreaker : bounceLargeBreaker;
  const float now = engine::Time::time();
  const float length = LengthOf(_currentBounceBreaker.Get());
  if (player != nullptr && _currentBounceBreaker) {
    if (engine::AnimationState* s = player->GetState(NameOf(_currentBounceBreaker.Get()))) s->SetTime(0.0f);
    player->Play(NameOf(_currentBounceBreaker.Get()), engine::PlayMode::StopSameLayer);
  }
  _bounceBreakerEndTime = now + length;
  // Counting from the clip's end keeps two breakers apart: at 100 s, a 2 s clip and a draw of 15
  // give an end at 102 and the next start at 117.
  _nextBounceBreaker = now + length + RandomIn(nextBounceBreakerTime);
}

void BasementMonsterAnimation::LateTick() {
  const float dt = engine::Time::deltaTime();
  if (_isPlayingReactionBreaker) {
    _reactionBreakerTime -= dt;
    if (_reactionBreakerTime <= 0.0f) {
      _isPlayingIntroAnimation = false;
      _isPlayingReactionBreaker = false;
    }
  }
  if (_playTeethReactionTime > 0.0f) _playTeethReactionTime = std::max(0.0f, _playTeethReactionTime - dt);
  UpdateHolds(dt);
  UpdateBlinksAndBreakers(engine::Time::time());
}

bool BasementMonsterAnimation::InstrumentActivity() const {
  const BasementMonsterInteraction* interaction = monsterInteraction.Get();
  // With no interaction set, only a teeth reaction can hold blinks and breakers off.
  if (interaction == nullptr) return false;
  return !interaction->instrumentsAreActive || interaction->HasInstrumentTouch() || interaction->HasTeethTouch();
}

// Any playing, a sleeping head or a teeth reaction holds blinks and breakers off for a while.
void BasementMonsterAnimation::UpdateHolds(float dt) {
  if (InstrumentActivity() || IsPlayingTeethReaction()) {
    _canBlinkTimer = kActivityHold;
    _canBounceBreakTimer = kActivityHold;
    // A breaker under way is cut at once, not left to finish; its next due time stays as drawn.
    if (_bounceBreakerEndTime >= 0.0f) {
      if (engine::Animation* player = monsterAnimator.Get(); player != nullptr && _currentBounceBreaker) {
        player->Stop(NameOf(_currentBounceBreaker.Get()));
      }
      _bounceBreakerEndTime = -1.0f;
    }
    // The holds run down only in quiet frames, so kActivityHold counts from the last activity.
    return;
  }
  _canBlinkTimer = std::max(0.0f, _canBlinkTimer - dt);
  _canBounceBreakTimer = std::max(0.0f, _canBounceBreakTimer - dt);
}

void BasementMonsterAnimation::UpdateBlinksAndBreakers(float now) {
  engine::Animation* player = monsterAnimator.Get();
  if (_eyeBlinkSpecialEndTime >= 0.0f && now > _eyeBlinkSpecialEndTime) {
    if (player != nullptr && eyeBlinkSpecial) player->Stop(NameOf(eyeBlinkSpecial.Get()));
    _eyeBlinkSpecialEndTime = -1.0f;
  }
  // Read before the end check below, so a blink that is due waits one more frame after the breaker
  // stops.
  const bool breakerPlays = _bounceBreakerEndTime >= 0.0f;
  if (now >= _nextEyeBlink && _canBlinkTimer <= 0.0f && !breakerPlays) Blink();
  if (breakerPlays && now > _bounceBreakerEndTime) {
    if (player != nullptr && _currentBounceBreaker) player->Stop(NameOf(_currentBounceBreaker.Get()));
    _bounceBreakerEndTime = -1.0f;
  }
  // Due times can pass during a hold; an overdue breaker then starts as soon as the hold reaches
  // 0.
  if (now >= _nextBounceBreaker && _canBounceBreakTimer <= 0.0f) BounceBreaker();
}

}  // namespace zanthe
