#pragma once
// Makes the audio components and assets (clip files, mixers) known to scene and asset files by
// name.
namespace engine {

// Idempotent: call once at start-up, before any scene or asset loads.
void RegisterAudioTypes();

}  // namespace engine
