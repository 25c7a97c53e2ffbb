#pragma once

namespace zanthe {

// The sound kit's class-wide values back to their start-up state: loops at full volume, music
// on, no room bank in use (so no bank reference still points at the last run's banks).
void ResetSoundStatics();

}  // namespace zanthe
