/*
 * Brings the process to a known start state and clears it again. The services member is built
 * before the constructor body and destroyed after the destructor body, so both sets of static
 * resets run while the services exist.
 */
#include "app/host/game_process.h"

#include "app/host/game_types.h"
#include "core/game/game_statics.h"
#include "devtools/hud/developer_tools.h"
#include "engine/platform/application.h"
#include "engine/platform/files.h"
#include "engine/platform/player_prefs.h"
#include "rooms/frontend/lobby.h"

namespace app {

GameProcess::GameProcess(engine::ProcessOptions options) : services_(options) {
  zanthe::ResetGameStatics();
  zanthe::ResetFrontendStatics();
  zanthe::ResetDevtoolsStatics();
  RegisterGameTypes();
}

// The game's values, then the engine's services (as the member goes): the start-up reversed.
GameProcess::~GameProcess() {
  zanthe::ResetDevtoolsStatics();
  zanthe::ResetFrontendStatics();
  zanthe::ResetGameStatics();
}

// `error` must not be null: it is written on failure, and then neither path has been changed.
bool GameProcess::UseDataFolder(const std::string& dataDir, std::string* error) {
  const std::string persistent = dataDir + "/data";
  if (!engine::Files::CreateDirectories(persistent)) {
    *error = "cannot create the data folder '" + persistent + "'";
    return false;
  }
  engine::Application::SetPersistentDataPath(persistent);
  engine::PlayerPrefs::SetStoragePath(dataDir + "/settings.json");
  return true;
}

}  // namespace app
