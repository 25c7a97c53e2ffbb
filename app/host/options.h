#pragma once
// The program's command line.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/wall_clock.h"

namespace app {

#ifdef ZANTHE_DEVELOPER_BUILD
inline constexpr bool kDeveloperBuild = true;
#else
inline constexpr bool kDeveloperBuild = false;
#endif

struct Options {
  std::int64_t frames = -1;
  float seconds = -1.0f;
  float frameTime = 1.0f / 60.0f;
  bool realTime = false;
  std::string touchScript;
  std::string dataDir;
  std::string assetsDir;  // empty: the assets installed beside the program
  std::string deviceProfile;
  std::string audioOut;  // offline render of the sound to this WAV file
  std::string demo;      // a built-in demo scene to run instead of the default one
  std::string scene;     // a scene file to load and run instead of a demo
  std::vector<std::string> watch;  // objects whose moves, presses and openings go to the journal
  int level = 0;         // build index the game starts at (the start-up scene)
  int seed = 0;
  // --clock HH:MM: the local time of day the game's clock starts at (then moves with game time).
  std::optional<engine::ClockReading> clock;
  bool quiet = false;
  bool headless = false;     // never open a window, even with a display
  bool developer = kDeveloperBuild;  // the developer tools (HUD, log console, FPS counter)
  std::string recordTouches;  // write the window's touches to this touch script
  std::string promoUrl;       // a stand-in of the cross-promotion service at this address
  bool skipIntro = false;     // the intro movie ends at once
  bool noTouchScript = false;  // no script, not even the main road's
  // The default run: the game from the start-up scene with no script named, so the main road's
  // script taps the title's play button; and no length named.
  bool mainRoad = false;
  bool lengthGiven = false;
  bool window = false;       // set by FrameHost::Open when the run has a window
  bool help = false;
  bool version = false;
};

// The script of the default run, in the assets folder.
inline constexpr const char* kMainRoadScript = "scripts/main_road.touches";
// How long the default run lasts headless: start-up, title and into the lobby.
inline constexpr float kMainRoadSeconds = 10.0f;

// Parses argv; on a bad flag returns nullopt and puts a one-line reason in `error`.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error);

// What --help tells beyond the flags: the build list's level names by index (empty when the
// assets could not be read), and where the data and assets folders are.
struct HelpFacts {
  std::vector<std::string> levels;
  std::string dataDir;
  std::string assetsDir;
};
std::string UsageText(const HelpFacts& facts);
std::string VersionText();

// $XDG_DATA_HOME/zanthe, else ~/.local/share/zanthe, else ./zanthe-data.
std::string DefaultDataDir();

}  // namespace app
