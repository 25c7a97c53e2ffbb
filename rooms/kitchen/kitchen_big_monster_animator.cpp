/*
 * Turns the eyes' poke state and finished taps into animator parameters. Each Tick copies the poke
 * state into bools and then checks the idle timer, while OnTouchEnd fires the body reactions. Both
 * share the tap count, which a poked eye sets back to zero. Setup has to run first, because it
 * fills the pool that reaction numbers are drawn from.
 */
#include "rooms/kitchen/kitchen_big_monster_animator.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/math/random.h"
#include "kits/touch/st_touch.h"
#include "rooms/kitchen/kitchen_audio_controller.h"
#include "rooms/kitchen/kitchen_big_monster.h"
#include "rooms/kitchen/kitchen_rooms.h"

namespace zanthe {

namespace {
float Now() { return engine::Time::time(); }
}  // namespace

void KitchenBigMonsterAnimator::Setup() {
  _reactionsPool.clear();
  for (int i = 0; i < NUMB_OF_REACTIONS; ++i) _reactionsPool.push_back(i);
  _latestReaction = -1;
  RestartIdleBreaker();
}

void KitchenBigMonsterAnimator::RestartIdleBreaker() {
  _idleBreakerTimestamp = Now();
  _idleBreakerTime = engine::Random::Range(_idleBreakerRange.x, _idleBreakerRange.y);
}

void KitchenBigMonsterAnimator::Tick() {
  UpdatePokeState();
  UpdateIdleBreaker();
}

void KitchenBigMonsterAnimator::UpdatePokeState() {
  KitchenBigMonster* m = monster.Get();
  engine::Animator* a = mainAnimation.Get();
  if (m == nullptr) return;
  const KitchenBigMonsterEyes& eyes = m->eyes;
  const float now = Now();
  // The timestamps keep moving while the eyes are held, so the two time bools below turn true only
  // when more than 0.5 s have passed since.
  if (eyes.IsMultiplePoked()) _multiEyesPokeTimestamp = now;
  if (eyes.IsAnyEyePoked()) _eyePokeTimestamp = now;
  if (now - _eyePokeTimestamp <= EYE_POKE_TIME) {
    // An eye poke cancels pending body reactions and the tap count.
    if (a != nullptr) {
      a->ResetTrigger(REACTION_POKE);
      a->ResetTrigger(REACTION_POKE_DONE);
    }
    _numberOfpokes = 0;
  }
  if (a == nullptr) return;
  a->SetBool(RIGHT_EYE_POKED, eyes.IsRightEyePoked());
  a->SetBool(MIDDLE_EYE_POKED, eyes.IsMiddleEyePoked());
  a->SetBool(LEFT_EYE_POKED, eyes.IsLeftEyePoked());
  a->SetBool(POKE_TIME_OK, now - _eyePokeTimestamp > EYE_POKE_TIME);
  a->SetBool(MULTI_POKE_TIME_OK, now - _multiEyesPokeTimestamp > EYE_POKE_TIME);
}

void KitchenBigMonsterAnimator::UpdateIdleBreaker() {
  if (Now() - _idleBreakerTimestamp <= _idleBreakerTime) return;
  KitchenBigMonster* m = monster.Get();
  if (m != nullptr && m->isVisible && mainAnimation) mainAnimation->SetTrigger(IDLE_BREAKER);
  // Restarts even when nothing was shown, so a breaker that falls due off screen is dropped and a
  // full new wait begins.
  RestartIdleBreaker();
}

void KitchenBigMonsterAnimator::OnTouchEnd(STTouch& touch) {
  KitchenBigMonster* m = monster.Get();
  if (!touch.Tapped() || m == nullptr || m->eyes.IsAnyEyePoked()) return;
  engine::Animator* a = mainAnimation.Get();
  const float now = Now();
  // While a done flag is still set, this tap starts nothing but is counted below; that can push
  // the count past ten, hence the >= test.
  const bool pending = a != nullptr && (a->GetBool(REACTION_POKE_DONE) || a->GetBool(REACTION_BURP_DONE));
  if (now - _pokeTimeStamp > POKE_RESET_TIME) _numberOfpokes = 0;
  if (!pending && a != nullptr) {
    if (_numberOfpokes >= NUMB_OF_POKES_TO_BRUP) {
      a->SetTrigger(REACTION_BURP);
      a->SetTrigger(REACTION_BURP_DONE);
      _numberOfpokes = 0;
    } else {
      a->SetTrigger(REACTION_POKE);
      a->SetTrigger(REACTION_POKE_DONE);
      a->SetInteger(REACTION_NUMBER, GetNextReactionNumber());
    }
  }
  // Runs after a burp too. With nothing pending, quick taps 1 to 10 poke, the 11th burps and
  // leaves the count at 1, and the 21st burps again.
  _numberOfpokes += 1;
  _pokeTimeStamp = now;
}

int KitchenBigMonsterAnimator::GetNextReactionNumber() {
  if (_reactionsPool.empty()) return _latestReaction;
  const int i = engine::Random::Range(0, static_cast<int>(_reactionsPool.size()));
  const int drawn = _reactionsPool[static_cast<size_t>(i)];
  _reactionsPool.erase(_reactionsPool.begin() + i);
  // The previous number returns only after the draw, so none comes twice in a row. With two
  // reactions, a first draw of 1 leaves {0}; the next gives 0 and puts 1 back.
  if (_latestReaction != -1) _reactionsPool.push_back(_latestReaction);
  _latestReaction = drawn;
  return drawn;
}

void KitchenBigMonsterAnimationEvents::Start() {
  const Kitchen* kitchen = Kitchen::Current();
  kitchenAudioController =
      kitchen != nullptr ? dynamic_cast<KitchenAudioController*>(kitchen->audioController.Get()) : nullptr;
}

void KitchenBigMonsterAnimationEvents::BigMonsterBlurp() {
  engine::Debug::Log("kitchen: the big monster burps");
  // Without a kitchen audio controller the event only writes the log line.
  if (KitchenAudioController* controller = kitchenAudioController.Get()) controller->PlayBlurp();
}

}  // namespace zanthe
