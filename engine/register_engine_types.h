#pragma once
// Makes every engine component and asset type known to scene and asset files by name.
namespace engine {

// Idempotent: call once at start-up, before any scene or asset loads.
void RegisterEngineTypes();

}  // namespace engine
