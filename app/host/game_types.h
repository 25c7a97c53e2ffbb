#pragma once

namespace app {

// Registers every layer's component and asset types with the scene files, in layer order, then
// lets the game root answer the kits' scene queries. Idempotent; the program and the tests
// start the game this one way.
void RegisterGameTypes();

}  // namespace app
