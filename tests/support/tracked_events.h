#pragma once
// The analytics events the host was given, read from its recorded calls.
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "engine/platform/recording_host.h"

namespace testing_support {

// The properties text of every "trackEventWithProperties" call named `event`, in order.
inline std::vector<std::string> TrackedProperties(const engine::RecordingHost& host, std::string_view event) {
  std::vector<std::string> properties;
  for (const auto& call : host.CallsTo("trackEventWithProperties")) {
    if (std::get<std::string>(call.args[0]) == event) properties.push_back(std::get<std::string>(call.args[1]));
  }
  return properties;
}

}  // namespace testing_support
