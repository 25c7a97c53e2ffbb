#pragma once

namespace zanthe {

// Every class-wide value of the game, from the kits up to the game root, back to its start-up
// state, layer by layer in the order the layers register their types: what one run (or test)
// left behind (the current and previous level, the scene queries' answers, the sound banks in
// use, the save manager and its open files, the analytics record) does not reach the next. The
// scene queries are left unanswered; registration wires them again. The program and the test
// sandbox call it through the host's start-up, app::GameProcess.
void ResetGameStatics();

}  // namespace zanthe
