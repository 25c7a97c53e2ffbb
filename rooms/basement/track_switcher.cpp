/*
 * Starts the basement song, switches it when the brain is spun and winds it down on a halt.
 * Initialize comes first: it stores the sequencer and begins loading the song that FirstStart
 * waits for. After the mixer step, FrameUpdate runs one stage: FirstStart until the song plays,
 * FollowSpin during a spin, or AfterSpin while the transition stem still has volume.
 * _isTransitioning marks a spin whose song index has not moved yet, and _isReadyToPlayNext tells
 * whether the chosen song has taken over the stems.
 */
#include "rooms/basement/track_switcher.h"

#include "core/level/level_manager.h"
#include "core/save/achievements.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/base/time.h"
#include "kits/audio/audio_manager.h"
#include "kits/audio/music_player.h"
#include "platform/tracking.h"
#include "rooms/basement/basement_background.h"
#include "rooms/basement/basement_head_link.h"
#include "rooms/basement/basement_rooms.h"
#include "rooms/basement/basement_song_sequencer.h"
#include "rooms/basement/interaction_instrument_spin.h"

namespace zanthe {

void TrackSwitcher::Initialize(BasementSongSequencer* sequencer) {
  _sequencer = sequencer;
  SetTransitionVolume();
  // The clips go onto the stems right away, but nothing plays until FirstStart finds them all
  // loaded.
  if (TrackSwitcherBundle* bundle = Bundle(currentTrackBundle)) {
    bundle->PreloadAll();
    bundle->SwitchAll();
  }
  SetMixer("MasterVolume", startMixerVolume);
}

// An index out of range gives null just like an empty handle, so callers need a single check.
TrackSwitcherBundle* TrackSwitcher::Bundle(int index) const {
  if (index < 0 || index >= static_cast<int>(trackBundles.size())) return nullptr;
  return trackBundles[static_cast<std::size_t>(index)].Get();
}

bool TrackSwitcher::IsAllTracksLoaded() const {
  const TrackSwitcherBundle* bundle = Bundle(currentTrackBundle);
  // A missing bundle counts as loaded; otherwise FirstStart would wait for it without end.
  return bundle == nullptr || bundle->IsAllLoaded();
}

// Meant for single steps: with three songs, 3 gives 0 and -1 gives 2. It does not count on from
// the overshoot, so 5 gives 0 as well.
int TrackSwitcher::ClampedTrackBundleIndex(int index) const {
  const int count = static_cast<int>(trackBundles.size());
  if (count == 0) return 0;
  if (index > count - 1) return 0;
  if (index < 0) return count - 1;
  return index;
}

void TrackSwitcher::TryAudioUnload(int fromBundle, int toBundle) {
  TrackSwitcherBundle* from = Bundle(fromBundle);
  const TrackSwitcherBundle* to = Bundle(toBundle);
  if (from != nullptr && to != nullptr) from->UnloadAllNotUsedBy(*to);
}

// Takes the current pitch, lowpass and volume as starting points, so the wind-down in IntroOrHalt
// continues from what is being heard instead of jumping.
void TrackSwitcher::HaltTrack() {
  _haltTrack = true;
  const InteractionInstrumentSpin* brain = spinSwitch.Get();
  const InstrumentTrackObject* brainTrack = brain != nullptr ? brain->trackObject.Get() : nullptr;
  _masterPitchOnExitCall = brainTrack != nullptr ? brainTrack->masterPitch : 1.0f;
  if (engine::AudioMixer* mixer = audioMixer.Get()) {
    mixer->GetFloat("MasterLowpass", _masterLowpassOnExitCall);
    mixer->GetFloat("MasterVolume", _masterVolumeOnExitCall);
  }
}

void TrackSwitcher::FrameUpdate() {
  const float dt = engine::Time::deltaTime();
  IntroOrHalt(dt);
  if (!_isReadyToStart) {
    FirstStart();
    return;
  }
  InteractionInstrumentSpin* brain = spinSwitch.Get();
  if (brain != nullptr && brain->IsSpinning()) {
    FollowSpin(*brain);
    return;
  }
  if (_transitionVolume > 0.0f) AfterSpin(dt);
}

void TrackSwitcher::IntroOrHalt(float dt) {
  if (_haltTrack) {
    if (_masterPitchOnExitCall > 0.0f) _masterPitchOnExitCall -= dt;
    // From 22000 Hz the filter closes to 540 Hz in about a third of a second, while a volume of 0
    // dB needs a full second to reach -80 dB.
    if (_masterLowpassOnExitCall > kHaltLowpass) _masterLowpassOnExitCall -= kHaltLowpassSpeed * dt;
    if (_masterLowpassOnExitCall <= kHaltLowpass) _masterLowpassOnExitCall = kHaltLowpass;
    if (_masterVolumeOnExitCall > kHaltVolume) _masterVolumeOnExitCall -= kHaltVolumeSpeed * dt;
    SetMixer("MasterPitch", _masterPitchOnExitCall);
    SetMixer("MasterLowpass", _masterLowpassOnExitCall);
    SetMixer("MasterVolume", _masterVolumeOnExitCall);
    // Leaving here keeps the intro curve from writing the same lowpass parameter during a halt.
    return;
  }
  const IBasementHead* head = CurrentBasementHead();
  // Until the instruments are active the filter rests at the start of the curve and _introLowpassT
  // stands still, so the opening sweep is not used up early.
  if (head == nullptr || !head->InstrumentsAreActive()) {
    SetMixer("MasterLowpass", introLowpassCurve.Evaluate(0.0f));
    return;
  }
  if (_introLowpassT < 1.0f) {
    _introLowpassT = _introLowpassT + dt < 1.0f ? _introLowpassT + dt : 1.0f;
    SetMixer("MasterLowpass", introLowpassCurve.Evaluate(_introLowpassT));
  }
}

void TrackSwitcher::FirstStart() {
  if (!IsAllTracksLoaded()) return;
  float playHead = 0.0f;
  MusicPlayer* music = MusicPlayer::Instance();
  if (music != nullptr && music->IsPlaying()) {
    // The position is read before the old music is stopped, so the stems can pick up at the same
    // point; with nothing playing they start at 0.
    playHead = music->GetMusicTime();
    music->StopCurrentSong(false);
  }
  if (BasementSongSequencer* sequencer = _sequencer.Get()) sequencer->PlayTracks(playHead);
  _isReadyToStart = true;
  engine::Debug::Log(engine::Format("basement: song {0} starts at {1} s", currentTrackBundle, engine::FormatFixed(playHead, 2)));
}

void TrackSwitcher::FollowSpin(InteractionInstrumentSpin& brain) {
  _transitionVolume = brain.GetCurrentSpinTime();
  SetTransitionVolume();
  // The volume follows the spin every frame, but the switch is set up only on the spin's first
  // frame.
  if (!_isTransitioning) StartSwitch(brain);
}

void TrackSwitcher::StartSwitch(InteractionInstrumentSpin& brain) {
  // A direction of 0 counts as forward.
  _switchDirection = brain.GetSpinDirection() < 0 ? -1 : 1;
  const int next = ClampedTrackBundleIndex(currentTrackBundle + _switchDirection);
  TrackSwitcherBundle* nextBundle = Bundle(next);
  // Loading starts while the brain still spins, which shortens the wait afterwards.
  // currentTrackBundle keeps the old song until AfterSpin.
  if (nextBundle != nullptr) nextBundle->PreloadAll();
  _isReadyToPlayNext = false;
  if (SAEffect* effect = transitionSoundEffect.Get()) AudioManager::PlayEffect(effect, 0.0f);
  if (IBasementHead* head = CurrentBasementHead()) {
    head->SpinBrainReaction(next == 1   ? BaseAnimationState::IdleBounceMedium
                            : next == 2 ? BaseAnimationState::IdleBounceLarge
                                        : BaseAnimationState::IdleBounceSmall);
    head->BrainReset();
  }
  if (BasementBackground* background = CurrentBasementBackground()) {
    background->StartSwitchTrack(nextBundle != nullptr ? nextBundle->starPattern01.Get() : nullptr);
  }
  _isTransitioning = true;
}

void TrackSwitcher::AfterSpin(float dt) {
  // Runs once, on the first frame after the spin. The index moves here, so from now on
  // IsAllTracksLoaded asks about the new song, and clearing the flag stops later frames from
  // stepping further.
  if (_isTransitioning) {
    _previousTrackBundle = currentTrackBundle;
    currentTrackBundle = ClampedTrackBundleIndex(currentTrackBundle + _switchDirection);
    const BasementSongSequencer* sequencer = _sequencer.Get();
    _clipStartTime = setAudioTimeAsPreviousBundle && sequencer != nullptr ? sequencer->GetCurrentAudioTime() : 0.0f;
    _isTransitioning = false;
  }
  // The transition stem holds its volume while the next song is loading; the fade begins in the
  // frame that song starts.
  if (!_isReadyToPlayNext && !PlayNextWhenLoaded()) return;
  // A fade time of zero becomes a tiny divisor, so the volume drops to 0 in one ordinary frame.
  // With 2 s, a frame of 0.1 s takes off 0.05.
  const float fade = transitionVolumeFadeOutTime > 0.0f ? transitionVolumeFadeOutTime : 1e-6f;
  _transitionVolume -= dt / fade;
  if (_transitionVolume < 0.0f) _transitionVolume = 0.0f;
  SetTransitionVolume();
}

bool TrackSwitcher::PlayNextWhenLoaded() {
  const LevelManager* levels = LevelManager::Instance();
  if (!IsAllTracksLoaded() || (levels != nullptr && levels->IsTransitioning())) return false;
  if (TrackSwitcherBundle* bundle = Bundle(currentTrackBundle)) bundle->SwitchAll();
  Tracking::OnBasementTrackChange(currentTrackBundle);
  engine::Debug::Log(engine::Format("basement: the song switches to song {0}", currentTrackBundle));
  Tracking::CatchTouches(Tracking::FeatureTouches::BrainSwitch);
  if (!isAchievTrackSwitch) {
    Achievements::SetAchievementCompleted(Achievements::AchievementsList::trackSwitch);
    isAchievTrackSwitch = true;
  }
  // Comes after SwitchAll, when the stems already carry the new clips. If there is just one song,
  // both indices are equal and nothing is freed.
  TryAudioUnload(_previousTrackBundle, currentTrackBundle);
  if (BasementSongSequencer* sequencer = _sequencer.Get()) sequencer->PlayTracks(_clipStartTime);
  _isReadyToPlayNext = true;
  if (BasementBackground* background = CurrentBasementBackground()) background->EndSwitchTrack();
  if (InteractionInstrumentSpin* brain = spinSwitch.Get()) brain->canSpin = true;
  return true;
}

void TrackSwitcher::SetTransitionVolume() {
  if (InstrumentTrackObject* track = transitionTrackObject.Get()) track->SetAudioVolume(_transitionVolume);
}

void TrackSwitcher::SetMixer(const char* name, float value) {
  if (engine::AudioMixer* mixer = audioMixer.Get()) mixer->SetFloat(name, value);
}

}  // namespace zanthe
