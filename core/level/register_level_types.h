#pragma once
// Makes the level flow (level data, level manager, loader colliders, loading screen) known to
// scene and asset files by name.
namespace zanthe {

// Idempotent: call once at start-up, before any scene loads.
void RegisterLevelTypes();

}  // namespace zanthe
