/*
 * Builds the save path on each call; nothing is cached or created here.
 */
#include "core/save/file_paths.h"

#include "engine/platform/application.h"

namespace zanthe {

std::string FilePaths::ApplicationSaveData() {
  return engine::Application::persistentDataPath() + "/application/application.data";
}

}  // namespace zanthe
