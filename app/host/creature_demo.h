#pragma once
// A scene made in code that shows the creature kit and its neighbours: a monster whose toucher
// records a poke and whose head then follows the finger, a ball falling onto the floor with a
// blob shadow under it, and a verlet rope swinging down from a pin, each reported in the journal.
namespace app {

void BuildCreatureDemo();

}  // namespace app
