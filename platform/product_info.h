#pragma once
// The build-time description of one product for one vendor: names, version, store address,
// which parts exist, and custom and remote-configuration values. Build data; the game reads it
// only through its checks.
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform_data.h"

namespace zanthe {

struct OmbrixKVP {
  std::string Key;
  std::string Value;
};

class ProductInfo {
 public:
  enum class OmbrixConfigType : int { String = 0, Boolean = 1, Number = 2 };
  struct OmbrixRemoteConfig {
    std::string Key;
    OmbrixConfigType Type = OmbrixConfigType::String;
    std::string DefaultValue;
  };

  std::string ConfigurationId, DisplayName, AnalyticsName, Identifier, Version, StoreUrl;
  std::vector<std::string> Scenes;
  std::string AdjustToken;
  std::string DefineSymbols;
  bool TrackingEnabled = true;
  PlatformData::Mode MixpanelMode = PlatformData::Mode::Unknown;
  bool ParentsEnabled = true;
  std::string ParentsUrl;
  bool PromoEnabled = true;
  PlatformData::Mode CrossPromoAPI = PlatformData::Mode::Unknown;
  std::vector<OmbrixKVP> CustomValues;
  std::vector<OmbrixRemoteConfig> RemoteConfig;

  // Whether the text starts with dot-separated decimal numbers without leading zeros, at least
  // two of them ("2.3.1", "10.0", "1.2-beta"; not "01.2", "2" or ".1").
  static bool CheckVersion(std::string_view text);
  bool RemoteConfigEnabled() const { return !RemoteConfig.empty(); }
  bool HasScene(std::string_view scene) const;
  // The first entry's value for key; empty when there is none.
  std::string GetCustomValue(std::string_view key) const;
};

}  // namespace zanthe
