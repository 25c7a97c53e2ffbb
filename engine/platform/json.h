#pragma once
// JSON helpers on nlohmann's insertion-ordered value. Nothing here throws on bad input: parse
// failures come back as an error text, missing or mistyped values as the caller's default.
#include <cstdint>
#include <functional>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "engine/platform/json_fwd.h"

namespace engine {

// Deepest nesting ParseJson accepts; deeper text is refused before parsing, so hostile input
// cannot exhaust the stack in later recursive walks.
inline constexpr int kMaxJsonDepth = 256;

// The parsed value, or nothing with *error (when given) holding the parser's message.
std::optional<Json> ParseJson(std::string_view text, std::string* error = nullptr);
// Compact text; invalid UTF-8 in strings is replaced rather than thrown on. NaN and infinities
// write as null.
std::string DumpJson(const Json& value);

// The naming rule of written member names and dictionary keys: every character lower-cased, and
// "_" put before every upper-case character except the first character of the text. Other
// characters pass unchanged: "TotalMemory" -> "total_memory", "Location Service" ->
// "location _service". ASCII letters only; other bytes pass as they are.
std::string PascalToUnderscoreCase(std::string_view words);

// Every object key, at every depth, passed through rule. On a clash the first key wins.
Json RenameKeys(const Json& value, const std::function<std::string(std::string_view)>& rule);
// RenameKeys with PascalToUnderscoreCase. The rule leaves its own output unchanged, so applying
// it to text read back lets keys written by the rule match member names passed through it.
Json ApplyNamingRule(const Json& value);

// The member named key: an exact match first, else the first key equal ignoring ASCII case.
// Null when object is not an object or has no such key.
const Json* FindIgnoreCase(const Json& object, std::string_view key);
// The member for memberName under the naming rule (exact, then ignoring case).
const Json* FindMember(const Json& object, std::string_view memberName);

// A number whose text is the shortest text that reads back as the same float (0.1f writes
// "0.1", not its widened double).
Json JsonFloat(float value);

// The value of the member key (found as by FindIgnoreCase) when present and of kind T (integers
// also in T's range), else fallback. T: bool, an integer type, float, double or std::string.
template <typename T>
T GetOr(const Json& object, std::string_view key, const T& fallback) {
  const Json* v = FindIgnoreCase(object, key);
  if (v == nullptr) return fallback;
  if constexpr (std::is_same_v<T, bool>) {
    return v->is_boolean() ? v->get<bool>() : fallback;
  } else if constexpr (std::is_integral_v<T>) {
    if (v->is_number_unsigned()) {
      const auto u = v->get<std::uint64_t>();
      return u <= static_cast<std::uint64_t>(std::numeric_limits<T>::max()) ? static_cast<T>(u)
                                                                            : fallback;
    }
    if (!v->is_number_integer()) return fallback;
    const auto i = v->get<std::int64_t>();
    if constexpr (std::is_signed_v<T>) {
      return i >= std::numeric_limits<T>::min() && i <= std::numeric_limits<T>::max()
                 ? static_cast<T>(i)
                 : fallback;
    } else {
      return i >= 0 && static_cast<std::uint64_t>(i) <= std::numeric_limits<T>::max()
                 ? static_cast<T>(i)
                 : fallback;
    }
  } else if constexpr (std::is_floating_point_v<T>) {
    return v->is_number() ? static_cast<T>(v->get<double>()) : fallback;
  } else {
    static_assert(std::is_same_v<T, std::string>, "GetOr: unsupported type");
    return v->is_string() ? v->get<std::string>() : fallback;
  }
}

inline std::string GetOr(const Json& object, std::string_view key, const char* fallback) {
  return GetOr<std::string>(object, key, std::string(fallback));
}

}  // namespace engine
