#pragma once
// Values crossing the host bridge, boxed as the host's (Java) types: none, boolean, int, long,
// float, double, String, or a handle to one of the host's objects.
#include <cstdint>
#include <string>
#include <variant>
#include <vector>

namespace engine {

enum class HostType : std::uint8_t { Void, Boolean, Int, Long, Float, Double, String, Object };

// A host object the game holds: a static field's value (a singleton read from "INSTANCE") or the
// current activity. The id is the host's own; an id of 0 is no object.
struct HostObject {
  std::uint64_t id = 0;
  std::string className;
  explicit operator bool() const { return id != 0; }
  bool operator==(const HostObject&) const = default;
};

using HostValue = std::variant<std::monostate, bool, std::int32_t, std::int64_t, float, double, std::string, HostObject>;
using HostArgs = std::vector<HostValue>;

HostType HostTypeOf(const HostValue& value);
// The Java name of the type: "void", "boolean", "int", "long", "float", "double", "String", "Object".
const char* HostTypeName(HostType type);
// "(String, boolean)": a parameter list as a host's signature error would name it.
std::string HostSignature(const std::vector<HostType>& types);
std::string HostSignature(const HostArgs& args);
// One value as text for journals and records: strings quoted, objects by class and id.
std::string HostValueText(const HostValue& value);

}  // namespace engine
