#pragma once

namespace zanthe {

// Registers the room audio controller bases and the particle sound parts for scene files.
void RegisterAudioControllerTypes();

}  // namespace zanthe
