#pragma once
// Makes the 2D physics components and assets known to scene and asset files by name.
namespace engine {

// Idempotent: call once at start-up, before any scene loads.
void RegisterPhysics2DTypes();

}  // namespace engine
