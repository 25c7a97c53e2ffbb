#pragma once
// Makes the cameras known to scene files by name.
namespace zanthe {

// Idempotent: call once at start-up, before any scene loads.
void RegisterCameraTypes();

}  // namespace zanthe
