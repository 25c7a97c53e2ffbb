#pragma once
// The names of the library's own analytics events, and the analytics project tokens, which are
// build configuration (the resource "AnalyticsTokens"), never code. Nothing sends the tokens:
// the host holds the analytics configuration.
#include <string>

namespace zanthe {

struct MixpanelConstants {
  static std::string TokenDebug();
  static std::string TokenRelease();

  static constexpr const char* EventAppStarted = "App Started";
  static constexpr const char* EventAppClosed = "App Closed";
  static constexpr const char* EventForParentsClicksHomeScreenIcon = "For Parents - Clicks Home Screen Icon";
  static constexpr const char* EventSettingsClicksHomeScreenIcon = "Settings - Clicks Home Screen Icon";
  static constexpr const char* EventXPromoClicksHomeScreenIcon = "X-Promo - Clicks Home Screen Icon";
  static constexpr const char* EventXPromoImpressionIconOnHomeScreen = "X-Promo - Impression Icon on Home Screen";
};

}  // namespace zanthe
