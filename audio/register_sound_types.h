#pragma once

namespace zanthe {

// Registers the sound assets, banks and the sound-effect engine for scene and asset files.
void RegisterSoundTypes();

}  // namespace zanthe
