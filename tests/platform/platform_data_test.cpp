// The platform record read from its JSON text, the vendor names, and the parent settings
// registered from it for the host's settings screen.
#include "platform/platform_data.h"

#include <gtest/gtest.h>

#include <mutex>

#include "engine/base/log.h"
#include "engine/scene/asset_database.h"
#include "platform/android_settings.h"
#include "platform/controller.h"
#include "tests/platform/platform_fixture.h"

using namespace zanthe;
using Mode = PlatformData::Mode;

namespace {

// The record is built from JSON text with defaults for what is absent, then handed to PlatformAPI,
// from which the controller registers the parents' settings for the host. Errors are graded: a bad
// value costs that value alone, while text that is not an object is refused whole. The attribution
// token must stay out of the log on both paths. The build's resource is read once per process,
// which ties the tests that read it to the order in which they run.
TEST(PlatformDataTest, KeysMatchInAnyLetterCase) {
  const auto d = PlatformData::FromJsonText(
      R"({"vendor": 15, "SETTINGSENABLED": true, "isTrackingEnabled": true, "analyticsmode": 2,
          "crossPromoApiMode": 1, "parentsurl": "https://example.org/for-parents/zanthe",
          "settings": [{"key": "parents_enabled", "TYPE": 0, "defaultvalue": "true"}]})");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->Vendor, Vendor::Panasonic);
  EXPECT_TRUE(d->SettingsEnabled);
  EXPECT_TRUE(d->IsTrackingEnabled);
  // Enumerations are stored as numbers: mode 2 is Release, mode 1 is Debug, and setting type 0 is
  // Toggle.
  EXPECT_EQ(d->AnalyticsMode, Mode::Release);
  EXPECT_EQ(d->CrossPromoApiMode, Mode::Debug);
  EXPECT_EQ(d->ParentsURL, "https://example.org/for-parents/zanthe");
  EXPECT_EQ(d->Settings, (std::vector<OmbrixSetting>{{"parents_enabled", OmbrixSettingType::Toggle, "true"}}));
}

// Values are not converted: a vendor given by name, the number 1 for a boolean and the
// out-of-range mode 7 are each passed over, and the record is still accepted.
TEST(PlatformDataTest, MissingOrMistypedKeysKeepTheDefaults) {
  const auto d = PlatformData::FromJsonText(R"({"Vendor": "GooglePlay", "IsTrackingEnabled": 1, "AnalyticsMode": 7})");
  ASSERT_TRUE(d);
  EXPECT_EQ(d->ToString(), PlatformData{}.ToString());
  EXPECT_TRUE(d->Settings.empty());
}

TEST(PlatformDataTest, TextThatIsNotAJsonObjectIsRefusedWithAReason) {
  // The last text, null, is valid JSON but not an object, so it is refused like the broken ones.
  for (const char* text : {"{\"Vendor\": 2,", "[1, 2]", "", "null"}) {
    // Declared inside the loop, so each text has to supply its own reason.
    std::string error;
    EXPECT_FALSE(PlatformData::FromJsonText(text, &error)) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
}

TEST(PlatformDataTest, TheLoggedTextMasksTheAttributionToken) {
  const std::string logged =
      PlatformData::LoggableText(R"({"Vendor": 2, "adjustToken": "k3y9secret", "AnalyticsName": "Zanthe"})");
  EXPECT_EQ(logged.find("k3y9secret"), std::string::npos);
  // The key is matched in any letter case but logged as it was spelled. Order is kept, and the
  // spaces are gone because the text is written anew from the parsed object.
  EXPECT_EQ(logged, R"({"Vendor":2,"adjustToken":"***","AnalyticsName":"Zanthe"})");
  // In text that does not parse, the token cannot be located and masked, so none of the text is
  // shown.
  EXPECT_EQ(PlatformData::LoggableText("{\"AdjustToken\": \"k3y9secret\""),
            "(not a JSON object; not shown)");
}

// Numbers and names fail differently: a number outside the range becomes Vendor::Unknown, while an
// unknown name gives no value and an error quoting it as written.
TEST(PlatformUtilTest, VendorsByNumberAndByName) {
  EXPECT_EQ(PlatformUtil::IntToPlatform(-1), Vendor::Unknown);
  EXPECT_EQ(PlatformUtil::IntToPlatform(15), Vendor::Panasonic);
  // With 27 platforms in the list, 26 is the last usable number if counting starts at 0, so 27 is
  // just outside.
  EXPECT_EQ(PlatformUtil::IntToPlatform(27), Vendor::Unknown);
  EXPECT_EQ(PlatformUtil::PlatformFromString("gOOGLEpLAY"), Vendor::GooglePlay);
  EXPECT_EQ(PlatformUtil::PlatformFromString("macos"), Vendor::macOS);
  std::string error;
  EXPECT_FALSE(PlatformUtil::PlatformFromString("Atari", &error));
  EXPECT_EQ(error, "Invalid vendor: Atari");
  EXPECT_EQ(PlatformUtil::AllPlatforms().size(), 27u);
  EXPECT_STREQ(PlatformUtil::VendorName(Vendor::Windows), "Windows");
}

// Works on the resource the build carries, not on data set by the test.
class PlatformResourceTest : public platform_tests::PlatformFixture {};

TEST_F(PlatformResourceTest, TheBuildsResourceIsReadOnceAndLoggedWithTheTokenMasked) {
  // The threaded subscription can be called from other threads, so the vector is guarded.
  std::mutex mutex;
  std::vector<std::string> logged;
  const auto id = engine::Debug::SubscribeThreaded([&](const engine::LogMessage& m) {
    std::lock_guard lock(mutex);
    logged.push_back(m.message);
  });
  const PlatformData& d = PlatformAPI::Instance().ReadData();
  // The second read must be answered from memory; reading the resource again would add a second
  // "Text asset: " line.
  PlatformAPI::Instance().ReadData();
  // The callback refers to local variables, so it must be removed before they go, and before the
  // vector is read without the lock.
  engine::Debug::Unsubscribe(id);
  EXPECT_EQ(d.Vendor, Vendor::GooglePlay);
  EXPECT_TRUE(d.IsTrackingEnabled);
  EXPECT_NE(d.AnalyticsMode, Mode::Unknown);
  int textLines = 0;
  for (const std::string& line : logged) {
    // rfind with position 0 looks at the start of the line only, which makes it a prefix test.
    if (line.rfind("Text asset: ", 0) != 0) continue;
    ++textLines;
    EXPECT_NE(line.find(R"("AdjustToken":"***")"), std::string::npos) << line;
  }
  EXPECT_EQ(textLines, 1);
}

class SettingsRegistrationTest : public platform_tests::PlatformFixture {
 protected:
  // Both tiles exist by default, so cases that are not about them see no setting left out.
  static PlatformData With(std::vector<OmbrixSetting> settings, bool parents = true, bool promo = true) {
    PlatformData d;
    d.ParentsEnabled = parents;
    d.PromoEnabled = promo;
    d.Settings = std::move(settings);
    return d;
  }
  // The registry is shared between calls, so it is emptied first. The data must be set before
  // RegisterSettings, which builds the entries from it.
  static std::string Registered(const PlatformData& d) {
    AndroidSettings::Reset();
    PlatformAPI::Instance().SetData(d);
    Controller::RegisterSettings();
    return AndroidSettings::GetSettingsString();
  }
};

TEST_F(SettingsRegistrationTest, ConfiguredSettingsBecomeTheHostsKinds) {
  struct Case {
    OmbrixSetting setting;
    const char* registered;
  };
  // A toggle's text is trimmed and compared in any letter case, so "  TRUE " is true, and other
  // text such as "yes" is false. A string keeps its spaces. The host's type numbers differ from
  // the record's: Toggle is 0 in the JSON and 1 here. An unknown type registers nothing.
  const Case cases[] = {
      {{"music_enabled", OmbrixSettingType::Toggle, "  TRUE "}, R"([{"Name":"music_enabled","Type":1,"DefaultValue":true}])"},
      {{"music_enabled", OmbrixSettingType::Toggle, "yes"}, R"([{"Name":"music_enabled","Type":1,"DefaultValue":false}])"},
      {{"nickname", OmbrixSettingType::String, " Zed "}, R"([{"Name":"nickname","Type":2,"DefaultValue":" Zed "}])"},
      {{"delete_zanthe_progress", OmbrixSettingType::ToggleAlert, "false"},
       R"([{"Name":"delete_zanthe_progress","Type":3,"DefaultValue":false}])"},
      {{"mystery", OmbrixSettingType::Unknown, "true"}, "[]"},
  };
  for (const Case& c : cases) EXPECT_EQ(Registered(With({c.setting})), c.registered) << c.setting.Key;
}

// Keys are unique in the registry. The second "a" overwrites the value with false but keeps the
// first position, so the order shown to the parents does not shift.
TEST_F(SettingsRegistrationTest, ALaterSettingOfTheSameKeyReplacesTheFirstInItsPlace) {
  EXPECT_EQ(Registered(With({{"a", OmbrixSettingType::Toggle, "true"},
                             {"b", OmbrixSettingType::String, "x"},
                             {"a", OmbrixSettingType::Toggle, "false"}})),
            R"([{"Name":"a","Type":1,"DefaultValue":false},{"Name":"b","Type":2,"DefaultValue":"x"}])");
}

// parents_enabled depends on ParentsEnabled and cross_promotion_enabled on PromoEnabled; each is
// left out when its own flag is off, whatever the other says.
TEST_F(SettingsRegistrationTest, TheTileSwitchesAreOfferedOnlyWhileTheirTilesExist) {
  const std::vector<OmbrixSetting> both{{"parents_enabled", OmbrixSettingType::Toggle, "true"},
                                        {"cross_promotion_enabled", OmbrixSettingType::Toggle, "true"}};
  EXPECT_EQ(Registered(With(both, false, true)), R"([{"Name":"cross_promotion_enabled","Type":1,"DefaultValue":true}])");
  EXPECT_EQ(Registered(With(both, true, false)), R"([{"Name":"parents_enabled","Type":1,"DefaultValue":true}])");
  EXPECT_EQ(Registered(With(both, false, false)), "[]");
}

TEST_F(SettingsRegistrationTest, AResourceWithoutSettingsRegistersNone) {
  const auto d = PlatformData::FromJsonText(R"({"SettingsEnabled": true})");
  ASSERT_TRUE(d);
  EXPECT_EQ(Registered(*d), "[]");
  EXPECT_TRUE(AndroidSettings::IsEmpty());
}

}  // namespace

namespace {

TEST_F(PlatformResourceTest, AMalformedResourceGivesOneErrorAndTheDefaults) {
  // The text is cut off but holds a token, so the error path can be checked for leaking it.
  auto broken = std::make_unique<engine::TextAsset>(R"({"Vendor": 15, "AdjustToken": "k3y9secret", )", "PlatformData");
  // The resource can be replaced only before its first read. Once another test in this process has
  // read it, Add gives null and this test cannot run.
  if (engine::AssetDatabase::Add("resources/PlatformData.json", std::move(broken)) == nullptr) {
    GTEST_SKIP() << "this process has read the build's resource already; run the test on its own";
  }
  std::mutex mutex;
  std::vector<engine::LogMessage> logged;
  const auto id = engine::Debug::SubscribeThreaded([&](const engine::LogMessage& m) {
    std::lock_guard lock(mutex);
    logged.push_back(m);
  });
  const PlatformData& d = PlatformAPI::Instance().ReadData();
  engine::Debug::Unsubscribe(id);
  // A resource that fails to parse leaves no half-filled record: the vendor that stood before the
  // break is dropped as well.
  EXPECT_EQ(d.ToString(), PlatformData{}.ToString());
  int errors = 0;
  for (const auto& m : logged) {
    // Checked for messages of every type, as the token could also slip into an ordinary line.
    EXPECT_EQ(m.message.find("k3y9secret"), std::string::npos) << m.message;
    if (m.type == engine::LogType::Error) {
      ++errors;
      EXPECT_EQ(m.message.rfind("PlatformData: ", 0), 0u) << m.message;
    }
  }
  EXPECT_EQ(errors, 1);
}

}  // namespace
