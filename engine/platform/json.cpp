/*
 * Parses and writes JSON and bridges naming styles, so that a member named in Pascal case can be
 * found under its underscore key. Parsing reports failure through an empty result and an optional
 * message instead of an exception. The renaming functions build new values; the find functions
 * return pointers into the object given, which must outlive them.
 */
#include "engine/platform/json.h"

#include <charconv>
#include <cmath>
#include <exception>
#include <system_error>

namespace engine {
namespace {

// Works on ASCII alone, whatever the locale, so the bytes of multi-byte UTF-8 characters pass
// through unchanged.
bool IsUpperAscii(char c) { return c >= 'A' && c <= 'Z'; }
char LowerAscii(char c) { return IsUpperAscii(c) ? static_cast<char>(c - 'A' + 'a') : c; }

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

// Deepest bracket nesting outside strings.
int NestingDepth(std::string_view text) {
  int depth = 0;
  int deepest = 0;
  bool inString = false;
  bool escaped = false;
  for (const char c : text) {
    if (inString) {
      // The character after a backslash is skipped, so an escaped quote does not end the string
      // and brackets behind it stay uncounted.
      if (escaped) {
        escaped = false;
      } else if (c == '\\') {
        escaped = true;
      } else if (c == '"') {
        inString = false;
      }
      continue;
    }
    if (c == '"') {
      inString = true;
    } else if (c == '[' || c == '{') {
      if (++depth > deepest) deepest = depth;
    } else if ((c == ']' || c == '}') && depth > 0) {
      --depth;
    }
  }
  return deepest;
}

}  // namespace

std::optional<Json> ParseJson(std::string_view text, std::string* error) {
  // Checked before parsing, which also bounds how deep RenameKeys can recurse on a parsed value.
  if (NestingDepth(text) > kMaxJsonDepth) {
    if (error) *error = "JSON nested deeper than " + std::to_string(kMaxJsonDepth) + " levels";
    return std::nullopt;
  }
  try {
    return Json::parse(text.begin(), text.end());
  } catch (const std::exception& e) {
    if (error) *error = e.what();
  }
  return std::nullopt;
}

std::string DumpJson(const Json& value) {
  // Invalid UTF-8 is written as the replacement character; the default handler would throw.
  return value.dump(-1, ' ', false, Json::error_handler_t::replace);
}

std::string PascalToUnderscoreCase(std::string_view words) {
  std::string out;
  out.reserve(words.size() + words.size() / 4);
  for (std::size_t i = 0; i < words.size(); ++i) {
    const char c = words[i];
    // Each capital after the first character starts a word, so "MaxHp" becomes "max_hp" but
    // "PlayerID" becomes "player_i_d".
    if (i > 0 && IsUpperAscii(c)) out.push_back('_');
    out.push_back(LowerAscii(c));
  }
  return out;
}

Json RenameKeys(const Json& value, const std::function<std::string(std::string_view)>& rule) {
  if (value.is_array()) {
    Json out = Json::array();
    for (const Json& item : value) out.push_back(RenameKeys(item, rule));
    return out;
  }
  if (!value.is_object()) return value;
  Json out = Json::object();
  for (auto it = value.begin(); it != value.end(); ++it) {
    std::string key = rule(it.key());
    // When two keys become the same, the first in iteration order wins and the other is left out.
    if (out.contains(key)) continue;
    out[std::move(key)] = RenameKeys(it.value(), rule);
  }
  return out;
}

Json ApplyNamingRule(const Json& value) { return RenameKeys(value, PascalToUnderscoreCase); }

const Json* FindIgnoreCase(const Json& object, std::string_view key) {
  if (!object.is_object()) return nullptr;
  const Json* loose = nullptr;
  for (auto it = object.begin(); it != object.end(); ++it) {
    const std::string& k = it.key();
    if (k == key) return &it.value();
    // Remembers the first loose match but keeps looking, since an exact match further on takes
    // precedence.
    if (loose == nullptr && EqualsIgnoreCase(k, key)) loose = &it.value();
  }
  return loose;
}

const Json* FindMember(const Json& object, std::string_view memberName) {
  // "MaxHp" finds "max_hp" or "Max_Hp", but not "MaxHp" itself, which lacks the underscore.
  return FindIgnoreCase(object, PascalToUnderscoreCase(memberName));
}

Json JsonFloat(float value) {
  if (!std::isfinite(value)) return Json(static_cast<double>(value));
  char text[64];
  // Goes through the shortest text that identifies the float: 0.1f gives "0.1", read back as the
  // double 0.1. Plain widening would be written as 0.10000000149011612.
  const auto written = std::to_chars(text, text + sizeof text, value);
  double shortest = static_cast<double>(value);
  if (written.ec == std::errc()) std::from_chars(text, written.ptr, shortest);
  return Json(shortest);
}

}  // namespace engine
