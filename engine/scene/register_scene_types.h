#pragma once
// Makes the scene module's own asset types (templates) known to asset files by name.
namespace engine {

// Idempotent: call once at start-up, before any scene or asset loads.
void RegisterSceneTypes();

}  // namespace engine
