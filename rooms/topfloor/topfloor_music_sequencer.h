#pragma once
// The top floor's layered music: one song in stems that loop in step with the corridor's stem.
// A bit mask says which stems sound; each puzzle step selects the next mask of the object's
// list, and the stems fade towards a common level. Leaving the room fades them out while the
// corridor stem comes back to the level's volume.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/base/text.h"
#include "engine/math/animation_curve.h"
#include "engine/scene/data_asset.h"
#include "framework/behaviour/master_behaviour.h"
#include "kits/audio/audio_marker_data.h"

namespace zanthe {

class LevelData;
class LevelManager;
class MusicPlayer;
struct MusicLoop;

// Flags.
enum class TopFloorInstrumentType : std::int32_t {
  Synth01 = 1, Synth02 = 2, Arpeggio = 4, PedalSteel = 8, Tovvi = 16, Drums = 32, DrumsFiddly = 64
};
ENGINE_ENUM_NAMES(TopFloorInstrumentType, {TopFloorInstrumentType::Synth01, "Synth01"},
                  {TopFloorInstrumentType::Synth02, "Synth02"}, {TopFloorInstrumentType::Arpeggio, "Arpeggio"},
                  {TopFloorInstrumentType::PedalSteel, "PedalSteel"}, {TopFloorInstrumentType::Tovvi, "Tovvi"},
                  {TopFloorInstrumentType::Drums, "Drums"}, {TopFloorInstrumentType::DrumsFiddly, "DrumsFiddly"})

// One stem. `targetVolume` is its present volume, kept on the asset for the process.
class TopFloorInstrument : public engine::DataAsset {
  ENGINE_OBJECT(TopFloorInstrument, engine::DataAsset)

 public:
  TopFloorInstrumentType trackType = TopFloorInstrumentType::Synth01;
  engine::Handle<engine::AudioClip> clip;
  engine::Handle<AudioMarkerData> audioMarkerData;
  float targetVolume = 0.0f;
  MusicLoop* musicLoopRef = nullptr;  // the music player's record: they stay put while it lives

  template <class V>
  void Visit(V& v) {
    v("trackType", trackType);
    v("clip", clip);
    v("audioMarkerData", audioMarkerData);
    v("targetVolume", targetVolume);
  }

  void SetAudioMarkersToAudioSample(std::int32_t sample);
  void AudioMarkerUpdate();
  void AudioMarkerResetTriggers();
};

struct TopFloorPuzzleMusic {
  std::string sequenceName;
  std::int32_t trackType = 0;  // a mask of TopFloorInstrumentType

  template <class V>
  void Visit(V& v) {
    v("sequenceName", sequenceName);
    v("trackType", trackType);
  }
};

// One puzzle object's masks, in step order, then the finish and the ceremony's end.
class TopFloorPuzzleMusicTrack : public engine::DataAsset {
  ENGINE_OBJECT(TopFloorPuzzleMusicTrack, engine::DataAsset)

 public:
  std::vector<TopFloorPuzzleMusic> puzzleMusic;
  int currentIndex = 0;

  template <class V>
  void Visit(V& v) {
    v("puzzleMusic", puzzleMusic);
  }
};

class TopFloorMusicSequencer : public MasterBehaviour {
  ENGINE_OBJECT(TopFloorMusicSequencer, MasterBehaviour)

 public:
  bool inDebugMode = false;
  std::vector<engine::Handle<TopFloorInstrument>> topFloorInstruments;
  engine::Handle<TopFloorInstrument> corridorInstrument;
  std::int32_t initialInstrumentsPlaying = 0;
  float maxTrackVolume = 0.4f;
  float fadeInTime = 1.0f;   // seconds from silence to full
  float fadeOutTime = 1.0f;  // seconds from full to silence
  engine::AnimationCurve leavingRoomFadeOut;  // over the transition alpha

  template <class V>
  void Visit(V& v) {
    v("inDebugMode", inDebugMode);
    v("topFloorInstruments", topFloorInstruments);
    v("corridorInstrument", corridorInstrument);
    v("initialInstrumentsPlaying", initialInstrumentsPlaying);
    v("maxTrackVolume", maxTrackVolume);
    v("fadeInTime", fadeInTime);
    v("fadeOutTime", fadeOutTime);
    v("leavingRoomFadeOut", leavingRoomFadeOut);
  }

  std::int32_t currentInstrumentsPlaying = 0;

  // Finds or adds a music-player track for every stem (new ones loaded, not started).
  void Setup() override;
  // Stops and empties every stem but the corridor's, so none plays on after the room.
  void Unsetup() override;
  void Tick() override;

  void SetPuzzleTracks(TopFloorPuzzleMusicTrack* puzzleTrack);
  void NextPuzzleTrackSequence();
  void ResetPuzzleTracks();

  int currentPuzzleTrackIndex() const { return _currentPuzzleTrackIndex; }
  bool allTracksLoaded() const { return _allTracksLoaded; }

 private:
  // Changes the mask and journals the stems it lets sound.
  void SelectMask(std::int32_t mask);
  bool IsCorridorClip(const TopFloorInstrument& instrument) const;
  void SyncToCorridor();
  void FadeOutForLeaving(float alpha);
  void FollowMask(float dt);
  static void StopStem(TopFloorInstrument& instrument);

  engine::Handle<MusicPlayer> _musicPlayer;
  engine::Handle<LevelManager> _levelManager;
  engine::Handle<LevelData> _currentLevelData;
  engine::Handle<TopFloorPuzzleMusicTrack> _currentPuzzleMusicTrack;
  int _currentPuzzleTrackIndex = -1;
  bool _allTracksLoaded = false;
};

}  // namespace zanthe
