#pragma once
// The one place where the game root answers what the layers below it ask of the level flow and
// the scene's game root, and where the save manager's wipe reloads the scene. The program calls
// it once at start-up, after registration.
namespace zanthe {

void WireKitsToGame();

}  // namespace zanthe
