/*
 * Plays a song as a set of looping tracks, each with its own AudioSource, plus a separate
 * door-transition loop. SetMusicTrack fills a slot, and tracks that are not played at once wait
 * until all clips are loaded, when Update starts them together. Most setters only store targets,
 * and Update eases the current values toward them. Track volume goes through WriteVolume, which
 * applies the music switch and records what the source holds, so that outside changes can be
 * noticed. StopCurrentSong empties slots and sources for reuse instead of removing them.
 */
#include "kits/audio/music_player.h"

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/loop/runtime.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/object/game_object.h"
#include "engine/platform/player_prefs.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/data_asset.h"
#include "kits/audio/note_sequence.h"

namespace zanthe {

using engine::AudioClip;
using engine::AudioDataLoadState;
using engine::AudioSource;
using engine::Mathf;

namespace {

bool IsLoaded(const AudioClip* clip) { return clip != nullptr && clip->loadState() == AudioDataLoadState::Loaded; }

}  // namespace

void MusicPlayer::Awake() { engine::Runtime::Current().DontDestroyOnLoad(gameObject()); }

void MusicPlayer::Start() {
  ApplyMusicSwitch();
  // Creates the source ahead of the first door; the transition methods would otherwise add it on
  // demand.
  TransitionSource();
}

void MusicPlayer::OnApplicationPause(bool paused) {
  if (!paused) ApplyMusicSwitch();  // the host's settings screen may have switched music while away
}

void MusicPlayer::ApplyMusicSwitch() {
  // A missing preference counts as music on.
  _isMusicEnabled = engine::PlayerPrefs::GetInt("music_enabled", 1) != 0;
  _currentMusicLevelMultiplier = _isMusicEnabled ? 1.0f : _volumeMin;
  // Switching off is written to the sources at once. Switching on needs no write here, since
  // smoothedVolume was kept and the next UpdateTrack applies it with the new multiplier.
  if (_isMusicEnabled) return;
  for (auto& loop : _currentMusicLoops) {
    if (loop->source) WriteVolume(*loop);
  }
}

AudioSource* MusicPlayer::TransitionSource() {
  if (!_transitionLoopAudioSource) {
    AudioSource* source = gameObject()->AddComponent<AudioSource>();
    source->SetPlayOnAwake(false);
    source->SetVolume(0.0f);
    source->SetLoop(true);
    _transitionLoopAudioSource = source;
  }
  return _transitionLoopAudioSource.Get();
}

// --- tracks -------------------------------------------------------------------------------

AudioSource* MusicPlayer::FreeSource() {
  // Reuses the source of an emptied slot, so changing songs does not pile up AudioSources. A slot
  // just added by SetMusicTrack has no source yet and is passed over.
  for (auto& loop : _currentMusicLoops) {
    AudioSource* source = loop->source.Get();
    if (source != nullptr && source->clip() == nullptr) return source;
  }
  return gameObject()->AddComponent<AudioSource>();
}

MusicLoop* MusicPlayer::SetMusicTrack(AudioClip* clip, bool playImmediately) {
  if (clip == nullptr) return nullptr;
  // A clip that already has a slot keeps its volume, pan and position; at most its stopped source
  // is started.
  if (MusicLoop* existing = GetMusicLoopWithAudioClip(clip)) {
    if (playImmediately && existing->source && !existing->source->isPlaying()) existing->source->Play();
    return existing;
  }
  MusicLoop* loop = nullptr;
  for (auto& l : _currentMusicLoops) {
    if (!l->clip) {
      loop = l.get();
      break;
    }
  }
  // Slots are held by pointer, so a returned MusicLoop stays valid when the list grows. After
  // StopCurrentSong the same slot may be given to another clip.
  if (loop == nullptr) loop = _currentMusicLoops.emplace_back(std::make_unique<MusicLoop>()).get();
  AudioSource* source = FreeSource();
  source->SetPlayOnAwake(false);
  source->SetSpatialBlend(0.0f);
  source->SetLoop(true);
  source->SetOutputAudioMixerGroup(mixerGroup.Get());
  source->SetClip(clip);
  source->SetVolume(0.0f);
  loop->clip = clip;
  loop->source = source;
  // A new track is silent until a volume is set. The eased and written values must match the
  // source's 0, or UpdateTrack would take the difference for an outside change.
  loop->volume = 0.0f;
  loop->pan = 0.0f;
  loop->smoothedVolume = 0.0f;
  loop->writtenVolume = 0.0f;
  // The reverb sits on the shared mixer, so adding a track also clears it for the tracks already
  // there.
  SetReverb(0.0f, true);
  if (playImmediately) {
    source->Play();
    _isReadyToPlayTracksInSync = true;
  } else {
    clip->LoadAudioData();
    // One waiting track holds back the common start until StartTracksWhenLoaded finds every clip
    // loaded.
    _isReadyToPlayTracksInSync = false;
  }
  engine::Debug::Log("music: track '" + clip->name() + "'" + (playImmediately ? " plays now" : " loading"));
  return loop;
}

MusicLoop* MusicPlayer::GetMusicLoopWithAudioClip(const AudioClip* clip) const {
  if (clip == nullptr) return nullptr;
  for (const auto& loop : _currentMusicLoops) {
    if (loop->clip.Get() == clip) return loop.get();
  }
  return nullptr;
}

bool MusicPlayer::IsAllTracksLoaded() const {
  for (const auto& loop : _currentMusicLoops) {
    const AudioSource* source = loop->source.Get();
    // Sources without a clip do not count, so with no clips at all the answer is true.
    if (source != nullptr && source->clip() != nullptr && !IsLoaded(source->clip())) return false;
  }
  return true;
}

void MusicPlayer::StopCurrentSong(bool unloadAudioData) {
  for (auto& loop : _currentMusicLoops) {
    AudioSource* source = loop->source.Get();
    // A slot whose clip handle is empty is still cleaned up while its source holds a clip.
    if (!loop->clip && (source == nullptr || source->clip() == nullptr)) continue;
    AudioClip* clip = loop->clip.Get();
    if (source != nullptr) {
      source->Stop();
      if (clip == nullptr) clip = source->clip();
    }
    // The clip pointer was taken before this reset because the unload below needs it. The source
    // is stopped before its clip's data goes, and clearing its clip last is what makes it free for
    // FreeSource.
    loop->clip.Reset();
    if (unloadAudioData && clip != nullptr) clip->UnloadAudioData();
    if (source != nullptr) source->SetClip(nullptr);
  }
}

bool MusicPlayer::IsPlaying() const {
  return std::any_of(_currentMusicLoops.begin(), _currentMusicLoops.end(),
                     [](const auto& loop) { return loop->source && loop->source->isPlaying(); });
}

float MusicPlayer::GetMusicTime() const {
  for (const auto& loop : _currentMusicLoops) {
    // For tracks started together the first playing one speaks for all. A result of 0 can mean the
    // very start or silence; IsPlaying tells them apart.
    if (loop->source && loop->source->isPlaying()) return loop->source->time();
  }
  return 0.0f;
}

// Volumes, pans and filter values that are not numbers are ignored: eased toward, they would
// drift the music away for good.
void MusicPlayer::SetMasterVolume(float volume, float smoothSpeed) {
  // Without any slot the speed is not stored either, so call this after SetMusicTrack, which also
  // resets a new track's target to 0.
  if (_currentMusicLoops.empty() || !std::isfinite(volume) || !std::isfinite(smoothSpeed)) return;
  for (auto& loop : _currentMusicLoops) loop->volume = volume;
  _volumeSmoothSpeed = smoothSpeed;
}

void MusicPlayer::SetMasterPan(float pan) {
  if (!std::isfinite(pan)) return;
  for (auto& loop : _currentMusicLoops) loop->pan = pan;
}

void MusicPlayer::SetClipVolumeImmediately(float volume) {
  if (!std::isfinite(volume)) return;
  for (auto& loop : _currentMusicLoops) {
    if (!loop->clip) continue;
    loop->volume = volume;
    // Target and eased value move together, leaving nothing to ease. A volume of 1.5 stays 1.5 as
    // the target but is held at 1 here, as in UpdateTrack.
    loop->smoothedVolume = Mathf::Clamp01(volume);
    if (loop->source) WriteVolume(*loop);
  }
}

void MusicPlayer::WriteVolume(MusicLoop& loop) {
  loop.source->SetVolume(std::max(0.0f, loop.smoothedVolume * _currentMusicLevelMultiplier));
  // Read back because the source may hold a slightly different value than it was given; comparing
  // against the request could then look like an outside change every frame.
  loop.writtenVolume = loop.source->volume();
}

// --- filters ------------------------------------------------------------------------------

void MusicPlayer::SetMixer(const char* name, float normalised) {
  engine::AudioMixer* mixer = audioMixer.Get();
  if (mixer == nullptr) return;
  // As a string_view the name is compared by its text, not by its address.
  const std::string_view which = name;
  float value = normalised * (which == _lowpassFreqName ? _lowpassFreqMax : _highpassFreqMax);
  // Replaces the scaled value above: the reverb runs between two bounds, while the filters run
  // from 0 to their maximum.
  if (which == _reverbName) value = Mathf::Lerp(_reverbMin, _reverbMax, normalised);
  mixer->SetFloat(name, value);
}

void MusicPlayer::SetParameter(float& target, float& current, const char* name, float value, bool setImmediate) {
  if (!std::isfinite(value)) return;
  target = value;
  // Otherwise only the target changes and UpdateFilters moves the current value there. Both are
  // normalised; SetMixer does the scaling.
  if (!setImmediate) return;
  current = value;
  SetMixer(name, current);
}

void MusicPlayer::EaseParameter(float target, float& current, const char* name, float step) {
  current = Mathf::MoveTowards(current, target, step);
  SetMixer(name, current);
}

void MusicPlayer::SetLowpassCutoff(float normalizedFreq, bool setImmediate) {
  SetParameter(_lowpassFreqTarget, _lowpassFreqCurrent, _lowpassFreqName, normalizedFreq, setImmediate);
}

void MusicPlayer::SetHighpassCutoff(float normalizedFreq, bool setImmediate) {
  SetParameter(_highpassFreqTarget, _highpassFreqCurrent, _highpassFreqName, normalizedFreq, setImmediate);
}

void MusicPlayer::SetReverb(float normalizedReverb, bool setImmediate) {
  SetParameter(_reverbTarget, _reverbCurrent, _reverbName, normalizedReverb, setImmediate);
}

void MusicPlayer::SetAudioMarkerData(AudioMarkerData* markerData) {
  _audioMarkerData = markerData;
  // Only the flags are cleared. Attached with playback at sample 5000, the markers before it all
  // count as passed in the next update and give one event; SetAudioMarkersToAudioSample skips
  // them.
  if (markerData != nullptr) markerData->ResetTriggers();
}

// --- door-transition loop -----------------------------------------------------------------

void MusicPlayer::StartTransitioningLoop(bool doFastFade) {
  _playTransitioningLoop = true;
  _transitionLoopFastFadeOut = doFastFade;
  engine::Debug::Log(doFastFade ? "music: door-transition loop starts (fast fade)" : "music: door-transition loop starts");
  AudioSource* source = TransitionSource();
  // During a fade-out the source is still playing, so the same clip swells again from its present
  // volume.
  if (source->isPlaying()) return;
  if (doorTransitioningLoop.empty()) {
    if (!warnedNoTransitionClip_) engine::Debug::LogWarning("music: no door-transition clip; the loop stays silent");
    warnedNoTransitionClip_ = true;
    return;
  }
  const auto count = static_cast<int>(doorTransitioningLoop.size());
  // Brings the index back into range if the list has become shorter since the last start. With
  // three clips the starts go 0, 1, 2, 0.
  _doorTransitioningLoopIndex = std::clamp(_doorTransitioningLoopIndex, 0, count - 1);
  AudioClip* clip = doorTransitioningLoop[static_cast<std::size_t>(_doorTransitioningLoopIndex)].Get();
  _doorTransitioningLoopIndex = (_doorTransitioningLoopIndex + 1) % count;
  source->SetClip(clip);
  // Leaves the Play call to UpdateTransitionLoop, which waits for the clip's data.
  _hasLoadedTransitioningLoop = false;
  if (clip == nullptr) return;
  clip->LoadAudioData();
  // Pitch and start point are drawn anew for each start; a 10 second clip begins somewhere between
  // 0 and 9.9 seconds.
  _transitionLoopPitch = engine::Random::Range(0.95f, 1.02f);
  source->SetPitch(_transitionLoopPitch);
  // A clip shorter than the margin starts at its beginning.
  source->SetTime(engine::Random::Range(0.0f, std::max(0.0f, clip->length() - 0.1f)));
}

void MusicPlayer::StopTransitioningLoop() {
  if (_playTransitioningLoop) engine::Debug::Log("music: door-transition loop stops");
  // Only drops the flag; UpdateTransitionLoop then fades the loop, stops the source and unloads
  // the clip.
  _playTransitioningLoop = false;
}

void MusicPlayer::UpdateTransitionLoop(float dt) {
  // The last step of a fade leaves the volume a little below 0, which ends the work here until the
  // next start.
  if (!_playTransitioningLoop && _transitioningLoopVolume <= 0.0f) return;
  AudioSource* source = TransitionSource();
  AudioClip* clip = source->clip();
  if (!_hasLoadedTransitioningLoop) {
    // A null clip never counts as loaded, so an empty list entry stays silent.
    if (IsLoaded(clip)) {
      source->Play();
      _hasLoadedTransitioningLoop = true;
      engine::Debug::Log("music: door-transition loop '" + clip->name() + "' plays");
    }
  } else if (_playTransitioningLoop) {
    if (_transitioningLoopVolume < _transitionMusicVolume) {
      // Covers a share of the remaining gap, about 6.7% a frame at 60 frames a second. The goal
      // follows transitionAlpha_, so a falling alpha also draws the volume back down.
      _transitioningLoopVolume = Mathf::Lerp(_transitioningLoopVolume, transitionAlpha_ * _transitionMusicVolume, 4.0f * dt);
      _transitioningLoopVolume = std::min(_transitioningLoopVolume, _transitionMusicVolume);
    }
  } else {
    // Linear in time: from 0.5 the fast fade takes about 0.38 seconds and the slow one about 1.7.
    _transitioningLoopVolume -= dt * (_transitionLoopFastFadeOut ? 1.3f : 0.3f);
    if (_transitioningLoopVolume < 0.0f) {
      source->Stop();
      if (clip != nullptr) clip->UnloadAudioData();
    }
  }
  source->SetVolume(std::max(0.0f, _currentMusicLevelMultiplier * _transitioningLoopVolume));
}

// --- frame --------------------------------------------------------------------------------

void MusicPlayer::Update() {
  const float dt = engine::Time::deltaTime();
  // Runs ahead of the early return because the door loop must play and fade even when no song has
  // been set.
  UpdateTransitionLoop(dt);
  if (_currentMusicLoops.empty()) return;
  if (!_isReadyToPlayTracksInSync) StartTracksWhenLoaded();
  for (auto& loop : _currentMusicLoops) {
    if (loop->clip && loop->source) UpdateTrack(*loop, dt);
  }
  UpdateFilters(dt);
}

void MusicPlayer::StartTracksWhenLoaded() {
  if (!IsAllTracksLoaded()) return;
  _isReadyToPlayTracksInSync = true;
  // All sources start in one pass within the same frame, which keeps the tracks aligned.
  for (auto& loop : _currentMusicLoops) {
    if (loop->source && loop->source->clip() != nullptr) loop->source->Play();
  }
  engine::Debug::Log("music: the song's tracks start together");
}

void MusicPlayer::UpdateTrack(MusicLoop& loop, float dt) {
  AudioSource* source = loop.source.Get();
  // A caller that set the source's volume itself moves the eased value with it.
  if (source->volume() != loop.writtenVolume) {
    // Divides out the switch's multiplier, which WriteVolume will apply again: with 0.5, a source
    // volume of 0.3 becomes an eased value of 0.6. A multiplier of 0 cannot be divided out, so the
    // volume is taken as it is.
    const float m = _currentMusicLevelMultiplier;
    loop.smoothedVolume = m > 0.0f ? std::min(1.0f, source->volume() / m) : source->volume();
  }
  // Held within a source's own range, so a target outside it eases back as from the source's volume.
  loop.smoothedVolume = Mathf::Clamp01(Mathf::MoveTowards(loop.smoothedVolume, loop.volume, _volumeSmoothSpeed * dt));
  WriteVolume(loop);
  // Eased from the source's own pan at 10 units a second, so centre to one side takes 0.1 seconds.
  source->SetPanStereo(Mathf::MoveTowards(source->panStereo(), loop.pan, 10.0f * dt));
  if (AudioMarkerData* markers = _audioMarkerData.Get(); markers != nullptr && source->isPlaying()) {
    // Every playing track feeds the same marker asset; at equal positions the later ones fire
    // nothing more, as the flags are already set.
    markers->AudioMarkerUpdate(source->timeSamples());
  }
}

void MusicPlayer::UpdateFilters(float dt) {
  const float step = kFilterSpeed * dt;
  // Lowpass and highpass are written every frame even on target, so a value set on the mixer
  // elsewhere is overwritten.
  EaseParameter(_lowpassFreqTarget, _lowpassFreqCurrent, _lowpassFreqName, step);
  EaseParameter(_highpassFreqTarget, _highpassFreqCurrent, _highpassFreqName, step);
  // The reverb is left alone once it has arrived.
  if (!Mathf::Approximately(_reverbCurrent, _reverbTarget)) EaseParameter(_reverbTarget, _reverbCurrent, _reverbName, step);
}

}  // namespace zanthe

namespace zanthe {

}  // namespace zanthe
