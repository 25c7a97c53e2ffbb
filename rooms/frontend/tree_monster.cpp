/*
 * Aims the monster's gaze at the player and runs its answer to a tap. TreeMonsterAnimation reaches
 * the TreeMonster on its own object to fade the gaze. A tap sets two timers: one counts down to
 * the climb, the other fixes when the next tap is accepted, and Tick uses both.
 */
#include "rooms/frontend/tree_monster.h"

#include "core/game/game.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/platform/application.h"
#include "kits/audio/audio_manager.h"

namespace zanthe {
namespace {

const char* Name(const engine::Handle<engine::AnimationClip>& clip) { return clip ? clip->name().c_str() : ""; }

}  // namespace

void TreeMonster::Init() {
  Monster::Init();
  // Outside play mode there is no look-at part attached and no player searched for.
  if (!engine::Application::isPlaying()) return;
  AttachSubComponent(monsterLookAt);
  const Game* game = Game::Instance();
  const Character* player = game != nullptr ? game->character.Get() : nullptr;
  _playerTransform = player != nullptr ? player->transform() : nullptr;
}

void TreeMonster::Setup() {
  Monster::Setup();
  monsterLookAt.LookAtTransform(_playerTransform.Get(), _lookAtOffset, 0.1f, true);
}

// Both components must sit on the same object; otherwise the handle is empty and Tick leaves the
// gaze alone.
void TreeMonsterAnimation::Init() {
  SimpleAnimationInteractible::Init();
  _treeMonsterRef = gameObject()->GetComponent<TreeMonster>();
}

void TreeMonsterAnimation::Setup() {
  SimpleAnimationInteractible::Setup();
  engine::Animation* tree = treeAnimation.Get();
  if (tree == nullptr || !treeAnimOnTouch) return;
  // The clip goes in first, because the layer and the mixing transform are set on the state looked
  // up by its name.
  tree->AddClip(treeAnimOnTouch.Get(), treeAnimOnTouch->name());
  if (engine::AnimationState* state = tree->GetState(treeAnimOnTouch->name())) {
    state->SetLayer(treeAnimOnTouchLayer);
    if (engine::Transform* branch = treeBranchMixTransform.Get()) state->AddMixingTransform(branch);
  }
}

void TreeMonsterAnimation::OnTouchStart(STTouch* touch) {
  SimpleAnimationInteractible::OnTouchStart(touch);
  const float now = engine::Time::time();
  if (now <= _timeToTouchAgain) return;  // still away: only the prop's own reaction
  if (engine::Animation* monster = animationRef.Get(); monster != nullptr && animOnTouch) {
    monster->CrossFade(Name(animOnTouch), crossFadeTime);
  }
  if (engine::Animation* tree = treeAnimation.Get(); tree != nullptr && treeAnimOnTouch) {
    tree->Play(Name(treeAnimOnTouch), engine::PlayMode::StopSameLayer);
  }
  AudioManager::PlayEffect(_soundEffect.Get(), touch);
  _waitForNextAnimation = Length(animOnTouch) + engine::Random::Range(1.0f, 4.0f);
  // With a 2 s touch clip, a random 3 s and a 4 s climb, the climb is queued after 5 s and taps
  // count again after 9 s.
  _timeToTouchAgain = now + _waitForNextAnimation + Length(animClimb);
}

void TreeMonsterAnimation::Tick() {
  SimpleAnimationInteractible::Tick();
  const float dt = engine::Time::deltaTime();
  if (_waitForNextAnimation >= 0.0f) {
    // Once this falls below zero the outer test fails, so climb and idle are queued once per tap,
    // in that order.
    _waitForNextAnimation -= dt;
    if (_waitForNextAnimation < 0.0f) {
      if (engine::Animation* monster = animationRef.Get()) {
        if (animClimb) monster->PlayQueued(Name(animClimb), engine::QueueMode::CompleteOthers);
        if (animIdle) monster->PlayQueued(Name(animIdle), engine::QueueMode::CompleteOthers);
      }
    }
  }
  // Uses the weight worked out on the previous tick; the new one is computed below.
  if (TreeMonster* tree = _treeMonsterRef.Get()) tree->monsterLookAt.SetLookAtWeight(_lookAtT);
  // It looks at the player again from a second before it can be tapped again.
  const bool watching = engine::Time::time() >= _timeToTouchAgain - 1.0f;
  // At 3 per second a full fade takes a third of a second.
  _lookAtT = engine::Mathf::MoveTowards(_lookAtT, watching ? 1.0f : 0.0f, 3.0f * dt);
}

}  // namespace zanthe
