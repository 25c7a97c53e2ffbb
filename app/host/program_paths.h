#pragma once
// Where the program's own files are: found from the program's location, so that an installed
// copy runs from any directory and a build tree runs against the source assets.
#include <string>

namespace app {

// The folder of the running program ("" when the system does not say).
std::string ProgramDir();
// The assets folder installed with the program (in a build tree, a link to the source assets).
std::string InstalledAssetsDir();

}  // namespace app
