#pragma once
// The engine's own usage and performance reporting. This engine reports nothing to anyone, so
// turning it off changes nothing; the call exists for start-up code that opts out explicitly.
namespace engine {

struct EngineTelemetry {
  // Start-up initialisation, device statistics, user tracking, analytics and performance
  // reporting, all off (they always are).
  static void OptOut() {}
  static bool isReporting() { return false; }
};

}  // namespace engine
