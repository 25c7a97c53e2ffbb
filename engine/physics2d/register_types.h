#pragma once
// Makes the physics components and assets known to scene files by name.
namespace engine {

// Idempotent: call once at start-up, before any scene loads.
void RegisterPhysicsTypes();

}  // namespace engine
