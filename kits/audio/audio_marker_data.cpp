/*
 * Fires an event when a clip's playback position passes its sample markers, once per marker and
 * pass. AudioMarkerUpdate compares each position with the previous one, so the remembered position
 * and the triggered flags have to change together on a jump. The other methods edit the marker
 * list, which needs no order because each update scans all of it.
 */
#include "kits/audio/audio_marker_data.h"

#include <algorithm>

namespace zanthe {

void AudioMarkerData::AudioMarkerUpdate(std::int32_t timeSamples) {
  if (OnMarkerTrigger.Count() == 0) return;
  // Positions 900 and then 100 read as a wrap: every flag clears, and a marker at 50 fires again
  // in this same update.
  if (timeSamples < _previousSample) ResetTriggers();
  bool fired = false;
  for (SampleMarker& m : markers) {
    // Strictly less: a marker at 100 waits at position 100 and fires from 101 on.
    if (m.sample < timeSamples && !m.triggered) {
      m.triggered = true;
      fired = true;
    }
  }
  _previousSample = timeSamples;
  // Invoked after the loop, so a handler may edit the marker list without upsetting the iteration.
  if (fired) OnMarkerTrigger.Invoke();
}

void AudioMarkerData::ResetTriggers() {
  for (SampleMarker& m : markers) m.triggered = false;
}

void AudioMarkerData::SetAudioMarkersToAudioSample(std::int32_t currentSample) {
  for (SampleMarker& m : markers) m.triggered = m.sample < currentSample;
  // The jump is the new reference: a jump back must not read as a loop and re-arm the markers
  // just marked as passed.
  _previousSample = currentSample;
}

std::vector<SampleMarker> AudioMarkerData::GetMarkersByType(std::int32_t markerType) const {
  std::vector<SampleMarker> out;
  for (const SampleMarker& m : markers) {
    if (m.type == markerType) out.push_back({m.sample, m.type, false});
  }
  return out;
}

void AudioMarkerData::AddMarker(std::int32_t sample, std::int32_t type) { markers.push_back({sample, type, false}); }

void AudioMarkerData::InsertMarker(std::int32_t sample, std::int32_t type, int index) {
  if (index < 0) return;
  const auto at = std::min(static_cast<std::size_t>(index), markers.size());
  markers.insert(markers.begin() + static_cast<std::ptrdiff_t>(at), SampleMarker{sample, type, false});
}

void AudioMarkerData::RemoveMarker(int index) {
  if (index < 0 || static_cast<std::size_t>(index) >= markers.size()) return;
  markers.erase(markers.begin() + index);
}

void AudioMarkerData::RemoveMarkers(const std::vector<int>& indexes) {
  // One flag per original position, so a repeated index removes a single marker: {1, 1} on three
  // markers leaves two.
  std::vector<bool> drop(markers.size(), false);
  for (int i : indexes) {
    if (i >= 0 && static_cast<std::size_t>(i) < markers.size()) drop[static_cast<std::size_t>(i)] = true;
  }
  std::size_t i = 0;
  std::erase_if(markers, [&](const SampleMarker&) { return drop[i++]; });
}

void AudioMarkerData::RemoveMarkersOfType(std::int32_t type) {
  std::erase_if(markers, [type](const SampleMarker& m) { return m.type == type; });
}

void AudioMarkerData::TrimMarkers(std::int32_t minSample, std::int32_t maxSample) {
  std::erase_if(markers, [&](const SampleMarker& m) { return m.sample < minSample || m.sample > maxSample; });
}

void AudioMarkerData::SortMarkersBySample() {
  if (markers.size() <= 1) return;
  // Stable, so markers on the same sample keep their list order.
  std::stable_sort(markers.begin(), markers.end(),
                   [](const SampleMarker& a, const SampleMarker& b) { return a.sample < b.sample; });
}

}  // namespace zanthe
