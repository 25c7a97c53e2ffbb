#include "platform/android_settings.h"

#include <algorithm>
#include <cctype>

#include "platform/controller.h"
#include "platform/native.h"

namespace zanthe {
namespace {

std::string Trimmed(const std::string& text) {
  const auto first = text.find_first_not_of(" \t\r\n\f\v");
  if (first == std::string::npos) return {};
  return text.substr(first, text.find_last_not_of(" \t\r\n\f\v") - first + 1);
}

bool IsTrue(const std::string& text) {
  std::string t = Trimmed(text);
  std::transform(t.begin(), t.end(), t.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return t == "true";
}

}  // namespace

std::vector<std::unique_ptr<AndroidSettings::Setting>>& AndroidSettings::settingsDictionary() {
  static std::vector<std::unique_ptr<Setting>> settings;
  return settings;
}

void AndroidSettings::RegisterSetting(std::unique_ptr<Setting> setting) {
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
