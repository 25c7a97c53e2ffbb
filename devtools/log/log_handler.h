#pragma once
// The log hook: the start-up scene installs a crash-report handler on the engine's main-thread
// log; the handler forwards nothing.
#include <atomic>
#include <cstdint>
#include <string>

#include "engine/base/log.h"

namespace zanthe {

class LogHandler {
 public:
  // The first call in a run subscribes the handler to the engine's log; later calls do nothing.
  static void Init();
  static bool isInited() { return isInited_; }
  // The crash-report handler: nothing is sent anywhere.
  static void SendDetailsToCrashLytics(const std::string& logString, const std::string& stackTrace,
                                       engine::LogType type);
  // Messages the handler has heard since the run started (it forwards none).
  static std::uint64_t messagesHandled() { return handled_.load(); }
  // The active scene and the time spent in the app, for a crash report; empty while it is
  // already being built.
  static std::string GetAdditionalAppData();

  // Tests and the program start afresh: the handler unsubscribed.
  static void ResetForTests();

 private:
  static inline bool isInited_ = false;
  static inline bool isBuildingAdditionalAppDataString = false;
  static inline engine::Debug::ListenerId listener_ = 0;
  static inline std::atomic<std::uint64_t> handled_{0};
};

}  // namespace zanthe
