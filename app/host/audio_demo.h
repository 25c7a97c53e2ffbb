#pragma once
// A short scene that plays the placeholder sounds through the audio engine: music stems started
// together once decoded, effects on the drum stem's beat markers, a wind loop circling the
// listener, and the music mixer's low-pass and reverb swept by name. Rendered with --audio-out
// it leaves a WAV file that plays all of this.
#include <string>

namespace app {

// Loads the sounds from <assets root>/audio/placeholder; false with a reason when they are missing.
bool BuildAudioDemo(const std::string& assetsRoot, std::string* error);

}  // namespace app
