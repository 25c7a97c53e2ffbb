#pragma once
namespace zanthe {

// The effect groups and the particle data base, by the names the scene and asset files use.
void RegisterEffectsTypes();

}  // namespace zanthe
