/*
 * Keeps the process-wide list of parent settings and writes it out as JSON text for the host's
 * settings screen. Configured settings are converted by ToAndroidSetting and then stored by
 * RegisterSetting; the Settings component only shows or hides the tile.
 */
#include "platform/android_settings.h"

#include <algorithm>

#include "engine/base/text.h"

#include "platform/controller.h"
#include "platform/native.h"

namespace zanthe {
namespace {

// " TRUE " counts as true; "1" and "yes" count as false.
bool IsTrue(const std::string& text) { return engine::EqualsIgnoreCase(engine::Trim(text), "true"); }

}  // namespace

std::vector<std::unique_ptr<AndroidSettings::Setting>>& AndroidSettings::settingsDictionary() {
  // Built on first use, so registering works however early it is called.
  static std::vector<std::unique_ptr<Setting>> settings;
  return settings;
}

void AndroidSettings::RegisterSetting(std::unique_ptr<Setting> setting) {
  // ToAndroidSetting gives null for an unknown type, which is skipped here.
  if (!setting) return;
  auto& all = settingsDictionary();
  auto same = std::find_if(all.begin(), all.end(), [&](const auto& s) { return s->Name == setting->Name; });
  if (same != all.end()) {
    *same = std::move(setting);
  } else {
    all.push_back(std::move(setting));
  }
}

bool AndroidSettings::IsEmpty() { return settingsDictionary().empty(); }

std::string AndroidSettings::GetSettingsString() {
  engine::Json list = engine::Json::array();
  for (const auto& s : settingsDictionary()) {
    // A toggle named "a" that is on by default gives Name "a", Type 1 and DefaultValue true.
    list.push_back({{"Name", s->Name}, {"Type", static_cast<int>(s->Type())}, {"DefaultValue", s->DefaultValueJson()}});
  }
  return engine::DumpJson(list);
}

void AndroidSettings::Reset() { settingsDictionary().clear(); }

std::unique_ptr<AndroidSettings::Setting> ToAndroidSetting(const OmbrixSetting& setting) {
  switch (setting.Type) {
    case OmbrixSettingType::Toggle:
      return std::make_unique<AndroidSettings::ToggleSetting>(setting.Key, IsTrue(setting.DefaultValue));
    case OmbrixSettingType::String:
      return std::make_unique<AndroidSettings::StringSetting>(setting.Key, setting.DefaultValue);
    case OmbrixSettingType::ToggleAlert:
      return std::make_unique<AndroidSettings::ToggleAlertSetting>(setting.Key, IsTrue(setting.DefaultValue));
    case OmbrixSettingType::Unknown: break;
  }
  return nullptr;
}

void Settings::TurnContentOn(bool) {
  if (Native* native = Controller::NativeOrNull()) native->ShowSettingsTile();
}

void Settings::TurnContentOff(bool) {
  if (Native* native = Controller::NativeOrNull()) native->HideSettingsTile();
}

}  // namespace zanthe
