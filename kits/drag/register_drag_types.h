#pragma once
namespace zanthe {

// Makes the drag controllers authorable in scene files.
void RegisterDragTypes();

}  // namespace zanthe
