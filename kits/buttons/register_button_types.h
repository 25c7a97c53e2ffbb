#pragma once

namespace zanthe {

// Makes the touch buttons authorable in scene files.
void RegisterButtonTypes();

}  // namespace zanthe
