#include "app/host/options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace app {
namespace {

template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

}  // namespace

const char* UsageText() {
  return
      "Usage: zanthe [options]\n"
      "Runs the game in a window when there is a display ($DISPLAY or $WAYLAND_DISPLAY), headless\n"
      "otherwise, and prints a journal of what happened.\n"
      "\n"
      "  --frames N          run N frames (default 120 when no --seconds is given)\n"
      "  --seconds S         run S seconds of game time\n"
      "  --frame-time S      seconds per frame in fixed-time mode, the frame pace in a window\n"
      "                      (default 0.016667)\n"
      "  --real-time         pace frames by the wall clock instead of a fixed frame time\n"
      "  --touch-script F    feed touches from F: lines of 'time finger phase x y'\n"
      "                      (phase: began, moved, stationary, ended, canceled; '#' comments)\n"
      "  --seed N            seed of the global random generator (default 0)\n"
      "  --data-dir D        folder for the save file and stored settings\n"
      "                      (default $XDG_DATA_HOME/zanthe)\n"
      "  --device-profile F  JSON file describing the device (screen, memory, GPU)\n"
      "  --audio-out F       render the sound to the WAV file F instead of a device\n"
      "  --level N           start the game at the level of build index N (default 2, the lobby)\n"
      "  --demo NAME         run a built-in demo scene instead of the game (engine, animation, audio,\n"
      "                      physics)\n"
      "  --scene F           load the scene file F and run it; a broken file is an error\n"
      "  --watch A,B         journal what the named objects of a --scene do (moves, button\n"
      "                      presses, door openings)\n"
      "  --headless          run without a window even when there is a display\n"
      "  --record-touches F  write what the mouse and fingers do in the window to the touch\n"
      "                      script F (replay it with --touch-script F)\n"
      "  --quiet             print no journal\n"
      "  --help              show this text\n";
}

namespace {

std::vector<std::string> SplitNames(const std::string& list) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= list.size()) {
    const std::size_t end = std::min(list.find(',', start), list.size());
    if (end > start) names.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

}  // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error) {
  Options o;
  auto fail = [&](const std::string& why) -> std::optional<Options> {
    if (error != nullptr) *error = why;
    return std::nullopt;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&]() -> const std::string* { return i + 1 < args.size() ? &args[++i] : nullptr; };
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--real-time") {
      o.realTime = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--quiet") {
      o.quiet = true;
    } else if (a == "--frames" || a == "--seconds" || a == "--frame-time" || a == "--seed" ||
               a == "--touch-script" || a == "--data-dir" || a == "--device-profile" || a == "--audio-out" ||
               a == "--demo" || a == "--scene" || a == "--level" || a == "--watch" ||
               a == "--record-touches") {
      const std::string* v = value();
      if (v == nullptr) return fail(a + " needs a value");
      if (a == "--frames") {
        if (!ParseNumber(*v, o.frames) || o.frames < 0) return fail("--frames takes a whole number >= 0, not '" + *v + "'");
      } else if (a == "--seconds") {
        if (!ParseNumber(*v, o.seconds) || !(o.seconds >= 0) || !std::isfinite(o.seconds)) return fail("--seconds takes a number >= 0, not '" + *v + "'");
      } else if (a == "--frame-time") {
        if (!ParseNumber(*v, o.frameTime) || !(o.frameTime > 0) || o.frameTime > 1) return fail("--frame-time takes a number in (0, 1], not '" + *v + "'");
      } else if (a == "--seed") {
        if (!ParseNumber(*v, o.seed)) return fail("--seed takes a whole number, not '" + *v + "'");
      } else if (a == "--touch-script") {
        o.touchScript = *v;
      } else if (a == "--record-touches") {
        if (v->empty()) return fail("--record-touches needs a file name");
        o.recordTouches = *v;
      } else if (a == "--data-dir") {
        o.dataDir = *v;
      } else if (a == "--audio-out") {
        if (v->empty()) return fail("--audio-out needs a file name");
        o.audioOut = *v;
      } else if (a == "--level") {
        if (!ParseNumber(*v, o.level) || o.level < 0) return fail("--level takes a build index >= 0, not '" + *v + "'");
      } else if (a == "--demo") {
        o.demo = *v;
      } else if (a == "--scene") {
        if (v->empty()) return fail("--scene needs a file name");
        o.scene = *v;
      } else if (a == "--watch") {
        o.watch = SplitNames(*v);
        if (o.watch.empty()) return fail("--watch needs object names, comma separated");
      } else {
        o.deviceProfile = *v;
      }
    } else {
      return fail("unknown option '" + a + "' (see --help)");
    }
  }
  if (o.frames < 0 && o.seconds < 0) o.frames = 120;
  if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
  return o;
}

std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') return std::string(xdg) + "/zanthe";
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return std::string(home) + "/.local/share/zanthe";
  return "zanthe-data";
}

}  // namespace app
