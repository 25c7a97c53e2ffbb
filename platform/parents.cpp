/*
 * Passes requests to show or hide the parents' tile to Native, and does nothing when the
 * controller has none.
 */
#include "platform/parents.h"

#include "engine/platform/player_prefs.h"
#include "platform/controller.h"
#include "platform/native.h"

namespace zanthe {

bool Parents::ForParentsEnabled() { return engine::PlayerPrefs::GetInt(ParentsPrefsKey, 1) != 0; }

void Parents::TurnContentOn(bool animated) {
  if (!ForParentsEnabled()) return;
  if (Native* native = Controller::NativeOrNull()) native->ShowParentsTile(animated);
}

// The stored setting is not consulted here, so a tile already shown can still be hidden after the
// setting is turned off.
void Parents::TurnContentOff(bool animated) {
  if (Native* native = Controller::NativeOrNull()) native->HideParentsTile(animated);
}

void Parents::Clear() {
  StopAllRoutines();
  Error.clear();
}

std::string Parents::ImageUrl() { return Controller::GetPlatformData().ParentsURL; }

}  // namespace zanthe
