/*
 * Does nothing unless the developer option is set; otherwise installs the tools and logs how to
 * open them.
 */
#include "app/host/developer_option.h"

#include "devtools/hud/developer_tools.h"
#include "engine/base/log.h"

namespace app {

bool StartDeveloperTools(const Options& options) {
  if (!options.developer) return false;
  zanthe::DeveloperTools::Install();
  engine::Debug::Log("developer: tools on (five fingers or Q+A open the HUD)");
  return true;
}

}  // namespace app
