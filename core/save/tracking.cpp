#include "core/save/tracking.h"

#include "engine/base/log.h"

namespace zanthe {
namespace {

std::vector<std::string>& Sent() {
  static std::vector<std::string> sent;
  return sent;
}

}  // namespace

void Tracking::SendEvent(std::string_view eventName) { Sent().emplace_back(eventName); }

void Tracking::OnEnterRoom(std::string_view levelName) {
  SendEvent("User Enters Room");
  engine::Debug::Log("analytics: User Enters Room (" + std::string(levelName) + ")");
}

void Tracking::OnExitRoom(std::string_view levelName) {
  SendEvent("User Exists Room");
  engine::Debug::Log("analytics: User Exists Room (" + std::string(levelName) + ")");
}

const std::vector<std::string>& Tracking::SentEvents() { return Sent(); }

void Tracking::ClearSentEvents() { Sent().clear(); }

}  // namespace zanthe
