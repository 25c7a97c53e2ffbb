#pragma once
// Makes the particle, trail and line components known to scene files by name.
namespace engine {

// Idempotent: call once at start-up, before any scene loads.
void RegisterParticleTypes();

}  // namespace engine
