/*
 * Holds at most one subscription, together with the markers it was made on.
 */
#include "rooms/basement/beat_subscription.h"

#include <utility>

namespace zanthe {

void BeatSubscription::Follow(const InstrumentTrackObject* track, std::function<void()> onBeat) {
  AudioMarkerData* markers = track != nullptr ? track->audioMarkerData.Get() : nullptr;
  // With unchanged markers the earlier callback stays and the new one is dropped, so repeated
  // calls do not stack listeners.
  if (markers == joined_.Get() && markers != nullptr) return;
  Leave();
  if (markers == nullptr) return;
  subscription_ = markers->OnMarkerTrigger.Subscribe(std::move(onBeat));
  joined_ = markers;
}

void BeatSubscription::Leave() {
  subscription_.Reset();
  joined_ = nullptr;
}

}  // namespace zanthe
