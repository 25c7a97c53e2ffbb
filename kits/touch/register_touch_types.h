#pragma once

namespace zanthe {

// Registers the touch dispatcher for scene files.
void RegisterTouchTypes();

}  // namespace zanthe
