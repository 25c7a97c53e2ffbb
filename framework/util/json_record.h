#pragma once
// Plain data records written to and read from JSON through the members their Visit lists:
//   struct App { std::string BundleId; bool Installed = false;
//                template <class V> void Visit(V& v) { v("BundleId", BundleId); v("Installed", Installed); } };
// Member kinds: bool, integers, float (written in its shortest round-trip text), double, text,
// enumerations (written as their numbers; read from a number or a member name in any case),
// std::optional of any kind (none is written as null), nested records, std::vector and
// std::map<std::string, _> of any of these.
//
// Writing puts the members in Visit order, each under its name passed through the naming rule;
// dictionary keys pass through it too. Reading is lenient as the services' answers need: a key
// matches a member when it equals the member's name under the rule, else when it does so
// ignoring case; keys no member takes are ignored, and a missing key keeps the member's value.
// A value of the wrong kind, out of range, or null where no null fits, fails the read with the
// member's path; nothing throws and no input crashes. A failed read may leave the record half
// filled: read into a fresh record and keep it only on success.
#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/base/text.h"
#include "engine/platform/json.h"
#include "engine/scene/field_reader.h"

namespace zanthe {

enum class JsonNaming {
  AsDeclared,  // member names as the Visit gives them
  Underscore,  // PascalToUnderscoreCase: "BundleId" -> "bundle_id"
};

namespace json_record_detail {

template <class T>
struct IsOptional : std::false_type {};
template <class T>
struct IsOptional<std::optional<T>> : std::true_type {};
template <class T>
using IsVector = engine::detail::IsStdVector<T>;
template <class T>
using IsStringMap = engine::detail::IsStringMap<T>;

std::string KeyOf(std::string_view name, JsonNaming naming);
// "a string", "null", "an array", ... for messages.
std::string KindOf(const engine::Json& j);
std::string Join(const std::string& path, std::string_view member);

// Reads a whole number in [lo, hi]; false with *why set otherwise.
bool ReadWhole(const engine::Json& j, std::int64_t lo, std::int64_t hi, std::int64_t& out, std::string* why);
// The parsed text, or nothing with "not JSON: line 1, column 5: ..." in *error.
std::optional<engine::Json> Parse(std::string_view text, std::string* error);

template <class T>
engine::Json Write(const T& value, JsonNaming naming);

class Writer {
 public:
  Writer(engine::Json& object, JsonNaming naming) : object_(object), naming_(naming) {}
  template <class T>
  void operator()(std::string_view name, const T& member) {
    object_[KeyOf(name, naming_)] = Write(member, naming_);
  }

 private:
  engine::Json& object_;
  JsonNaming naming_;
};

template <class T>
engine::Json Write(const T& value, JsonNaming naming) {
  if constexpr (std::is_same_v<T, bool> || std::is_same_v<T, std::string> || std::is_same_v<T, double>) {
    return engine::Json(value);
  } else if constexpr (std::is_same_v<T, float>) {
    return engine::JsonFloat(value);
  } else if constexpr (std::is_integral_v<T>) {
    return engine::Json(value);
  } else if constexpr (std::is_enum_v<T>) {
    return engine::Json(static_cast<std::underlying_type_t<T>>(value));
  } else if constexpr (IsOptional<T>::value) {
    return value ? Write(*value, naming) : engine::Json(nullptr);
  } else if constexpr (IsVector<T>::value) {
    engine::Json array = engine::Json::array();
    for (const auto& item : value) array.push_back(Write<typename T::value_type>(item, naming));
    return array;
  } else if constexpr (IsStringMap<T>::value) {
    engine::Json object = engine::Json::object();
    for (const auto& [key, item] : value) object[KeyOf(key, naming)] = Write(item, naming);
    return object;
  } else {
    engine::Json object = engine::Json::object();
    Writer writer(object, naming);
    const_cast<T&>(value).Visit(writer);
    return object;
  }
}

template <class T>
bool Read(const engine::Json& j, T& out, JsonNaming naming, const std::string& path, std::string* error);

class Reader {
 public:
  Reader(const engine::Json& object, JsonNaming naming, const std::string& path, std::string* error)
      : object_(object), naming_(naming), path_(path), error_(error) {}
  template <class T>
  void operator()(std::string_view name, T& member) {
    if (failed_) return;
    const engine::Json* value = engine::FindIgnoreCase(object_, KeyOf(name, naming_));
    if (value != nullptr && !Read(*value, member, naming_, Join(path_, name), error_)) failed_ = true;
  }
  bool failed() const { return failed_; }

 private:
  const engine::Json& object_;
  JsonNaming naming_;
  const std::string& path_;
  std::string* error_;
  bool failed_ = false;
};

inline bool Fail(std::string* error, const std::string& path, const std::string& why) {
  if (error != nullptr) *error = (path.empty() ? std::string("the record") : "'" + path + "'") + ": " + why;
  return false;
}

inline bool Mismatch(std::string* error, const std::string& path, const char* expected, const engine::Json& j) {
  return Fail(error, path, std::string("expected ") + expected + ", not " + KindOf(j));
}

template <class T>
bool ReadInteger(const engine::Json& j, T& out, const std::string& path, std::string* error) {
  constexpr auto hi = static_cast<std::int64_t>(
      std::min<std::uint64_t>(std::numeric_limits<T>::max(), std::numeric_limits<std::int64_t>::max()));
  std::int64_t n = 0;
  std::string why;
  if (!ReadWhole(j, static_cast<std::int64_t>(std::numeric_limits<T>::min()), hi, n, &why)) {
    return Fail(error, path, why);
  }
  out = static_cast<T>(n);
  return true;
}

template <class T>
bool ReadEnum(const engine::Json& j, T& out, const std::string& path, std::string* error) {
  if constexpr (engine::HasEnumNames<T>) {
    if (j.is_string()) {
      const auto member = engine::EnumFromString<T>(j.get<std::string>(), /*ignoreCase=*/true);
      if (!member) return Fail(error, path, "no member named \"" + j.get<std::string>() + "\"");
      out = *member;
      return true;
    }
  }
  std::underlying_type_t<T> n{};
  if (!ReadInteger(j, n, path, error)) return false;
  out = static_cast<T>(n);
  return true;
}

template <class T>
bool Read(const engine::Json& j, T& out, JsonNaming naming, const std::string& path, std::string* error) {
  if constexpr (IsOptional<T>::value) {
    if (j.is_null()) {
      out.reset();
      return true;
    }
    typename T::value_type value{};
    if (!Read(j, value, naming, path, error)) return false;
    out = std::move(value);
    return true;
  } else if constexpr (std::is_same_v<T, bool>) {
    if (!j.is_boolean()) return Mismatch(error, path, "true or false", j);
    out = j.get<bool>();
    return true;
  } else if constexpr (std::is_integral_v<T>) {
    return ReadInteger(j, out, path, error);
  } else if constexpr (std::is_floating_point_v<T>) {
    if (!j.is_number()) return Mismatch(error, path, "a number", j);
    out = static_cast<T>(j.get<double>());
    return true;
  } else if constexpr (std::is_enum_v<T>) {
    return ReadEnum(j, out, path, error);
  } else if constexpr (std::is_same_v<T, std::string>) {
    if (j.is_null()) {
      out.clear();  // a text that is none reads as empty
      return true;
    }
    if (!j.is_string()) return Mismatch(error, path, "a string", j);
    out = j.get<std::string>();
    return true;
  } else if constexpr (IsVector<T>::value) {
    if (j.is_null()) return out.clear(), true;
    if (!j.is_array()) return Mismatch(error, path, "an array", j);
    T items(j.size());
    for (std::size_t i = 0; i < j.size(); ++i) {
      typename T::value_type item{};
      if (!Read(j[i], item, naming, path + "[" + std::to_string(i) + "]", error)) return false;
      items[i] = std::move(item);
    }
    out = std::move(items);
    return true;
  } else if constexpr (IsStringMap<T>::value) {
    if (j.is_null()) return out.clear(), true;
    if (!j.is_object()) return Mismatch(error, path, "an object", j);
    T items;
    for (auto it = j.begin(); it != j.end(); ++it) {
      typename T::mapped_type item{};
      if (!Read(*it, item, naming, Join(path, it.key()), error)) return false;
      items.emplace(it.key(), std::move(item));
    }
    out = std::move(items);
    return true;
  } else {
    if (!j.is_object()) return Mismatch(error, path, "an object", j);
    Reader reader(j, naming, path, error);
    out.Visit(reader);
    return !reader.failed();
  }
}

}  // namespace json_record_detail

// The record (or list, dictionary, value) as a JSON value / as compact JSON text.
template <class T>
engine::Json JsonFromRecord(const T& record, JsonNaming naming = JsonNaming::Underscore) {
  return json_record_detail::Write(record, naming);
}
template <class T>
std::string WriteJsonRecord(const T& record, JsonNaming naming = JsonNaming::Underscore) {
  return engine::DumpJson(JsonFromRecord(record, naming));
}

// Fills out from a parsed value; false with the reason in *error (when given).
template <class T>
bool RecordFromJson(const engine::Json& json, T& out, JsonNaming naming = JsonNaming::Underscore,
                    std::string* error = nullptr) {
  return json_record_detail::Read(json, out, naming, std::string(), error);
}

// Parses text and fills out; false with the reason in *error: the parser's place and message
// for text that is no JSON, else the member that did not fit.
template <class T>
bool ReadJsonRecord(std::string_view text, T& out, JsonNaming naming = JsonNaming::Underscore,
                    std::string* error = nullptr) {
  const std::optional<engine::Json> json = json_record_detail::Parse(text, error);
  return json && RecordFromJson(*json, out, naming, error);
}

}  // namespace zanthe
