#pragma once
// Registers every component and asset type of the scene, render and 3D-collider modules with
// the scene loader and the asset database. Safe to call more than once.
namespace engine {

void RegisterSceneTypes();

}  // namespace engine
