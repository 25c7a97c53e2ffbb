#pragma once
// The log hook of the developer tools. Its handler does nothing yet; the log console that reads
// the messages comes with the rest of the developer tools.
namespace zanthe {

class LogHandler {
 public:
  // The first call in a run subscribes the handler to the engine's log; later calls do nothing.
  static void Init();
  static bool isInitialized();
};

}  // namespace zanthe
