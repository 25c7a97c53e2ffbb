#pragma once
namespace zanthe {

// Registers the component types of the input layer above the touch dispatcher.
void RegisterInputTypes();

}  // namespace zanthe
