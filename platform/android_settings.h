#pragma once
// The parent settings registered for the host's settings screen, for the whole process, and the
// component that shows and hides the settings tile.
#include <cstdint>
#include <memory>
#include <string>
#include "engine/platform/json.h"
#include <vector>

#include "engine/object/behaviour.h"
#include "platform/platform_data.h"

namespace zanthe {

class AndroidSettings {
 public:
  // The numbering the host receives (not OmbrixSettingType's).
  enum class SettingType : std::int32_t { Unknown = 0, Toggle = 1, String = 2, ToggleAlert = 3 };

  class Setting {
   public:
    explicit Setting(std::string name) : Name(std::move(name)) {}
    virtual ~Setting() = default;
    virtual SettingType Type() const { return SettingType::Unknown; }
    // None (null) for the base kind, a bool for the toggles, a text for a string setting.
    virtual engine::Json DefaultValueJson() const { return nullptr; }
    std::string Name;
  };
  class ToggleSetting : public Setting {
   public:
    ToggleSetting(std::string name, bool defaultValue) : Setting(std::move(name)), DefaultValue(defaultValue) {}
    SettingType Type() const override { return SettingType::Toggle; }
    engine::Json DefaultValueJson() const override { return DefaultValue; }
    bool DefaultValue;
  };
  class StringSetting : public Setting {
   public:
    StringSetting(std::string name, std::string defaultValue)
        : Setting(std::move(name)), DefaultValue(std::move(defaultValue)) {}
    SettingType Type() const override { return SettingType::String; }
    engine::Json DefaultValueJson() const override { return DefaultValue; }
    std::string DefaultValue;
  };
  class ToggleAlertSetting : public ToggleSetting {
   public:
    using ToggleSetting::ToggleSetting;
    SettingType Type() const override { return SettingType::ToggleAlert; }
  };

  // Stored under its Name; a later setting of the same name replaces the earlier one in place.
  static void RegisterSetting(std::unique_ptr<Setting> setting);
  static bool IsEmpty();
  // [{"Name", "Type", "DefaultValue"}, ...] in registration order.
  static std::string GetSettingsString();
  // Registrations last for the process; a fresh process starts with none.
  static void Reset();

 private:
  static std::vector<std::unique_ptr<Setting>>& settingsDictionary();
};

// The configured setting as the host's kind, or none for a type the host does not show. A
// toggle's default is on when the text, trimmed, is "true" in any letter case.
std::unique_ptr<AndroidSettings::Setting> ToAndroidSetting(const OmbrixSetting& setting);

// The component on the library's child "Settings": shows and hides the host's settings tile.
class Settings : public engine::Behaviour {
  ENGINE_OBJECT(Settings, engine::Behaviour)

 public:
  void TurnContentOn(bool animated);
  void TurnContentOff(bool animated);
  void Clear() {}
};

}  // namespace zanthe
