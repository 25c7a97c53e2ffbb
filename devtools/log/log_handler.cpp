/*
 * Subscribes once to the main-thread log and counts the messages it hears, and separately builds a
 * short text about the running app. All its state is static, so it is shared by the whole program.
 */
#include "devtools/log/log_handler.h"

#include <exception>

#include "engine/base/time.h"
#include "engine/object/scene.h"
#include "engine/scene/scene_manager.h"

namespace zanthe {

void LogHandler::Init() {
  if (isInited_) return;
  isInited_ = true;
  listener_ = engine::Debug::SubscribeMain(
      [](const engine::LogMessage& m) { SendDetailsToCrashLytics(m.message, m.stackTrace, m.type); });
}

void LogHandler::SendDetailsToCrashLytics(const std::string&, const std::string&, engine::LogType) { ++handled_; }

std::string LogHandler::GetAdditionalAppData() {
  // A nested call made while the text is being built gets an empty string instead of recursing.
  if (isBuildingAdditionalAppDataString) return {};
  isBuildingAdditionalAppDataString = true;
  std::string text;
  try {
    const std::string scene = engine::SceneManager::Exists() ? engine::SceneManager::GetActiveScene().name() : "";
    text = "Current scene: " + scene + "\n" + "Time spent in app: " + std::to_string(engine::Time::time()) + "\n\n";
  } catch (const std::exception& e) {
    text += "Error while compiling additional data: ";
    text += e.what();
  }
  // Reached after a caught exception too, so that failure does not leave later calls returning
  // empty text.
  isBuildingAdditionalAppDataString = false;
  return text;
}

void LogHandler::ResetForTests() {
  if (listener_ != 0) engine::Debug::Unsubscribe(listener_);
  listener_ = 0;
  isInited_ = false;
  handled_ = 0;
  isBuildingAdditionalAppDataString = false;
}

}  // namespace zanthe
