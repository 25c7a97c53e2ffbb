#pragma once
// The engine log. Callable from any thread; two subscriber events:
//  - threaded: raised on the logging thread, at once;
//  - main: raised on the main thread; messages from other threads wait for the next frame start.
// No lock is held while a subscriber runs, so a subscriber may log or (un)subscribe.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogType : int { Error = 0, Assert = 1, Warning = 2, Log = 3, Exception = 4 };

struct LogMessage {
  std::string message;
  std::string stackTrace;  // best effort; often empty
  LogType type = LogType::Log;
};

class Debug {
 public:
  using Listener = std::function<void(const LogMessage&)>;
  using ListenerId = std::uint64_t;

  static void Log(std::string_view message);
  static void LogWarning(std::string_view message);
  static void LogError(std::string_view message);
  static void LogException(std::string_view message);
  static void LogAssertion(std::string_view message);
  static void Write(LogType type, std::string_view message);

  static ListenerId SubscribeMain(Listener listener);
  static ListenerId SubscribeThreaded(Listener listener);
  static void Unsubscribe(ListenerId id);

  // Main thread, frame start: delivers messages queued by other threads to main listeners.
  static void DispatchQueued();
  // Marks the calling thread as the main thread (the engine does this at start-up).
  static void SetMainThread();

  // Echo to stderr (on by default for warnings and worse; tests may turn it off).
  static void SetEcho(bool echoAll, bool echoWarnings);
};

const char* LogTypeName(LogType type);

}  // namespace engine
