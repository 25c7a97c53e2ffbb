#pragma once
// Makes the scene root, rooms and their markers, the GUIs and corridors known to scene files by
// name.
namespace zanthe {

// Idempotent: call once at start-up, before any scene loads.
void RegisterGameRootTypes();

}  // namespace zanthe
