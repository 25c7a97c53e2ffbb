/*
 * Turns the JSON text of one resource into platform settings and keeps them in memory. The first
 * ReadData on the single PlatformAPI loads the resource, logs it with the token masked and parses
 * it through FromJsonText; later calls return the kept data until Reset drops it. A missing or
 * malformed resource yields default data, kept in the same way, while a single enum number out of
 * range falls back on its own without failing the rest. The vendor conversions at the end all rest
 * on one table of names, whose order is the numbering of Vendor.
 */
#include "platform/platform_data.h"

#include <array>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/platform/json.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/resources.h"

namespace zanthe {
namespace {

// A name's position is its vendor's number, so position 2 makes vendor 2 "GooglePlay". Names must
// follow the order of the enum, and the count must be kept in step: with fewer names than 27 the
// remaining entries would be null pointers.
constexpr std::array<const char*, 27> kVendorNames{
    "Unknown", "iOS",         "GooglePlay", "Kindle",    "KindleFreeTime", "AmazonTeal", "SmartEducation",
    "Leapfrog", "Putao",      "Thales",     "WindowsStore", "WindowsPhone", "Bemobi",   "Fingerprint",
    "Ziosk",   "Panasonic",   "SamsungStore", "Vanilla", "Timwe",          "Appland",    "Renxo",
    "Hatch",   "Nextbook",    "Turkcell",   "LinuxServer", "macOS",        "Windows"};

constexpr const char* kResource = "PlatformData";
constexpr const char* kMask = "***";

// last is the highest number allowed, itself included: with last 2, a stored 2 is taken, while 3
// or -1 gives the fallback. This keeps numbers without an enumerator out of the enum fields.
template <typename E>
E EnumOr(const engine::Json& object, std::string_view key, int last, E fallback) {
  const int value = engine::GetOr<int>(object, key, static_cast<int>(fallback));
  return value >= 0 && value <= last ? static_cast<E>(value) : fallback;
}

// A missing list, or one that is not an array, gives no settings. Entries that are not objects are
// skipped, but an object lacking some members is still kept, with empty text or Unknown in their
// place.
std::vector<OmbrixSetting> ReadSettings(const engine::Json& object) {
  std::vector<OmbrixSetting> settings;
  const engine::Json* list = engine::FindIgnoreCase(object, "Settings");
  if (list == nullptr || !list->is_array()) return settings;
  for (const engine::Json& item : *list) {
    if (!item.is_object()) continue;
    settings.push_back({engine::GetOr(item, "Key", ""),
                        EnumOr(item, "Type", 3, OmbrixSettingType::Unknown),
                        engine::GetOr(item, "DefaultValue", "")});
  }
  return settings;
}

}  // namespace

// error may be null and is written only on failure. Text such as [1] parses but is still refused,
// with "not a JSON object"; text that does not parse passes on the parser's own message.
std::optional<PlatformData> PlatformData::FromJsonText(std::string_view text, std::string* error) {
  std::string parseError;
  const auto json = engine::ParseJson(text, &parseError);
  if (!json || !json->is_object()) {
    if (error != nullptr) *error = json ? "not a JSON object" : parseError;
    return std::nullopt;
  }
  const engine::Json& o = *json;
  PlatformData d;
  // The highest vendor number comes from the name table, 27 - 1 = 26. The type is written
  // zanthe::Vendor because the member named Vendor hides it in this scope.
  d.Vendor = EnumOr(o, "Vendor", static_cast<int>(kVendorNames.size()) - 1, zanthe::Vendor::Unknown);
  d.SettingsEnabled = engine::GetOr(o, "SettingsEnabled", false);
  d.ParentsEnabled = engine::GetOr(o, "ParentsEnabled", false);
  d.PromoEnabled = engine::GetOr(o, "PromoEnabled", false);
  d.CrashlyticsEnabled = engine::GetOr(o, "CrashlyticsEnabled", false);
  d.IsTrackingEnabled = engine::GetOr(o, "IsTrackingEnabled", false);
  d.IsRemoteConfigEnabled = engine::GetOr(o, "IsRemoteConfigEnabled", false);
  d.AdjustToken = engine::GetOr(o, "AdjustToken", "");
  d.StoreURL = engine::GetOr(o, "StoreURL", "");
  d.ParentsURL = engine::GetOr(o, "ParentsURL", "");
  d.AnalyticsName = engine::GetOr(o, "AnalyticsName", "");
  d.ConfigurationId = engine::GetOr(o, "ConfigurationId", "");
  d.AnalyticsMode = EnumOr(o, "AnalyticsMode", 2, Mode::Unknown);
  d.CrossPromoApiMode = EnumOr(o, "CrossPromoApiMode", 2, Mode::Unknown);
  d.Settings = ReadSettings(o);
  d.IsTestRunnerBuild = engine::GetOr(o, "IsTestRunnerBuild", false);
  return d;
}

// The text is parsed and written out again so that the token's value can be replaced. If it is not
// a JSON object the token cannot be found in it, so none of the text is returned.
std::string PlatformData::LoggableText(std::string_view text) {
  auto json = engine::ParseJson(text);
  if (!json || !json->is_object()) return "(not a JSON object; not shown)";
  for (auto it = json->begin(); it != json->end(); ++it) {
    // The key is matched in any letter case, so "adjusttoken" is masked as well.
    if (engine::EqualsIgnoreCase(it.key(), "AdjustToken")) *it = kMask;
  }
  return engine::DumpJson(*json);
}

// Enums are written as their numbers, the form FromJsonText reads back. AdjustToken is written as
// it is; the masked form comes from LoggableText.
std::string PlatformData::ToString() const {
  engine::Json settings = engine::Json::array();
  for (const OmbrixSetting& s : Settings) {
    settings.push_back({{"Key", s.Key}, {"Type", static_cast<int>(s.Type)}, {"DefaultValue", s.DefaultValue}});
  }
  engine::Json o = {{"Vendor", static_cast<int>(Vendor)},
                    {"SettingsEnabled", SettingsEnabled},
                    {"ParentsEnabled", ParentsEnabled},
                    {"PromoEnabled", PromoEnabled},
                    {"CrashlyticsEnabled", CrashlyticsEnabled},
                    {"IsTrackingEnabled", IsTrackingEnabled},
                    {"IsRemoteConfigEnabled", IsRemoteConfigEnabled},
                    {"AdjustToken", AdjustToken},
                    {"StoreURL", StoreURL},
                    {"ParentsURL", ParentsURL},
                    {"AnalyticsName", AnalyticsName},
                    {"ConfigurationId", ConfigurationId},
                    {"AnalyticsMode", static_cast<int>(AnalyticsMode)},
                    {"CrossPromoApiMode", static_cast<int>(CrossPromoApiMode)},
                    {"Settings", std::move(settings)},
                    {"IsTestRunnerBuild", IsTestRunnerBuild}};
  return engine::DumpJson(o);
}

const char* ModeName(PlatformData::Mode mode) {
  switch (mode) {
    case PlatformData::Mode::Debug: return "Debug";
    case PlatformData::Mode::Release: return "Release";
    case PlatformData::Mode::Unknown: break;
  }
  return "Unknown";
}

// Made on first use; the language makes that creation thread-safe.
PlatformAPI& PlatformAPI::Instance() {
  static PlatformAPI instance;
  return instance;
}

// References handed out by ReadData point into this data, so none may be used after a reset.
void PlatformAPI::Reset() { Instance().data_.reset(); }

const PlatformData& PlatformAPI::ReadData() {
  if (data_) return *data_;
  const auto* asset = engine::Resources::Load<engine::TextAsset>(kResource);
  if (asset == nullptr) {
    // A resource that exists but cannot be read has had its error logged by the loader.
    const bool exists = engine::AssetDatabase::Resolve(std::string(engine::Resources::kFolder) + "/" + kResource).has_value();
    if (exists) {
      engine::Debug::LogWarning("PlatformData: the platform defaults are used");
    } else {
      engine::Debug::LogError("PlatformData: no such resource; the platform defaults are used");
    }
    // Storing the defaults makes the failure stick: later calls return them at once, without
    // loading or logging again until Reset.
    return data_.emplace();
  }
  engine::Debug::Log("Text asset: " + PlatformData::LoggableText(asset->text()));
  std::string error;
  auto data = PlatformData::FromJsonText(asset->text(), &error);
  if (!data) {
    engine::Debug::LogError("PlatformData: " + error + "; the platform defaults are used");
    // Malformed text is remembered as defaults too, so it is parsed and reported once.
    return data_.emplace();
  }
  return data_.emplace(std::move(*data));
}

std::vector<Vendor> PlatformUtil::AllPlatforms() {
  std::vector<Vendor> all;
  for (std::size_t i = 0; i < kVendorNames.size(); ++i) all.push_back(static_cast<Vendor>(i));
  return all;
}

// Numbers 0 to 26 map to their vendor; -1 or 27 becomes Unknown.
Vendor PlatformUtil::IntToPlatform(int value) {
  return value >= 0 && value < static_cast<int>(kVendorNames.size()) ? static_cast<Vendor>(value) : Vendor::Unknown;
}

// Letter case is ignored, so "googleplay" gives vendor 2. The text "Unknown" is itself a name in
// the table and so a valid result, distinct from the empty optional for text that matches nothing.
std::optional<Vendor> PlatformUtil::PlatformFromString(std::string_view text, std::string* error) {
  for (std::size_t i = 0; i < kVendorNames.size(); ++i) {
    if (engine::EqualsIgnoreCase(text, kVendorNames[i])) return static_cast<Vendor>(i);
  }
  if (error != nullptr) *error = "Invalid vendor: " + std::string(text);
  return std::nullopt;
}

// Passing through IntToPlatform first keeps the index inside the table: a Vendor made from 99 is
// named as Unknown and does not read past the end.
const char* PlatformUtil::VendorName(Vendor vendor) { return kVendorNames[static_cast<std::size_t>(IntToPlatform(static_cast<int>(vendor)))]; }

}  // namespace zanthe
