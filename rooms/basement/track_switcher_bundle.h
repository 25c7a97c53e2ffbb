#pragma once
// The basement's songs as bundles of stems: each object puts one clip and its beat markers on
// one stem, and a bundle loads, frees or switches in all of its clips together.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/scene/data_asset.h"
#include "kits/audio/audio_marker_data.h"
#include "rooms/basement/instrument_track_object.h"
#include "rooms/basement/song_progression_effect.h"

namespace zanthe {

class TrackSwitcherObject : public engine::DataAsset {
  ENGINE_OBJECT(TrackSwitcherObject, engine::DataAsset)

 public:
  engine::Handle<InstrumentTrackObject> trackObject;  // the stem it serves
  engine::Handle<engine::AudioClip> switchClip;
  engine::Handle<AudioMarkerData> audioMarkerData;

  template <class V>
  void Visit(V& v) {
    v("trackObject", trackObject);
    v("switchClip", switchClip);
    v("audioMarkerData", audioMarkerData);
  }

  void Preload();
  void Unload();
  // Its clip on the stem's source and its markers on the stem.
  void Switch();
  bool IsLoaded() const;
};

class TrackSwitcherBundle : public engine::DataAsset {
  ENGINE_OBJECT(TrackSwitcherBundle, engine::DataAsset)

 public:
  std::vector<engine::Handle<TrackSwitcherObject>> trackSwitcherObjects;
  engine::Handle<SongProgressionEffectObject> starPattern01;  // the cave's look for this song

  template <class V>
  void Visit(V& v) {
    v("trackSwitcherObjects", trackSwitcherObjects);
    v("starPattern01", starPattern01);
  }

  void PreloadAll();
  void UnloadAll();
  void SwitchAll();
  // Every clip of the bundle has its audio data.
  bool IsAllLoaded() const;
  bool Uses(const engine::AudioClip* clip) const;
  // Frees this bundle's clips that `next` does not use.
  void UnloadAllNotUsedBy(const TrackSwitcherBundle& next);
};

}  // namespace zanthe
