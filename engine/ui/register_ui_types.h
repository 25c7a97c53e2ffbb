#pragma once
// Makes the widget and font types known to scene and asset files by name.
namespace engine {

// Idempotent; called by RegisterEngineTypes.
void RegisterUiTypes();

}  // namespace engine
