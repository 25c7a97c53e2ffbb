#pragma once

namespace zanthe {

// Makes the props that follow the player's walk (lurkers, rail triggers, the stew pot)
// authorable in scene files.
void RegisterPropTypes();

}  // namespace zanthe
