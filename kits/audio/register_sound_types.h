#pragma once

namespace zanthe {

// Registers the sound assets, banks, the sound-effect engine, the music player and beat markers
// for scene and asset files.
void RegisterSoundTypes();

}  // namespace zanthe
