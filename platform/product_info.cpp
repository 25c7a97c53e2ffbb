/*
 * Answers simple questions about a product's build data.
 */
#include "platform/product_info.h"

#include <algorithm>
#include <regex>

namespace zanthe {

bool ProductInfo::CheckVersion(std::string_view text) {
  // The pattern is compiled once, on first use. Only a prefix has to match, so "1.2-beta" passes
  // on "1.2" and the rest is not looked at.
  static const std::regex versionPattern(R"(^(?:0|[1-9][0-9]*)(?:\.(0|[1-9][0-9]*))+)");
  return std::regex_search(text.begin(), text.end(), versionPattern, std::regex_constants::match_continuous);
}

bool ProductInfo::HasScene(std::string_view scene) const {
  return std::find(Scenes.begin(), Scenes.end(), scene) != Scenes.end();
}

std::string ProductInfo::GetCustomValue(std::string_view key) const {
  for (const OmbrixKVP& kvp : CustomValues) {
    if (kvp.Key == key) return kvp.Value;
  }
  return {};
}

}  // namespace zanthe
