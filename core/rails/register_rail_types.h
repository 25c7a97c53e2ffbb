#pragma once
// Makes the rails, splines and their extensions known to scene files by name.
namespace zanthe {

// Idempotent: call once at start-up, before any scene loads.
void RegisterRailTypes();

}  // namespace zanthe
