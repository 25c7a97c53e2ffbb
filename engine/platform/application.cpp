/*
 * Keeps the process-wide application settings behind the static Application calls. The folder
 * strings and the identifier share one mutex, while the single-value settings are separate
 * atomics. An empty folder string means that the default is worked out on each read, so a later
 * change of identifier or data folder shows up at once in the paths derived from it.
 */
#include "engine/platform/application.h"

#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "engine/base/log.h"

namespace engine {
namespace {

constexpr const char* kDefaultIdentifier = "com.ombrixvale.zanthe";

#if defined(__ANDROID__)
constexpr RuntimePlatform kBuildPlatform = RuntimePlatform::Android;
#else
// A build without __ANDROID__ starts as LinuxPlayer; SetPlatform can change it at run time.
constexpr RuntimePlatform kBuildPlatform = RuntimePlatform::LinuxPlayer;
#endif

// The mutex guards all four strings. Getters return copies made under the lock, so a later setter
// cannot change a string the caller holds.
struct Paths {
  std::mutex mutex;
  std::string persistent;  // empty: derived from the identifier
  std::string data;
  std::string streaming;  // empty: derived from the data folder
  std::string identifier = kDefaultIdentifier;
};

// Built on first use, so it also works when called while other files' globals are still being
// initialised.
Paths& GetPaths() {
  static Paths paths;
  return paths;
}

std::atomic<bool> gIsPlaying{true};
std::atomic<bool> gQuitRequested{false};
std::atomic<RuntimePlatform> gPlatform{kBuildPlatform};
std::atomic<NetworkReachability> gReachability{NetworkReachability::ReachableViaLocalAreaNetwork};
std::atomic<int> gTargetFrameRate{-1};

std::string UserDataHome() {
  // Only an absolute XDG_DATA_HOME is used; a relative one would depend on the working folder.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg != nullptr && xdg[0] == '/') return xdg;
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    return std::string(home) + "/.local/share";
  }
  // With the error code, a failing current_path gives an empty path instead of throwing, and the
  // result is the relative "userdata".
  std::error_code ec;
  return (std::filesystem::current_path(ec) / "userdata").string();
}

std::string DefaultDataPath() {
  std::error_code ec;
  return (std::filesystem::current_path(ec) / "Data").string();
}

// Normalises first, so "/a/.." counts as the root and "a/.." as ".". An embedded NUL is refused
// because system calls would cut the path there: "/", NUL, "x" would be read as "/".
bool IsRootOrEmpty(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return true;
  const std::filesystem::path p = std::filesystem::path(path).lexically_normal();
  return p.relative_path().empty() || p == ".";
}

}  // namespace

const char* RuntimePlatformName(RuntimePlatform platform) {
  switch (platform) {
    case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
    case RuntimePlatform::Android: return "Android";
    case RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
    case RuntimePlatform::OSXPlayer: return "OSXPlayer";
    case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
  }
  // Reached only by a value outside the enumerators, such as one cast from an integer.
  return "LinuxPlayer";
}

const char* NetworkReachabilityName(NetworkReachability reachability) {
  switch (reachability) {
    case NetworkReachability::NotReachable: return "NotReachable";
    case NetworkReachability::ReachableViaCarrierDataNetwork:
      return "ReachableViaCarrierDataNetwork";
    case NetworkReachability::ReachableViaLocalAreaNetwork: return "ReachableViaLocalAreaNetwork";
  }
  return "NotReachable";
}

std::string Application::persistentDataPath() {
  Paths& p = GetPaths();
  std::lock_guard lock(p.mutex);
  if (!p.persistent.empty()) return p.persistent;
  // Reads the field directly: calling identifier() here would lock the same non-recursive mutex
  // twice.
  return UserDataHome() + "/" + p.identifier;
}

bool Application::SetPersistentDataPath(const std::string& path) {
  if (IsRootOrEmpty(path)) {
    Debug::LogError("Application: refused persistent data path \"" + path + "\"");
    return false;
  }
  Paths& p = GetPaths();
  std::lock_guard lock(p.mutex);
  // Stored as given, not normalised. A refused path returned earlier and left the previous one in
  // force.
  p.persistent = path;
  return true;
}

std::string Application::dataPath() {
  Paths& p = GetPaths();
  std::lock_guard lock(p.mutex);
  return p.data.empty() ? DefaultDataPath() : p.data;
}

void Application::SetDataPath(const std::string& path) {
  Paths& p = GetPaths();
  std::lock_guard lock(p.mutex);
  // No check here; an empty path brings the default back.
  p.data = path;
}

std::string Application::streamingAssetsPath() {
  {
    // The inner block releases the lock before dataPath() takes the same mutex; without it this
    // would deadlock.
    Paths& p = GetPaths();
    std::lock_guard lock(p.mutex);
    if (!p.streaming.empty()) return p.streaming;
  }
  return dataPath() + "/StreamingAssets";
}

void Application::SetStreamingAssetsPath(const std::string& path) {
  Paths& p = GetPaths();
  std::lock_guard lock(p.mutex);
  // Once set, this folder no longer follows SetDataPath; an empty path links it to the data folder
  // again.
  p.streaming = path;
}

std::string Application::identifier() {
  Paths& p = GetPaths();
  std::lock_guard lock(p.mutex);
  return p.identifier;
}

// The explicit length of 3 makes the NUL one of the forbidden characters. A refused name leaves
// the old identifier in place.
void Application::SetIdentifier(const std::string& identifier) {
  // The default persistent folder is named after it, so it must be one plain folder name.
  if (identifier.empty() || identifier == "." || identifier == ".." ||
      identifier.find_first_of(std::string("/\\\0", 3)) != std::string::npos) {
    Debug::LogError("Application: refused identifier \"" + identifier + "\"");
    return;
  }
  Paths& p = GetPaths();
  std::lock_guard lock(p.mutex);
  p.identifier = identifier;
}

bool Application::isPlaying() { return gIsPlaying.load(); }
void Application::SetIsPlaying(bool playing) { gIsPlaying.store(playing); }

RuntimePlatform Application::platform() { return gPlatform.load(); }
void Application::SetPlatform(RuntimePlatform platform) { gPlatform.store(platform); }
bool Application::isMobilePlatform() {
  const RuntimePlatform p = platform();
  return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}

// Only raises a flag, which stays up until ClearQuitRequest or ResetToDefaults; reading it does
// not clear it.
void Application::Quit() { gQuitRequested.store(true); }
bool Application::IsQuitRequested() { return gQuitRequested.load(); }
void Application::ClearQuitRequest() { gQuitRequested.store(false); }

NetworkReachability Application::internetReachability() { return gReachability.load(); }
void Application::SetInternetReachability(NetworkReachability reachability) {
  gReachability.store(reachability);
}

int Application::targetFrameRate() { return gTargetFrameRate.load(); }
void Application::SetTargetFrameRate(int framesPerSecond) {
  // Zero and negatives all become -1, so -30 is stored as -1 and 60 as 60.
  gTargetFrameRate.store(framesPerSecond <= 0 ? -1 : framesPerSecond);
}

// The strings change together under the lock, the atomics one by one after it, so another thread
// reading meanwhile can see a mix of old and new.
void Application::ResetToDefaults() {
  {
    Paths& p = GetPaths();
    std::lock_guard lock(p.mutex);
    p.persistent.clear();
    p.data.clear();
    p.streaming.clear();
    p.identifier = kDefaultIdentifier;
  }
  gIsPlaying.store(true);
  gQuitRequested.store(false);
  gPlatform.store(kBuildPlatform);
  gReachability.store(NetworkReachability::ReachableViaLocalAreaNetwork);
  gTargetFrameRate.store(-1);
}

}  // namespace engine
