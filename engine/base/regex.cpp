/*
 * Keeps the exceptions of std::regex from reaching callers, turning each regex_error into an empty
 * or false result. The compiled expression is const and held by a shared pointer, so copying a
 * Regex never compiles again.
 */
#include "engine/base/regex.h"

#include <regex>
#include <string>

#include "engine/base/log.h"

namespace engine {

struct Regex::Compiled {
  std::regex expression;
};

Regex::Regex(std::shared_ptr<const Compiled> compiled) : compiled_(std::move(compiled)) {}

std::optional<Regex> CompileRegex(std::string_view pattern) {
  // std::regex accepts an empty pattern and would find it in every text, so it is turned away
  // here.
  if (pattern.empty()) return std::nullopt;
  try {
    auto compiled = std::make_shared<Regex::Compiled>(
        Regex::Compiled{std::regex(pattern.begin(), pattern.end(), std::regex::ECMAScript)});
    return Regex(std::move(compiled));
  } catch (const std::regex_error& e) {
    Debug::LogWarning("Invalid regular expression \"" + std::string(pattern) + "\": " + e.what());
    return std::nullopt;
  }
}

bool RegexSearch(const Regex& expression, std::string_view text) {
  if (expression.compiled_ == nullptr) return false;  // moved from
  try {
    return std::regex_search(text.begin(), text.end(), expression.compiled_->expression);
  } catch (const std::regex_error& e) {
    Debug::LogWarning(std::string("Regular expression search failed: ") + e.what());
    return false;
  }
}

}  // namespace engine
