#pragma once
// Makes the game core's component and data-asset types known to scene and asset files.
namespace zanthe {

// Idempotent. Registers the game core's own types only; the layers below register theirs.
void RegisterCoreTypes();

}  // namespace zanthe
