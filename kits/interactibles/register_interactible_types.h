#pragma once

namespace zanthe {

// Makes the touchable props authorable in scene files.
void RegisterInteractibleTypes();

}  // namespace zanthe
