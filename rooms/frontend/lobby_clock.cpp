/*
 * Runs a clock from wall time: it swings the pendulum, turns hands and cogs, ticks, and strikes
 * the hour. Update starts a strike on a new hour, RunStrike counts its timer down, and RingOrClose
 * takes one step each time it runs out. _pendingBells carries the state: above 0 bells remain, at
 * 0 the closing step is due, and below 0 the strike is over. The bell can be played only from the
 * start of a strike until the clock's door closes.
 */
#include "rooms/frontend/lobby_clock.h"

#include <cmath>

#include "core/level/level_manager.h"
#include "engine/base/time.h"
#include "engine/base/wall_clock.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/object/game_object.h"
#include "engine/physics3d/collider.h"
#include "kits/audio/note_sequence.h"
#include "kits/audio/audio_manager.h"
#include "rooms/frontend/lobby_audio_hub.h"

namespace zanthe {
namespace {

using engine::Mathf;

LobbyAudioHub* Bank() { return AudioHub::lobby.Get(); }

// Takes a pointer to a member of the bank, so callers just name the sound and the check for a
// missing bank stays here.
SAEffect* Sound(engine::Handle<SAEffect> LobbyAudioHub::*slot) {
  LobbyAudioHub* bank = Bank();
  return bank != nullptr ? (bank->*slot).Get() : nullptr;
}

void TurnAboutZ(const std::vector<engine::Handle<engine::Transform>>& hands, float degrees) {
  for (const auto& hand : hands) {
    if (engine::Transform* t = hand.Get()) t->SetLocalRotation(engine::Quaternion::AngleAxis(degrees, {0, 0, 1}));
  }
}

bool Transitioning() {
  const LevelManager* manager = LevelManager::Instance();
  return manager != nullptr && manager->GetTransitionAmount() > 0.0f;
}

}  // namespace

void LobbyClock::Start() {
  _previousFrameHour = engine::WallClock::Now().hour();  // no bell for the hour already begun
  SetInteractableEnabled(false);
}

void LobbyClock::SetInteractableEnabled(bool enabled) {
  SimplePlayInteractible* bell = interactible.Get();
  if (bell == nullptr) return;
  bell->SetEnabled(enabled);
  if (engine::Collider* collider = bell->gameObject()->GetComponent<engine::Collider>()) collider->SetEnabled(enabled);
}

bool LobbyClock::InteractibleEnabled() const {
  const SimplePlayInteractible* bell = interactible.Get();
  return bell != nullptr && bell->enabled();
}

// Keeps the bell above the ticking: it is still 0.2 when the tick volume is 0, and reaches 1 from
// 0.8 upwards.
float LobbyClock::BellVolume() const { return Mathf::Clamp01(_tickTockVolume + 0.2f); }

void LobbyClock::Update() {
  const float swing = std::sin(engine::Time::time() * pendantSpeed);
  if (engine::Transform* p = pendant.Get()) {
    p->SetLocalRotation(engine::Quaternion::AngleAxis(swingCurve.Evaluate(swing) * pendantSwingAmount, {0, 0, 1}));
  }
  const engine::DateTime now = engine::WallClock::Now();
  TurnAboutZ(hoursPointers, static_cast<float>(now.totalHours()) * hoursToDegrees);
  // The remainder drops whole hours, so a total of 150.5 minutes leaves 30.5 and the hand moves
  // smoothly between minutes.
  TurnAboutZ(minutesPointers, static_cast<float>(std::fmod(now.totalMinutes(), 60.0)) * minutesToDegrees);
  // During a transition the hands and cogs keep moving but nothing sounds. _previousFrameHour is
  // not updated either, so an hour that began meanwhile is still struck if its first minute has
  // not passed.
  if (!Transitioning()) {
    TickTock(swing);
    StartStrikeOnNewHour(now.hour(), now.minute());
    if (_pendingBells >= 0) RunStrike();
  }
  const float dt = engine::Time::deltaTime();
  for (const ClockWorkCog& cog : cogs) {
    if (engine::Transform* t = cog.transform.Get()) {
      // Multiplied onto the present rotation, so the turn builds up frame by frame, unlike the
      // hands, which are set outright.
      t->SetLocalRotation(t->localRotation() * engine::Quaternion::AngleAxis(cog.velocity * dt, {0, 0, 1}));
    }
  }
}

void LobbyClock::TickTock(float swing) {
  const float volume = _pendingBells > 0 ? _tickTockVolume * 0.5f : _tickTockVolume;
  const engine::Vector3 at = pendant ? pendant->position() : transform()->position();
  // _isTick tells which end is due next, so each end sounds once even though the swing stays past
  // 0.95 for several frames.
  const bool tick = swing < -0.95f && _isTick;
  const bool tock = swing > 0.95f && !_isTick;
  if (!tick && !tock) return;
  _isTick = !tick;
  // Far from the clock it is silent (the audio front would take a volume of 0 as the asset's).
  if (volume > 0.0f) AudioManager::PlayEffect(Sound(tick ? &LobbyAudioHub::clockTick : &LobbyAudioHub::clockTock), at, volume, 1.0f);
}

void LobbyClock::StartStrikeOnNewHour(int hour, int minute) {
  // Strikes only within an hour's first minute; if the time jumps to 5:20, the new hour is just
  // recorded.
  if (minute == 0 && hour != _previousFrameHour) {
    _pendingBellsTimer = 0.5f;
    // Hours 0 and 12 both give 12 bells, and hour 15 gives 3.
    const int n = hour % 12 == 0 ? 12 : hour % 12;
    _pendingBells = _totalBells = n;
    const engine::Vector3 at = pendant ? pendant->position() : transform()->position();
    AudioManager::PlayEffect(Sound(&LobbyAudioHub::clockBellWindUp), at, BellVolume(), 1.0f);
    if (engine::Animation* door = openAnimation.Get()) door->Play(_openAnimation);
    if (engine::Animation* machinery = bellAnimation.Get()) machinery->Play(_windUpAnimation);
    SetInteractableEnabled(true);
  }
  _previousFrameHour = hour;
}

void LobbyClock::PlayClose() {
  const engine::Vector3 at = pendant ? pendant->position() : transform()->position();
  AudioManager::PlayEffect(Sound(&LobbyAudioHub::clockClose), at, BellVolume());
}

void LobbyClock::RunStrike() {
  if (InteractibleEnabled()) {
    const engine::Animation* door = openAnimation.Get();
    // RingOrClose disables the bell in the same step that starts this animation, so this catches a
    // close begun elsewhere. Disabling the bell here also keeps RingOrClose from playing the close
    // sound again.
    if (door != nullptr && door->IsPlaying(_closeAnimation)) {
      SetInteractableEnabled(false);
      PlayClose();
    }
  }
  if (_pendingBellsTimer > 0.0f) {
    _pendingBellsTimer -= engine::Time::deltaTime();
    if (_pendingBellsTimer < 0.0f) RingOrClose();
  } else if (_pendingBellsTimer < 0.0f) {
    RingOrClose();
  }
}

void LobbyClock::RingOrClose() {
  if (_pendingBells > 0) {
    // Bells that ring after the door has closed drop to 0.42 of the volume.
    const float volume = (InteractibleEnabled() ? 1.0f : 0.42f) * BellVolume();
    // The hour sets the blend: 3 bells lie a quarter of the way from note 0 to note 1, and 12
    // bells reach note 1.
    const float pitch = Mathf::Lerp(NoteSequence::GetPitchFromNote(0.0f), NoteSequence::GetPitchFromNote(1.0f),
                                    static_cast<float>(_totalBells) / 12.0f);
    const engine::Vector3 at = pendant ? pendant->position() : transform()->position();
    AudioManager::PlayEffect(Sound(&LobbyAudioHub::clockOneBell), at, volume, pitch);
    const bool first = _pendingBells == _totalBells;
    // A lone bell gets 3 s before the closing step, other strokes 1 s. Three o'clock rings at
    // about 0.5, 1.5 and 2.5 s and closes at 3.5 s.
    _pendingBellsTimer = first && _totalBells == 1 ? 3.0f : 1.0f;
    if (!first) {
      if (engine::Animation* machinery = bellAnimation.Get()) machinery->Play(_ringAnimation);
    }
  } else if (InteractibleEnabled()) {
    if (engine::Animation* door = openAnimation.Get()) door->CrossFade(_closeAnimation, 0.1f);
    PlayClose();
    SetInteractableEnabled(false);
  }
  // Also runs in the closing step, where it takes 0 to -1 and so stops Update from calling
  // RunStrike.
  --_pendingBells;
}

}  // namespace zanthe
