#pragma once
// The game's analytics front, reduced to the calls the save manager and the rooms make. It keeps what was
// sent so that tests can read it; the platform services replace it with the real sender.
#include <string>
#include <string_view>
#include <vector>

namespace zanthe {

class Tracking {
 public:
  // An event with a name and no properties.
  static void SendEvent(std::string_view eventName);
  // Room reports with the level's name (the room timers come with the platform services).
  static void OnEnterRoom(std::string_view levelName);
  static void OnExitRoom(std::string_view levelName);
  // The room camera's current screen; back to 0 on every room entry.
  static inline int CurrentScreen = 0;
  // The room camera leaves `screenID` (after setting CurrentScreen to the screen it goes to).
  // Recorded here; the screen timers come with the platform services.
  static void OnUserChangesScreens(int screenID);
  static const std::vector<int>& ScreenChanges();

  static const std::vector<std::string>& SentEvents();
  // Also forgets the recorded screen changes.
  static void ClearSentEvents();
};

}  // namespace zanthe
