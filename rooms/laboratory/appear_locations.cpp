/*
 * Finds the entry for a screen and picks one of its places by weighted chance. A screen with no
 * entry gives null.
 */
#include "rooms/laboratory/appear_locations.h"

#include "engine/base/log.h"
#include "engine/math/random.h"

namespace zanthe {

AppearLocations::AppearLocation* AppearLocations::RoomAppearLocations::GetLocation(bool onlyNonMixpanelCoveringLocations) {
  if (appearLocations.empty()) {
    engine::Debug::LogWarning("AppearLocations: a screen without places to appear");
    return nullptr;
  }
  // Takes the first suitable place in list order, ignoring weights; if there is none, the normal
  // draw follows.
  if (onlyNonMixpanelCoveringLocations) {
    for (AppearLocation& place : appearLocations) {
      if (!place.doNotSelectIfMonsterCoversMixpanel) return &place;
    }
  }
  float total = 0.0f;
  for (const AppearLocation& place : appearLocations) total += place.appearProbability;
  float r = engine::Random::Range(0.0f, total);
  for (AppearLocation& place : appearLocations) {
    // With weights 1 and 3 and r = 2.5, the first leaves 1.5 and the second goes below zero, so
    // the second wins. A weight of 0 is never chosen here.
    r -= place.appearProbability;
    if (r < 0.0f) return &place;
  }
  // r landed exactly on the total (all weights 0 among them).
  return &appearLocations[static_cast<std::size_t>(engine::Random::Range(0, static_cast<int>(appearLocations.size())))];
}

AppearLocations::AppearLocation* AppearLocations::GetAppearLocation(LaboratoryLocation location,
                                                                    bool onlyNonMixpanelCoveringLocations) {
  for (RoomAppearLocations& room : appearLocations) {
    if (room.location == location) return room.GetLocation(onlyNonMixpanelCoveringLocations);
  }
  return nullptr;
}

}  // namespace zanthe
