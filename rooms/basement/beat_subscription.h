#pragma once
// A listener to a stem's beats that stays with the stem: a song switch puts other markers on
// the stem, so the listener moves to them, and it always leaves the markers it joined (those
// outlive every scene), never whichever the stem carries at the time.
#include <functional>

#include "engine/base/event.h"
#include "rooms/basement/instrument_track_object.h"

namespace zanthe {

class BeatSubscription {
 public:
  // Joins the markers `track` carries now, leaving the ones joined before; nothing when they
  // are the same. Without a track or markers, only leaves.
  void Follow(const InstrumentTrackObject* track, std::function<void()> onBeat);
  void Leave();
  // The markers joined; none when none are.
  AudioMarkerData* joined() const { return joined_.Get(); }

 private:
  engine::Handle<AudioMarkerData> joined_;
  engine::Subscription subscription_;
};

}  // namespace zanthe
