/*
 * Turns the command line into an Options value and writes the help and version texts. ParseOptions
 * handles plain switches itself and looks up flags that take a value in the ValueFlags table,
 * whose readers check the text and store it. The first refusal ends the parse with a one-line
 * reason. Once all arguments are read, it derives the run's kind, length and data folder from what
 * was and was not given.
 */
#include "app/host/options.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <map>

#include "engine/base/time.h"

namespace app {
namespace {

// The whole text must be the number: "12x", " 12" and "+12" are refused, as is a value too large
// for T. `out` may already hold 12 after "12x" fails, which does no harm because ParseOptions then
// drops the whole Options.
template <class T>
bool ParseNumber(const std::string& text, T& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end;
}

// Four decimals, so that 1/60 reads 0.0167, as in the help text.
std::string Seconds(float s) {
  char text[32];
  std::snprintf(text, sizeof text, "%.4f", static_cast<double>(s));
  return text;
}

// Empty pieces are dropped and spaces are kept: "A,,B" gives A and B, "A, B" gives "A" and " B".
std::vector<std::string> SplitNames(const std::string& list) {
  std::vector<std::string> names;
  std::size_t start = 0;
  while (start <= list.size()) {
    // Without a further comma, find returns npos and min turns it into the list's end; start then
    // becomes size + 1, which ends the loop.
    const std::size_t end = std::min(list.find(',', start), list.size());
    if (end > start) names.push_back(list.substr(start, end - start));
    start = end + 1;
  }
  return names;
}

// Reads one flag's value into the options; "" or the reason it was refused.
using ValueReader = std::function<std::string(const std::string& value, Options& o)>;

std::string Refuse(const char* flag, const char* takes, const std::string& value) {
  return std::string(flag) + " takes " + takes + ", not '" + value + "'";
}

// Makes a reader that stores the text as it is and refuses nothing; ParseOptions has already
// turned away an empty value.
ValueReader Text(std::string Options::*field) {
  return [field](const std::string& v, Options& o) {
    o.*field = v;
    return std::string();
  };
}

// The table of flags that need a value, built on first use and then shared. An entry here is
// enough for ParseOptions to accept a flag, but UsageText is written by hand and needs its own
// line. Each reader returns "" for success, so a refusal must have a non-empty reason.
const std::map<std::string, ValueReader>& ValueFlags() {
  static const std::map<std::string, ValueReader> flags{
      {"--frames",
       [](const std::string& v, Options& o) {
         // Negative numbers are refused because -1 in the options means that no length was given.
         // 0 is accepted and counts as a given length.
         return ParseNumber(v, o.frames) && o.frames >= 0 ? "" : Refuse("--frames", "a whole number >= 0", v);
       }},
      {"--seconds",
       [](const std::string& v, Options& o) {
         // from_chars also reads "inf" and "nan" for a float. "nan" fails the comparison with 0,
         // but "inf" passes it, hence the isfinite test.
         return ParseNumber(v, o.seconds) && o.seconds >= 0 && std::isfinite(o.seconds)
                    ? ""
                    : Refuse("--seconds", "a number >= 0", v);
       }},
      {"--frame-time",
       [](const std::string& v, Options& o) {
         // A longer frame would be cut to the game clock's cap, so the run would not be the
         // one asked for.
         static const std::string takes =
             "seconds above 0 and at most " + Seconds(engine::Time::kMaximumDeltaTime) + " (the longest frame the game clock takes)";
         // The cap itself is allowed. "nan" and "inf" need no test of their own, as each fails one
         // of the two comparisons.
         return ParseNumber(v, o.frameTime) && o.frameTime > 0 && o.frameTime <= engine::Time::kMaximumDeltaTime
                    ? ""
                    : Refuse("--frame-time", takes.c_str(), v);
       }},
      {"--seed",
       [](const std::string& v, Options& o) { return ParseNumber(v, o.seed) ? "" : Refuse("--seed", "a whole number", v); }},
      {"--level",
       [](const std::string& v, Options& o) {
         // The upper end is not checked here, since the build list is not known while parsing.
         return ParseNumber(v, o.level) && o.level >= 0 ? "" : Refuse("--level", "a build index >= 0", v);
       }},
      {"--watch",
       [](const std::string& v, Options& o) {
         // A value of commas alone leaves no names and is refused.
         o.watch = SplitNames(v);
         return o.watch.empty() ? "--watch needs object names, comma separated" : "";
       }},
      {"--clock",
       [](const std::string& v, Options& o) {
         o.clock = engine::ParseClockReading(v);
         return o.clock ? "" : Refuse("--clock", "a time of day HH:MM from 00:00 to 23:59", v);
       }},
      {"--touch-script", Text(&Options::touchScript)},
      {"--data-dir", Text(&Options::dataDir)},
      {"--assets-dir", Text(&Options::assetsDir)},
      {"--device-profile", Text(&Options::deviceProfile)},
      {"--audio-out", Text(&Options::audioOut)},
      {"--demo", Text(&Options::demo)},
      {"--scene", Text(&Options::scene)},
      {"--record-touches", Text(&Options::recordTouches)},
      {"--promo-url",
       [](const std::string& v, Options& o) {
         o.promoUrl = v;
         // Looks at the scheme alone, in lower case; the rest of the address is taken as given.
         const bool web = v.starts_with("http://") || v.starts_with("https://");
         return web ? "" : Refuse("--promo-url", "an http:// or https:// address", v);
       }},
  };
  return flags;
}

}  // namespace

// The fixed text holds the flags; the level list and the two folders come from `facts`, so the
// caller gathers those first. The frame-time limit is taken from the game clock, so help and the
// --frame-time check state the same number.
std::string UsageText(const HelpFacts& facts) {
  std::string text =
      "Usage: zanthe [options]\n"
      "Runs the game in a window when there is a display ($DISPLAY or $WAYLAND_DISPLAY), headless\n"
      "otherwise, and prints a journal of what happened, one line per event: frame, game time,\n"
      "message.\n"
      "\n"
      "  --frames N          run N frames (default: 120 when no --seconds is given; the main road\n"
      "                      runs 10 seconds headless, and until the window closes in a window)\n"
      "  --seconds S         run S seconds of game time\n"
      "  --frame-time S      seconds per frame in fixed-time mode, above 0 and at most " +
      Seconds(engine::Time::kMaximumDeltaTime) +
      "\n"
      "                      (the longest frame the game clock takes; default 0.0167)\n"
      "  --real-time         pace frames by the wall clock instead of a fixed frame time\n"
      "  --touch-script F    feed touches from F: lines of 'time finger phase x y'\n"
      "                      (phase: began, moved, stationary, ended, canceled; '#' comments),\n"
      "                      'time key NAME down|up' and 'time host OBJECT METHOD [ARG]' (a\n"
      "                      call-back from the host, as a tap on one of its tiles).\n"
      "                      A run from the start-up scene with no script plays the main road,\n"
      "                      assets/scripts/main_road.touches: a tap on the title's play button\n"
      "  --no-touch-script   no script at all: play with the mouse or fingers yourself\n"
      "  --skip-intro        the intro movie ends at once (it holds the game 3 s otherwise)\n"
      "  --seed N            seed of the global random generator (default 0)\n"
      "  --clock HH:MM       start the game's local time of day at HH:MM (then it moves with game\n"
      "                      time, so runs repeat); default: this machine's clock\n"
      "  --level N           start the game at the level of build index N (default 0, the start-up\n"
      "                      scene; the levels are listed below)\n"
      "  --data-dir D        folder for the save file and stored settings (see below)\n"
      "  --assets-dir D      the game's assets folder (default: the one installed with the program)\n"
      "  --device-profile F  JSON file describing the device (screen, memory, GPU)\n"
      "  --audio-out F       render the sound to the WAV file F instead of a device\n"
      "  --demo NAME         run a built-in demo scene instead of the game (engine, animation, audio,\n"
      "                      physics, effects, creature)\n"
      "  --scene F           load the scene file F and run it; a broken file is an error\n"
      "  --watch A,B         journal what the named objects of a --scene do (moves, button\n"
      "                      presses, door openings)\n"
      "  --headless          run without a window even when there is a display\n"
      "  --record-touches F  write what the mouse and fingers do in the window to the touch\n"
      "                      script F (replay it with --touch-script F)\n"
      "  --promo-url U       start the platform library at start-up with the cross-promotion\n"
      "                      service at U (tools/promo-server stands in for it; plain http only\n"
      "                      to this machine) and show the home-screen tiles\n"
      "  --developer         the developer tools: five fingers held (or Q+A) open the HUD, which\n"
      "                      can rewrite saved progress (on by default in a developer build)\n"
      "  --quiet             print no journal\n"
      "  --version           print the program's version\n"
      "  --help              show this text\n"
      "\n"
      "Levels (--level N):\n";
  if (facts.levels.empty()) text += "  (the build list of the assets folder could not be read)\n";
  for (std::size_t i = 0; i < facts.levels.size(); ++i) {
    const std::string index = std::to_string(i);
    // Right-aligns the index in four columns: 7 gets three spaces, 12 gets two. The size test
    // keeps the unsigned subtraction from wrapping for an index of five digits or more.
    text += std::string(index.size() < 4 ? 4 - index.size() : 0, ' ') + index + "  " + facts.levels[i] + "\n";
  }
  text +=
      "\n"
      "Data folder: " + facts.dataDir +
      "\n"
      "  (--data-dir, default $XDG_DATA_HOME/zanthe, else ~/.local/share/zanthe): the save at\n"
      "  data/application/application.data with its .bak, the settings in settings.json\n"
      "Assets folder: " + facts.assetsDir +
      "\n"
      "\n"
      "Ctrl-C or SIGTERM ends the run as the game's quit does: the game is saved first.\n";
  return text;
}

std::string VersionText() { return std::string("zanthe ") + ZANTHE_VERSION + "\n"; }

// Reads the arguments from left to right; a repeated flag keeps its last value. `args` must not
// include the program's name, which would be refused as an unknown option. --help and --version
// merely set a field, so a bad flag after them still fails the parse.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string* error) {
  Options o;
  // Lets each failure be a single return statement; a null `error` is allowed and drops the
  // reason.
  auto fail = [&](const std::string& why) -> std::optional<Options> {
    if (error != nullptr) *error = why;
    return std::nullopt;
  };
  for (std::size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--version") {
      o.version = true;
    } else if (a == "--real-time") {
      o.realTime = true;
    } else if (a == "--quiet") {
      o.quiet = true;
    } else if (a == "--headless") {
      o.headless = true;
    } else if (a == "--developer") {
      o.developer = true;
    } else if (a == "--skip-intro") {
      o.skipIntro = true;
    } else if (a == "--no-touch-script") {
      o.noTouchScript = true;
    } else if (auto flag = ValueFlags().find(a); flag != ValueFlags().end()) {
      if (i + 1 >= args.size()) return fail(a + " needs a value");
      // The next argument is the value whatever it looks like: "--scene --quiet" names a scene
      // "--quiet" and does not switch the journal off.
      const std::string& v = args[++i];
      // An empty value would quietly mean the default (for --data-dir: the user's real save).
      if (v.empty()) return fail(a + " needs a value, not an empty one");
      if (std::string why = flag->second(v, o); !why.empty()) return fail(why);
    } else {
      return fail("unknown option '" + a + "' (see --help)");
    }
  }
  if (o.noTouchScript && !o.touchScript.empty()) return fail("--no-touch-script and --touch-script do not go together");
  // Worked out after the loop because it depends on several flags, which may come in either order.
  // "--seed 5" alone is still the main road; "--level 3" or a touch script is not.
  o.mainRoad = o.touchScript.empty() && !o.noTouchScript && o.scene.empty() && o.demo.empty() && o.level == 0;
  // Must come before the defaults below, which fill in the same fields and would make each run
  // look as if its length had been asked for.
  o.lengthGiven = o.frames >= 0 || o.seconds >= 0;
  if (!o.lengthGiven && o.mainRoad) o.seconds = kMainRoadSeconds;
  // Reached with both still negative when no length was given off the main road. On the main road
  // the line above has set 10 seconds, so frames stays -1. With the default frame time, 120 frames
  // are 2 seconds.
  if (o.frames < 0 && o.seconds < 0) o.frames = 120;
  if (o.dataDir.empty()) o.dataDir = DefaultDataDir();
  return o;
}

// A variable set to "" counts as unset; otherwise an empty XDG_DATA_HOME would give "/zanthe" at
// the root. The last fallback is relative to the working directory.
std::string DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && *xdg != '\0') return std::string(xdg) + "/zanthe";
  if (const char* home = std::getenv("HOME"); home != nullptr && *home != '\0') return std::string(home) + "/.local/share/zanthe";
  return "zanthe-data";
}

}  // namespace app
