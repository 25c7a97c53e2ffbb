/*
 * Stateless helpers behind the record templates: key naming, message wording, whole-number reads
 * and parsing, with failures reported through string pointers.
 */
#include "framework/util/json_record.h"

#include "engine/scene/field_reader.h"

namespace zanthe::json_record_detail {

std::string KeyOf(std::string_view name, JsonNaming naming) {
  return naming == JsonNaming::Underscore ? engine::PascalToUnderscoreCase(name) : std::string(name);
}

std::string KindOf(const engine::Json& j) {
  switch (j.type()) {
    case engine::Json::value_t::null: return "null";
    case engine::Json::value_t::boolean: return "a boolean";
    case engine::Json::value_t::string: return "a string";
    case engine::Json::value_t::array: return "an array";
    case engine::Json::value_t::object: return "an object";
    // Signed, unsigned and floating-point values all land here.
    default: return "a number";
  }
}

std::string Join(const std::string& path, std::string_view member) {
  // No leading dot at the top level: "" and "Id" give "Id", "App" and "Id" give "App.Id".
  return path.empty() ? std::string(member) : path + "." + std::string(member);
}

bool ReadWhole(const engine::Json& j, std::int64_t lo, std::int64_t hi, std::int64_t& out, std::string* why) {
  // Tested first so the message can name the kind found; why is written unchecked, so it must not
  // be null.
  if (!j.is_number()) {
    *why = "expected a whole number, not " + KindOf(j);
    return false;
  }
  return engine::ReadJsonInteger(j, lo, hi, out, why);
}

std::optional<engine::Json> Parse(std::string_view text, std::string* error) {
  // Collected locally because error may be null.
  std::string why;
  std::optional<engine::Json> json = engine::ParseJson(text, &why);
  if (!json && error != nullptr) *error = "not JSON: " + engine::ShortJsonError(why);
  return json;
}

}  // namespace zanthe::json_record_detail
