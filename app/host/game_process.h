#pragma once
// The program's start-up, which the tests share so that both run the game from the same state:
// every process-wide service of the engine and every class-wide value of the game back to its
// start-up state, background jobs inline or threaded, and every layer's types registered with
// the kits wired to the game root. One at a time, made before the Runtime and ended after it;
// ending it puts everything back.
#include <string>

#include "engine/loop/process_services.h"

namespace app {

class GameProcess {
 public:
  explicit GameProcess(engine::ProcessOptions options = {});
  ~GameProcess();
  GameProcess(const GameProcess&) = delete;
  GameProcess& operator=(const GameProcess&) = delete;

  // The save file lives under "<dataDir>/data"; the stored settings in "<dataDir>/settings.json",
  // beside it, never inside, so that wiping the game's data leaves them alone. Creates the data
  // folder; false, with the reason in `error`, when it cannot be used.
  bool UseDataFolder(const std::string& dataDir, std::string* error);

 private:
  engine::ProcessServices services_;
};

}  // namespace app
