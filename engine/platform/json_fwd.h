#pragma once
// The JSON value type by name only, for headers that take or hold it by reference or pointer.
// Files that read, build or copy values include engine/platform/json.h; keeping the full
// library out of widely included headers keeps it out of most of the build.
#include <nlohmann/json_fwd.hpp>

namespace engine {

using Json = nlohmann::ordered_json;

}  // namespace engine
