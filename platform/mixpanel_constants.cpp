/*
 * Looks up analytics tokens in a JSON text resource, which is requested and parsed anew on each
 * call.
 */
#include "platform/mixpanel_constants.h"

#include "engine/platform/json.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/resources.h"

namespace zanthe {
namespace {

// Empty when the resource or the key is missing.
std::string Token(const char* key) {
  const auto* asset = engine::Resources::Load<engine::TextAsset>("AnalyticsTokens");
  if (asset == nullptr) return {};
  const auto json = engine::ParseJson(asset->text());
  // Text that does not parse also gives an empty token, so callers cannot tell the causes apart.
  return json ? engine::GetOr(*json, key, "") : std::string();
}

}  // namespace

std::string MixpanelConstants::TokenDebug() { return Token("TokenDebug"); }
std::string MixpanelConstants::TokenRelease() { return Token("TokenRelease"); }

}  // namespace zanthe
