#pragma once
// Makes the device adaptation (screen aspect, notch, viewport anchors, device locks and their
// filters) known to scene and asset files by name.
namespace zanthe {

// Idempotent: call once at start-up, before any scene loads.
void RegisterDeviceTypes();

}  // namespace zanthe
