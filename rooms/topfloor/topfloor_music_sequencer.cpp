/*
 * Mixes the top floor's stems by moving volumes on loops that the music player owns. Setup ties
 * each instrument to a loop; once the tracks are loaded, Tick lines the stems up with the
 * corridor's play position a single time. From then on puzzle calls only change the mask, and Tick
 * turns it into volumes through FollowMask, or through FadeOutForLeaving while the next level is
 * being prepared. Unsetup stops the stems and drops the loop pointers.
 */
#include "rooms/topfloor/topfloor_music_sequencer.h"

#include <algorithm>
#include <cmath>

#include "core/level/level_data.h"
#include "core/level/level_manager.h"
#include "engine/audio/audio_source.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "kits/audio/music_player.h"

namespace zanthe {

namespace {

constexpr float kHighpassOnLeaving = 0.1f;  // normalised, at full transition
// A leaving stem whose curve value falls below this is stopped instead of playing on unheard.
constexpr float kSilent = 1e-5f;

engine::AudioSource* SourceOf(const TopFloorInstrument& instrument) {
  return instrument.musicLoopRef != nullptr ? instrument.musicLoopRef->source.Get() : nullptr;
}

// "Synth01+Drums"; "none" for an empty mask.
std::string MaskNames(std::int32_t mask) {
  std::string names;
  // Mask 33 is 1 + 32 and gives "Synth01+Drums"; bits without a name are left out.
  for (const auto& entry : engine::EnumNames<TopFloorInstrumentType>::Entries()) {
    if ((mask & static_cast<std::int32_t>(entry.value)) == 0) continue;
    names += (names.empty() ? "" : "+") + std::string(entry.name);
  }
  return names.empty() ? "none" : names;
}

}  // namespace

void TopFloorMusicSequencer::SelectMask(std::int32_t mask) {
  if (mask == currentInstrumentsPlaying) return;
  currentInstrumentsPlaying = mask;
  engine::Debug::Log("music: the top floor's stems now " + MaskNames(mask));
}

void TopFloorInstrument::SetAudioMarkersToAudioSample(std::int32_t sample) {
  if (AudioMarkerData* markers = audioMarkerData.Get()) markers->SetAudioMarkersToAudioSample(sample);
}

void TopFloorInstrument::AudioMarkerUpdate() {
  AudioMarkerData* markers = audioMarkerData.Get();
  engine::AudioSource* source = SourceOf(*this);
  if (markers != nullptr && source != nullptr) markers->AudioMarkerUpdate(source->timeSamples());
}

void TopFloorInstrument::AudioMarkerResetTriggers() {
  if (AudioMarkerData* markers = audioMarkerData.Get()) markers->ResetTriggers();
}

void TopFloorMusicSequencer::Setup() {
  _musicPlayer = MusicPlayer::Instance();
  _levelManager = LevelManager::Instance();
  _currentLevelData = LevelManager::GetCurrentLevel();
  currentInstrumentsPlaying = initialInstrumentsPlaying;
  MusicPlayer* player = _musicPlayer.Get();
  for (const auto& handle : topFloorInstruments) {
    TopFloorInstrument* instrument = handle.Get();
    if (instrument == nullptr) continue;
    // The asset outlives the room, so a pointer from an earlier visit is cleared before the
    // lookup.
    instrument->musicLoopRef = nullptr;
    if (player == nullptr || !instrument->clip) continue;
    MusicLoop* loop = player->GetMusicLoopWithAudioClip(instrument->clip.Get());
    if (loop == nullptr) {
      loop = player->SetMusicTrack(instrument->clip.Get(), false);
      // A new loop takes up the stem's kept volume; one found in the player keeps its own until
      // Tick writes it.
      if (loop != nullptr) loop->volume = instrument->targetVolume;
    }
    instrument->musicLoopRef = loop;
  }
}

void TopFloorMusicSequencer::StopStem(TopFloorInstrument& instrument) {
  MusicLoop* loop = instrument.musicLoopRef;
  if (loop == nullptr) return;
  if (engine::AudioSource* source = loop->source.Get()) {
    source->Stop();
    source->SetClip(nullptr);
  }
  loop->clip = nullptr;
}

void TopFloorMusicSequencer::Unsetup() {
  // The loops belong to the player, so with it gone the pointers may only be cleared, not
  // followed.
  const bool playerAlive = _musicPlayer.Get() != nullptr;
  for (const auto& handle : topFloorInstruments) {
    TopFloorInstrument* instrument = handle.Get();
    if (instrument == nullptr) continue;
    // A stem still sounding when the room goes would loop on out of the player's reach.
    if (playerAlive && !IsCorridorClip(*instrument)) StopStem(*instrument);
    instrument->musicLoopRef = nullptr;
  }
}

bool TopFloorMusicSequencer::IsCorridorClip(const TopFloorInstrument& instrument) const {
  const TopFloorInstrument* corridor = corridorInstrument.Get();
  // Compares clips, not assets, so another instrument on the corridor's clip is spared as well.
  return corridor != nullptr && instrument.clip.Get() == corridor->clip.Get();
}

void TopFloorMusicSequencer::SetPuzzleTracks(TopFloorPuzzleMusicTrack* puzzleTrack) {
  if (inDebugMode) return;
  _currentPuzzleMusicTrack = puzzleTrack;
  if (puzzleTrack != nullptr && !puzzleTrack->puzzleMusic.empty()) {
    SelectMask(puzzleTrack->puzzleMusic.front().trackType);
  }
  // -1 lets the first NextPuzzleTrackSequence land on entry 0. With masks 1 and 33, this call
  // selects 1, the first step selects 1 again without effect, and the second selects 33.
  _currentPuzzleTrackIndex = -1;
}

void TopFloorMusicSequencer::NextPuzzleTrackSequence() {
  if (inDebugMode) return;
  ++_currentPuzzleTrackIndex;
  TopFloorPuzzleMusicTrack* track = _currentPuzzleMusicTrack.Get();
  // Past the last entry the index still counts up while the last mask stays.
  if (track == nullptr || _currentPuzzleTrackIndex >= static_cast<int>(track->puzzleMusic.size())) return;
  track->currentIndex = _currentPuzzleTrackIndex;
  SelectMask(track->puzzleMusic[static_cast<std::size_t>(_currentPuzzleTrackIndex)].trackType);
}

void TopFloorMusicSequencer::ResetPuzzleTracks() {
  if (inDebugMode) return;
  _currentPuzzleMusicTrack = nullptr;
  SelectMask(initialInstrumentsPlaying);
}

void TopFloorMusicSequencer::SyncToCorridor() {
  const TopFloorInstrument* corridor = corridorInstrument.Get();
  engine::AudioSource* corridorSource = corridor != nullptr ? SourceOf(*corridor) : nullptr;
  for (const auto& handle : topFloorInstruments) {
    TopFloorInstrument* instrument = handle.Get();
    if (instrument == nullptr || IsCorridorClip(*instrument) || instrument->musicLoopRef == nullptr) continue;
    // This silence lasts until FollowMask next writes the volume from targetVolume.
    instrument->musicLoopRef->volume = 0.0f;
    if (corridorSource == nullptr) continue;
    if (engine::AudioSource* source = SourceOf(*instrument)) source->SetTime(corridorSource->time());
    instrument->SetAudioMarkersToAudioSample(corridorSource->timeSamples());
  }
}

// targetVolume is left alone while leaving, so the curve scales a fixed level: at 0.4 a curve
// value of 0.5 gives 0.2. A stopped stem is no longer playing and is skipped on the next frame.
void TopFloorMusicSequencer::FadeOutForLeaving(float alpha) {
  const float f = leavingRoomFadeOut.Evaluate(alpha);
  for (const auto& handle : topFloorInstruments) {
    TopFloorInstrument* instrument = handle.Get();
    if (instrument == nullptr || IsCorridorClip(*instrument)) continue;
    engine::AudioSource* source = SourceOf(*instrument);
    if (source == nullptr || !source->isPlaying()) continue;
    instrument->musicLoopRef->volume = f * instrument->targetVolume;
    if (std::abs(f) < kSilent) StopStem(*instrument);
  }
  const TopFloorInstrument* corridor = corridorInstrument.Get();
  if (corridor != nullptr && corridor->musicLoopRef != nullptr) {
    const LevelData* level = _currentLevelData.Get();
    const float top = level != nullptr ? level->musicVolume : 1.0f;
    MusicLoop* loop = corridor->musicLoopRef;
    // Climbs by 1 / fadeInTime per second: with a time of 1, going from 0.4 to 1.0 takes 0.6
    // seconds.
    loop->volume = std::min(top, loop->volume + engine::Time::deltaTime() / fadeInTime);
  }
}

// The ramps are linear: with the default cap of 0.4 and fade times of 1, a stem needs 0.4 seconds
// either way. A mask changed midway turns the ramp round from its present volume, so there is no
// jump. Both fade times are divisors and must stay above zero.
void TopFloorMusicSequencer::FollowMask(float dt) {
  for (const auto& handle : topFloorInstruments) {
    TopFloorInstrument* instrument = handle.Get();
    if (instrument == nullptr) continue;
    const bool on = (currentInstrumentsPlaying & static_cast<std::int32_t>(instrument->trackType)) != 0;
    instrument->targetVolume = on ? std::min(maxTrackVolume, instrument->targetVolume + dt / fadeInTime)
                                  : std::max(0.0f, instrument->targetVolume - dt / fadeOutTime);
    if (instrument->musicLoopRef != nullptr) instrument->musicLoopRef->volume = instrument->targetVolume;
    instrument->AudioMarkerUpdate();
  }
}

void TopFloorMusicSequencer::Tick() {
  MusicPlayer* player = _musicPlayer.Get();
  if (player == nullptr) return;
  // Done once, and only after loading, since the stems' play positions are set to the corridor's
  // here.
  if (!_allTracksLoaded && player->IsAllTracksLoaded()) {
    _allTracksLoaded = true;
    SyncToCorridor();
  }
  LevelManager* levels = _levelManager.Get();
  const float alpha = levels != nullptr ? levels->GetTransitionAmount() : 0.0f;
  const bool leaving = levels != nullptr && levels->IsPreparingToLoadLevel();
  if (leaving) FadeOutForLeaving(alpha);
  // Written every frame, so the filter goes back to 0 along with alpha; halfway through a
  // transition it is 0.05.
  player->SetHighpassCutoff(kHighpassOnLeaving * alpha, false);
  // FollowMask would overwrite the leaving fade, so it is held back; it also waits while a scene
  // loads.
  if (leaving || (levels != nullptr && levels->IsLoadingScene())) return;
  FollowMask(engine::Time::deltaTime());
}

}  // namespace zanthe
