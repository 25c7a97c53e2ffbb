#pragma once
// Regular expressions from data (ECMAScript grammar). The compiled form stays in regex.cpp, so a
// header naming a Regex does not bring <regex> (one of the costliest standard headers to
// compile) to every file that includes it.
#include <memory>
#include <optional>
#include <string_view>

namespace engine {

// A compiled expression; copies share it. Searching is const and safe from several threads.
class Regex {
 private:
  struct Compiled;
  explicit Regex(std::shared_ptr<const Compiled> compiled);
  std::shared_ptr<const Compiled> compiled_;

  friend std::optional<Regex> CompileRegex(std::string_view pattern);
  friend bool RegexSearch(const Regex& expression, std::string_view text);
};

// An empty pattern gives nullopt (no expression); an invalid one gives nullopt and logs a warning
// naming the pattern.
std::optional<Regex> CompileRegex(std::string_view pattern);
// A match anywhere in text. A failure inside the matcher (too complex) counts as no match and
// logs a warning.
bool RegexSearch(const Regex& expression, std::string_view text);

}  // namespace engine
