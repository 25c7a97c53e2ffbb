#pragma once
// A sandboxed process with a runtime and the recording host, a frame clock that advances in
// exact quarter seconds, and the analytics events the host received.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <utility>
#include <vector>

#include "engine/loop/runtime.h"
#include "engine/platform/recording_host.h"
#include "platform/platform_data.h"
#include "tests/support/game_sandbox.h"

namespace platform_tests {

// One event as the host's analytics manager got it; properties empty for a name alone.
struct HostEvent {
  std::string name;
  std::string properties;
  bool operator==(const HostEvent&) const = default;
};

inline std::ostream& operator<<(std::ostream& os, const HostEvent& e) {
  return os << e.name << (e.properties.empty() ? "" : " " + e.properties);
}

class PlatformFixture : public ::testing::Test {
 protected:
  static constexpr float kStep = 0.25f;  // exact in binary, so the clock sums stay exact

  engine::RecordingHost& host() { return sandbox_.host(); }

  // Advances the frame clock by whole quarter seconds.
  void Wait(double seconds) {
    for (long i = std::lround(seconds / kStep); i > 0; --i) runtime_.Frame(kStep);
  }

  std::vector<HostEvent> Events() {
    std::vector<HostEvent> events;
    for (const auto& call : host().calls()) {
      if (call.member == "trackEvent") events.push_back({std::get<std::string>(call.args[0]), ""});
      if (call.member == "trackEventWithProperties") {
        events.push_back({std::get<std::string>(call.args[0]), std::get<std::string>(call.args[1])});
      }
    }
    return events;
  }

  // A build configured with analytics on in the given mode.
  static zanthe::PlatformData TrackingOn(zanthe::PlatformData::Mode mode = zanthe::PlatformData::Mode::Release) {
    zanthe::PlatformData d;
    d.IsTrackingEnabled = true;
    d.AnalyticsMode = mode;
    return d;
  }

  testing_support::GameSandbox sandbox_{"platform"};
  engine::Runtime runtime_;
};

}  // namespace platform_tests
