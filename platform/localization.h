#pragma once
// The text resource "localization": a JSON object of language codes, each an object of text
// keys to texts, with "default" for any language it does not hold.
#include <map>
#include <string>
#include <string_view>

namespace zanthe {

class Localization {
 public:
  static constexpr const char* kResource = "localization";
  static constexpr const char* kDefault = "default";
  using Texts = std::map<std::string, std::string, std::less<>>;

  // The resource's texts for `language`: "default" (logged) when it has no such language; empty
  // (logged as an error) when the resource is missing or not such an object. Numbers are kept
  // as their text.
  static Texts ForLanguage(const std::string& language);
  static Texts FromJsonText(std::string_view json, const std::string& language);

  // texts[key], or an empty text.
  static std::string Get(const Texts& texts, std::string_view key);
  // `format` with every "{0}" and "{1}" replaced.
  static std::string Format(std::string_view format, std::string_view arg0, std::string_view arg1);
};

}  // namespace zanthe
