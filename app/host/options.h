#pragma once
// The program's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace app {

struct Options {
  std::int64_t frames = -1;
  float seconds = -1.0f;
  float frameTime = 1.0f / 60.0f;
  bool realTime = false;
  std::string touchScript;
  std::string dataDir;
  std::string deviceProfile;
  int seed = 0;
  bool quiet = false;
  bool help = false;
};

// Parses argv; on a bad flag returns nullopt and puts a one-line reason in `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error);
const char* UsageText();
// $XDG_DATA_HOME/zanthe, else ~/.local/share/zanthe, else ./zanthe-data.
std::string DefaultDataDir();

}  // namespace app
