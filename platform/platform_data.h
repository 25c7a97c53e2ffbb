#pragma once
// The platform configuration of this build (vendor, which tiles exist, analytics and
// cross-promotion modes, the parent settings), read once from the text resource "PlatformData".
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace zanthe {

// The distribution vendor; its member names are sent as text.
enum class Vendor : std::int32_t {
  Unknown = 0, iOS = 1, GooglePlay = 2, Kindle = 3, KindleFreeTime = 4, AmazonTeal = 5, SmartEducation = 6,
  Leapfrog = 7, Putao = 8, Thales = 9, WindowsStore = 10, WindowsPhone = 11, Bemobi = 12, Fingerprint = 13,
  Ziosk = 14, Panasonic = 15, SamsungStore = 16, Vanilla = 17, Timwe = 18, Appland = 19, Renxo = 20, Hatch = 21,
  Nextbook = 22, Turkcell = 23, LinuxServer = 24, macOS = 25, Windows = 26,
};

// Numbering of the platform data's JSON; the host's own numbering is AndroidSettings::SettingType.
enum class OmbrixSettingType : std::int32_t { Toggle = 0, String = 1, ToggleAlert = 2, Unknown = 3 };

// One parent setting offered on the host's settings screen.
struct OmbrixSetting {
  std::string Key;  // the stored-settings key the host writes
  OmbrixSettingType Type = OmbrixSettingType::Toggle;
  std::string DefaultValue;
  bool operator==(const OmbrixSetting&) const = default;
};

struct PlatformData {
  enum class Mode : std::int32_t { Unknown = 0, Debug = 1, Release = 2 };

  zanthe::Vendor Vendor = zanthe::Vendor::Unknown;
  bool SettingsEnabled = false;
  bool ParentsEnabled = false;
  bool PromoEnabled = false;
  bool CrashlyticsEnabled = false;
  bool IsTrackingEnabled = false;
  bool IsRemoteConfigEnabled = false;
  std::string AdjustToken;
  std::string StoreURL;
  std::string ParentsURL;
  std::string AnalyticsName;
  std::string ConfigurationId;
  Mode AnalyticsMode = Mode::Unknown;
  Mode CrossPromoApiMode = Mode::Unknown;
  std::vector<OmbrixSetting> Settings;
  bool IsTestRunnerBuild = false;

  // Keys match the member names in any letter case; a missing or mistyped key keeps the default.
  // Text that is not a JSON object gives nothing, with the reason in *error.
  static std::optional<PlatformData> FromJsonText(std::string_view text, std::string* error = nullptr);
  // The text as it may be logged: valid JSON with the attribution token masked, else a note that
  // it is not JSON (it may hold the token in a form that cannot be found).
  static std::string LoggableText(std::string_view text);
  // The record written as JSON, every member under its own name.
  std::string ToString() const;
};

const char* ModeName(PlatformData::Mode mode);

// The single holder of the platform record, read from the resource on first use.
class PlatformAPI {
 public:
  static PlatformAPI& Instance();

  // The held record; on first use loads "PlatformData", logs it ("Text asset: ", token masked)
  // and reads it. A missing or malformed resource logs one error and holds the defaults.
  const PlatformData& ReadData();
  const PlatformData& GetRuntimePlatformData() { return ReadData(); }
  // Holds this record instead of the resource's (a build configured in place, as the editor does).
  void SetData(PlatformData data) { data_ = std::move(data); }
  // Forgets the held record (a fresh process).
  static void Reset();

 private:
  std::optional<PlatformData> data_;
};

class PlatformUtil {
 public:
  static Vendor ActiveVendor() { return PlatformAPI::Instance().ReadData().Vendor; }
  static std::vector<Vendor> AllPlatforms();
  // -1 and values that name no member give Unknown.
  static Vendor IntToPlatform(int value);
  static int PlatformToInt(Vendor vendor) { return static_cast<int>(vendor); }
  // The member named so in any letter case; otherwise nothing, with "Invalid vendor: <text>".
  static std::optional<Vendor> PlatformFromString(std::string_view text, std::string* error = nullptr);
  static const char* VendorName(Vendor vendor);
};

}  // namespace zanthe
