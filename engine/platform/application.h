#pragma once
// Facts about the running application and its folders, set by the host at start-up (and by
// tests). Readable from any thread.
#include <string>

namespace engine {

enum class RuntimePlatform { LinuxPlayer, Android, WindowsPlayer, OSXPlayer, IPhonePlayer };

enum class NetworkReachability {
  NotReachable,
  ReachableViaCarrierDataNetwork,
  ReachableViaLocalAreaNetwork
};

const char* RuntimePlatformName(RuntimePlatform platform);
const char* NetworkReachabilityName(NetworkReachability reachability);

class Application {
 public:
  // Where the game keeps its own files (the save file); a progress wipe deletes it.
  // Desktop default: $XDG_DATA_HOME (or ~/.local/share) + "/" + identifier.
  static std::string persistentDataPath();
  // Refuses an empty path or a file-system root (a wipe would delete it), with an error log.
  static bool SetPersistentDataPath(const std::string& path);
  // Read-only game data; default "<working folder>/Data".
  static std::string dataPath();
  static void SetDataPath(const std::string& path);
  // dataPath + "/StreamingAssets" unless set.
  static std::string streamingAssetsPath();
  static void SetStreamingAssetsPath(const std::string& path);
  static std::string identifier();
  // One plain folder name (it names the default persistent folder); others are refused.
  static void SetIdentifier(const std::string& identifier);

  // True at run time; tests clear it to exercise the editor branches.
  static bool isPlaying();
  static void SetIsPlaying(bool playing);

  static RuntimePlatform platform();
  static void SetPlatform(RuntimePlatform platform);
  static bool isMobilePlatform();

  // Asks the frame loop to end the application; safe from any thread.
  static void Quit();
  static bool IsQuitRequested();
  static void ClearQuitRequest();

  static NetworkReachability internetReachability();
  static void SetInternetReachability(NetworkReachability reachability);

  // Frames per second the loop aims at; -1 = the platform default.
  static int targetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);

  // Back to the start-up values (tests).
  static void ResetToDefaults();
};

}  // namespace engine
