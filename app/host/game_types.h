#pragma once

namespace app {

// Registers every layer's component and asset types with the scene files, in layer order, then
// lets the game root answer the kits' scene queries. Idempotent; app::GameProcess calls it as
// the program and the tests start.
void RegisterGameTypes();

}  // namespace app
