#pragma once
// Beat markers of one music clip. Whoever plays the clip feeds its playback position (in
// samples) to AudioMarkerUpdate every frame; OnMarkerTrigger fires once in every update that
// passed markers not yet fired in the current pass through the clip. A position that goes back
// (the loop wrapped, or a rewind) re-arms every marker. The triggered flags are runtime state
// on a shared asset, so whoever attaches the asset resets them first.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/base/event.h"
#include "engine/scene/asset.h"

namespace zanthe {

struct SampleMarker {
  std::int32_t sample = 0;  // from the start of the clip
  std::int32_t type = 0;    // the author's own kind
  bool triggered = false;   // fired in the current pass

  template <class V>
  void Visit(V& v) {
    v("sample", sample);
    v("type", type);
    v("triggered", triggered);
  }
};

class AudioMarkerData : public engine::Asset {
  ENGINE_OBJECT(AudioMarkerData, engine::Asset)

 public:
  // Subscribers outlive nothing: the asset lives for the whole run, so each one removes its
  // handler (by the id Add gave) when it is torn down. Changing the list while it fires is safe.
  using OnMarkerTriggerDelegate = engine::Event<>;

  engine::Handle<engine::AudioClip> audioClip;
  float bpm = 120.0f;
  std::vector<SampleMarker> markers;
  OnMarkerTriggerDelegate OnMarkerTrigger;

  template <class V>
  void Visit(V& v) {
    v("audioClip", audioClip);
    v("bpm", bpm);
    v("markers", markers);
  }

  static std::unique_ptr<AudioMarkerData> New() { return std::make_unique<AudioMarkerData>(); }

  // Without a subscriber nothing changes, the remembered position included.
  void AudioMarkerUpdate(std::int32_t timeSamples);
  void ResetTriggers();
  // After a jump (either way): only the markers at or after currentSample will fire.
  void SetAudioMarkersToAudioSample(std::int32_t currentSample);
  // Copies (not triggered) in list order.
  std::vector<SampleMarker> GetMarkersByType(std::int32_t markerType) const;

  // Authoring.
  void AddMarker(std::int32_t sample, std::int32_t type);
  // An index past the end appends; a negative one is ignored.
  void InsertMarker(std::int32_t sample, std::int32_t type, int index);
  // Indexes outside the list are ignored.
  void RemoveMarker(int index);
  // Indexes refer to the list before any removal; out-of-range ones are ignored.
  void RemoveMarkers(const std::vector<int>& indexes);
  void RemoveMarkersOfType(std::int32_t type);
  // Keeps minSample <= sample <= maxSample.
  void TrimMarkers(std::int32_t minSample, std::int32_t maxSample);
  void SortMarkersBySample();

  std::int32_t previousSample() const { return _previousSample; }

 private:
  std::int32_t _previousSample = 0;
};

}  // namespace zanthe
