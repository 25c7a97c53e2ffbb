/*
 * Names and prints boxed host values for error messages and records. The type is read from the
 * variant's active alternative, and both signature forms build on the type names.
 */
#include "engine/platform/host_value.h"

#include <cstdio>

namespace engine {

HostType HostTypeOf(const HostValue& value) {
  // Has to list the types in the order of the alternatives in HostValue: index 2 is std::int32_t,
  // so entry 2 is Int. Reordering one without the other mislabels values.
  static constexpr HostType kByIndex[] = {HostType::Void,  HostType::Boolean, HostType::Int,    HostType::Long,
                                          HostType::Float, HostType::Double,  HostType::String, HostType::Object};
  return kByIndex[value.index()];
}

const char* HostTypeName(HostType type) {
  switch (type) {
    case HostType::Void: return "void";
    case HostType::Boolean: return "boolean";
    case HostType::Int: return "int";
    case HostType::Long: return "long";
    case HostType::Float: return "float";
    case HostType::Double: return "double";
    case HostType::String: return "String";
    case HostType::Object: return "Object";
  }
  return "?";
}

std::string HostSignature(const std::vector<HostType>& types) {
  std::string out = "(";
  for (std::size_t i = 0; i < types.size(); ++i) {
    if (i > 0) out += ", ";
    out += HostTypeName(types[i]);
  }
  return out + ")";
}

std::string HostSignature(const HostArgs& args) {
  std::vector<HostType> types;
  for (const HostValue& v : args) types.push_back(HostTypeOf(v));
  return HostSignature(types);
}

namespace {

std::string Number(double value, const char* format) {
  // The longest result, a negative double with 17 digits and a three-digit exponent, takes 24
  // characters, so nothing is cut off.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, format, value);
  return buffer;
}

struct TextOf {
  // The forms keep types apart: an int 5 prints as 5, a long as 5L, a float as 5f, and the text
  // "null" has quotes while the empty value has none.
  std::string operator()(std::monostate) const { return "null"; }
  std::string operator()(bool b) const { return b ? "true" : "false"; }
  std::string operator()(std::int32_t i) const { return std::to_string(i); }
  std::string operator()(std::int64_t i) const { return std::to_string(i) + "L"; }
  // Nine significant digits identify a float exactly and seventeen a double, so 0.1f prints as
  // 0.100000001f.
  std::string operator()(float f) const { return Number(f, "%.9gf"); }
  std::string operator()(double d) const { return Number(d, "%.17g"); }
  std::string operator()(const std::string& s) const { return "\"" + s + "\""; }
  std::string operator()(const HostObject& o) const { return o.className + "#" + std::to_string(o.id); }
};

}  // namespace

std::string HostValueText(const HostValue& value) { return std::visit(TextOf{}, value); }

}  // namespace engine
