/*
 * Finds the program's folder through Linux's /proc/self/exe link and derives the assets folder
 * from it.
 */
#include "app/host/program_paths.h"

#include <filesystem>

namespace app {

std::string ProgramDir() {
  std::error_code ec;
  const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
  return ec ? std::string() : self.parent_path().string();
}

std::string InstalledAssetsDir() {
  const std::string dir = ProgramDir();
  // Without a program folder, "assets" is looked up in the working directory.
  if (dir.empty()) return "assets";
  return (std::filesystem::path(dir) / ZANTHE_ASSETS_FROM_BIN).lexically_normal().string();
}

}  // namespace app
