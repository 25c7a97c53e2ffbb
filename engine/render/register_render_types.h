#pragma once
// Makes the render components and asset types known to scene and asset files by name.
namespace engine {

// Idempotent: call once at start-up, before any scene or asset loads.
void RegisterRenderTypes();

}  // namespace engine
