/*
 * Records analytics calls in two process-wide lists, event names and screen numbers, and logs room
 * and screen reports. The accessors return references to the live lists, so later calls show
 * through them and ClearSentEvents empties them.
 */
#include "core/save/tracking.h"

#include "engine/base/log.h"

namespace zanthe {
namespace {

// A function-local static is built on first use, so even a call during static initialisation finds
// it ready.
std::vector<std::string>& Sent() {
  static std::vector<std::string> sent;
  return sent;
}

std::vector<int>& ScreenReports() {
  static std::vector<int> reports;
  return reports;
}

}  // namespace

void Tracking::SendEvent(std::string_view eventName) { Sent().emplace_back(eventName); }

void Tracking::OnEnterRoom(std::string_view levelName) {
  CurrentScreen = 0;
  SendEvent("User Enters Room");
  engine::Debug::Log("analytics: User Enters Room (" + std::string(levelName) + ")");
}

void Tracking::OnExitRoom(std::string_view levelName) {
  SendEvent("User Exists Room");
  engine::Debug::Log("analytics: User Exists Room (" + std::string(levelName) + ")");
}

void Tracking::OnUserChangesScreens(int screenID) {
  ScreenReports().push_back(screenID);
  // Moving from screen 0 to 2 stores 0 and logs "screen 0 left for screen 2".
  engine::Debug::Log("analytics: screen " + std::to_string(screenID) + " left for screen " + std::to_string(CurrentScreen));
}

const std::vector<int>& Tracking::ScreenChanges() { return ScreenReports(); }

const std::vector<std::string>& Tracking::SentEvents() { return Sent(); }

void Tracking::ClearSentEvents() {
  Sent().clear();
  ScreenReports().clear();
}

}  // namespace zanthe
