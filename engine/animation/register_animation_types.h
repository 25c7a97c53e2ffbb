#pragma once
// Makes the animation components and assets (clips, controllers) known to scene and asset files
// by name.
namespace engine {

// Idempotent: call once at start-up, before any scene or asset loads.
void RegisterAnimationTypes();

}  // namespace engine
