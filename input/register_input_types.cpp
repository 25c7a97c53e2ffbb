/*
 * Runs the two registration steps of the input layer, drag types before interactible types.
 */
#include "input/register_input_types.h"

#include "input/drag/register_drag_types.h"
#include "input/interactibles/register_interactible_types.h"

namespace zanthe {

void RegisterInputTypes() {
  RegisterDragTypes();
  RegisterInteractibleTypes();
}

}  // namespace zanthe
