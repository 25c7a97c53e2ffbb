#pragma once
// Makes the 3D physics components (bodies, colliders, joints) known to scene files by name.
namespace engine {

// Idempotent: call once at start-up, before any scene loads.
void RegisterPhysics3DTypes();

}  // namespace engine
