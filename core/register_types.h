#pragma once
// Makes the game core's component and data-asset types known to scene and asset files.
namespace zanthe {

// Idempotent. Registers the engine's types too.
void RegisterCoreTypes();

}  // namespace zanthe
