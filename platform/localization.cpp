/*
 * Turns a JSON text resource into a flat map of texts for one language and fills placeholders in
 * them. ForLanguage loads the resource and hands its text to FromJsonText, which picks the
 * language's object and passes it to TextsOf. Failures are logged and come back as an empty map,
 * on which Get answers empty texts.
 */
#include "platform/localization.h"

#include "engine/base/log.h"
#include "engine/platform/json.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/resources.h"

namespace zanthe {
namespace {

Localization::Texts TextsOf(const engine::Json& object) {
  Localization::Texts texts;
  for (const auto& [key, value] : object.items()) {
    // Values that are neither texts nor numbers are left out, so their keys read as missing.
    if (value.is_string()) {
      texts[key] = value.get<std::string>();
    } else if (value.is_number()) {
      texts[key] = value.dump();
    }
  }
  return texts;
}

}  // namespace

Localization::Texts Localization::ForLanguage(const std::string& language) {
  const auto* asset = engine::Resources::Load<engine::TextAsset>(kResource);
  if (asset == nullptr) {
    engine::Debug::LogError(std::string("No text resource \"") + kResource + "\"");
    return {};
  }
  return FromJsonText(asset->text(), language);
}

Localization::Texts Localization::FromJsonText(std::string_view json, const std::string& language) {
  std::string error;
  const auto document = engine::ParseJson(json, &error);
  if (!document || !document->is_object()) {
    engine::Debug::LogError(std::string(kResource) + ": not a JSON object of languages " + error);
    return {};
  }
  auto found = document->find(language);
  if (found == document->end()) {
    engine::Debug::Log("No language found for " + language);
    found = document->find(kDefault);
  }
  if (found == document->end() || !found->is_object()) {
    engine::Debug::LogError(std::string(kResource) + ": no \"" + kDefault + "\" language");
    return {};
  }
  return TextsOf(*found);
}

std::string Localization::Get(const Texts& texts, std::string_view key) {
  // The map's transparent comparison lets find take the view without building a string.
  const auto it = texts.find(key);
  return it == texts.end() ? std::string() : it->second;
}

std::string Localization::Format(std::string_view format, std::string_view arg0, std::string_view arg1) {
  std::string out;
  for (std::size_t i = 0; i < format.size(); ++i) {
    const std::string_view rest = format.substr(i);
    if (rest.starts_with("{0}") || rest.starts_with("{1}")) {
      out.append(rest[1] == '0' ? arg0 : arg1);
      // With the loop's own step this skips the three characters of the placeholder. Inserted text
      // is not scanned again, so a "{1}" inside arg0 stays as it is.
      i += 2;
    } else {
      out.push_back(format[i]);
    }
  }
  return out;
}

}  // namespace zanthe
