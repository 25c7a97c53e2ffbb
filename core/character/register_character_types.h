#pragma once
// Makes the player character and its camera known to scene files by name.
namespace zanthe {

// Idempotent: call once at start-up, before any scene loads.
void RegisterCharacterTypes();

}  // namespace zanthe
