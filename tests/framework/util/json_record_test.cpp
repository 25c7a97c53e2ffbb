// Records to and from JSON: the service bodies' keys and value kinds on write, and the lenient
// read the service answers and the platform data need.
#include "framework/util/json_record.h"

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace zanthe {
namespace {

// The numbers matter because a record is written with the value and not the name: GooglePlay goes
// out as 2.
enum class Vendor : std::int32_t { Unknown = 0, iOS = 1, GooglePlay = 2 };
// This table is what lets a record be read by member name, such as "googleplay". A name that is
// not in it is refused with an error.
ENGINE_ENUM_NAMES(Vendor, {Vendor::Unknown, "Unknown"}, {Vendor::iOS, "iOS"}, {Vendor::GooglePlay, "GooglePlay"})

struct App {
  std::string BundleId;
  std::string Name;
  bool Installed = false;
  std::string UrlScheme;
  std::string CompanyName;
  // Needed by DeviceRecord too: its own defaulted comparison covers a vector of App and would not
  // be usable without this one.
  bool operator==(const App&) const = default;
  // One list serves both directions. Its order is the order of the written keys, and each text is
  // the declared name from which the naming rule makes the key, so BundleId becomes bundle_id. A
  // member left out of the list would be neither written nor read.
  template <class V>
  void Visit(V& v) {
    v("BundleId", BundleId);
    v("Name", Name);
    v("Installed", Installed);
    v("UrlScheme", UrlScheme);
    v("CompanyName", CompanyName);
  }
};

// Holds one member of each value kind under test: wide and narrow integers, an enum, a float, an
// optional, a string map and a list of nested records.
struct DeviceRecord {
  // Must be 64 bits wide: the sample's 5,000,000,000 does not fit in 32.
  std::int64_t TotalMemory = 0;
  Vendor Platform = Vendor::Unknown;
  float ScreenDensity = 0.0f;
  // An empty optional is written as null, and null reads back as empty. A plain member such as
  // Installed refuses null.
  std::optional<std::string> Region;
  std::map<std::string, std::string> PlatformFeatures;
  std::vector<App> Apps;
  // 32 bits wide, so 2147483648, one above the largest value, has to be reported as out of range.
  std::int32_t ScreenHeight = 0;
  bool operator==(const DeviceRecord&) const = default;
  template <class V>
  void Visit(V& v) {
    v("TotalMemory", TotalMemory);
    v("Platform", Platform);
    v("ScreenDensity", ScreenDensity);
    v("Region", Region);
    v("PlatformFeatures", PlatformFeatures);
    v("Apps", Apps);
    v("ScreenHeight", ScreenHeight);
  }
};

DeviceRecord SampleDevice() {
  DeviceRecord d;
  d.TotalMemory = 5'000'000'000;
  d.Platform = Vendor::GooglePlay;
  // 2.625 is exact in binary, so the expected text needs no rounding.
  d.ScreenDensity = 2.625f;
  // The map sorts its keys, so HasCamera is written before Location Service whatever the order
  // here.
  d.PlatformFeatures = {{"Location Service", "true"}, {"HasCamera", "false"}};
  d.Apps = {App{"com.a", "A", true, "a://", "Ombrix Vale"}};
  d.ScreenHeight = 1080;
  return d;
}

TEST(JsonRecordTest, WritesMembersInOrderUnderTheNamingRuleWithEnumsAsNumbersAndNulls) {
  // Dictionary keys go through the naming rule as well. In "Location Service" the capital S gains
  // an underscore while the space stays, which gives "location _service". The values are strings,
  // so "true" keeps its quotes.
  EXPECT_EQ(WriteJsonRecord(SampleDevice()),
            R"({"total_memory":5000000000,"platform":2,"screen_density":2.625,"region":null,)"
            R"("platform_features":{"has_camera":"false","location _service":"true"},)"
            R"("apps":[{"bundle_id":"com.a","name":"A","installed":true,"url_scheme":"a://",)"
            R"("company_name":"Ombrix Vale"}],"screen_height":1080})");
  DeviceRecord d;
  d.ScreenDensity = 0.1f;  // shortest text of the float, not of its widened double
  d.Region = "EU";
  const std::string text = WriteJsonRecord(d, JsonNaming::AsDeclared);
  EXPECT_NE(text.find(R"("ScreenDensity":0.1,"Region":"EU")"), std::string::npos) << text;
}

TEST(JsonRecordTest, WhatIsWrittenReadsBackTheSame) {
  const DeviceRecord written = SampleDevice();
  for (JsonNaming naming : {JsonNaming::Underscore, JsonNaming::AsDeclared}) {
    DeviceRecord read;
    std::string error;
    ASSERT_TRUE(ReadJsonRecord(WriteJsonRecord(written, naming), read, naming, &error)) << error;
    // Dictionary keys come back as written (under the rule they were renamed).
    if (naming == JsonNaming::Underscore) {
      EXPECT_EQ(read.PlatformFeatures.count("location _service"), 1u);
      // The renamed keys are the one expected difference. Putting the original map back lets the
      // comparison below cover all the other members at once.
      read.PlatformFeatures = written.PlatformFeatures;
    }
    EXPECT_EQ(read, written);
  }
}

TEST(JsonRecordTest, ReadsKeysInAnyCaseIgnoresUnknownOnesAndKeepsWhatIsMissing) {
  App app;
  // Set beforehand because the text below has no such key: reading fills the record in place and
  // must leave this value alone.
  app.UrlScheme = "kept://";
  std::string error;
  // BUNDLE_ID matches bundle_id despite its case. "extra" holds an object with an array inside, so
  // skipping an unknown key means skipping its whole value.
  ASSERT_TRUE(ReadJsonRecord(R"({"BUNDLE_ID":"com.b","Name":"B","installed":true,"rating":5,"extra":{"x":[1]}})",
                             app, JsonNaming::Underscore, &error))
      << error;
  EXPECT_EQ(app, (App{"com.b", "B", true, "kept://", ""}));

  // Member names as declared, matched without regard to case; enums also by member name.
  DeviceRecord d;
  ASSERT_TRUE(ReadJsonRecord(R"({"totalmemory":7,"PLATFORM":"googleplay","region":null,"Unknown":1})", d,
                             JsonNaming::AsDeclared, &error))
      << error;
  EXPECT_EQ(d.TotalMemory, 7);
  EXPECT_EQ(d.Platform, Vendor::GooglePlay);
  EXPECT_FALSE(d.Region.has_value());

  // An answer that is a list of records.
  std::vector<App> apps;
  ASSERT_TRUE(ReadJsonRecord(R"([{"bundle_id":"x"},{"bundle_id":"y","installed":false}])", apps,
                             JsonNaming::Underscore, &error))
      << error;
  // Stops the test on a wrong size, since the next line indexes the second element.
  ASSERT_EQ(apps.size(), 2u);
  EXPECT_EQ(apps[1].BundleId, "y");
}

TEST(JsonRecordTest, MalformedInputFailsWithAClearReason) {
  struct Case {
    const char* text;
    const char* error;
  };
  // These cases compare only the start of the message, because the parser's own wording may
  // follow. Where a member is at fault, the message uses its declared name, 'Installed', and not
  // the key in the text.
  for (const Case& c : {
           Case{"", "not JSON: "},
           Case{R"({"bundle_id":"x",)", "not JSON: line 1"},
           Case{"[1, 2]", "the record: expected an object, not an array"},
           Case{R"({"installed":"yes"})", "'Installed': expected true or false, not a string"},
           Case{R"({"installed":null})", "'Installed': expected true or false, not null"},
           Case{R"({"name":42})", "'Name': expected a string, not a number"},
       }) {
    App app;
    std::string error;
    EXPECT_FALSE(ReadJsonRecord(c.text, app, JsonNaming::Underscore, &error)) << c.text;
    // Searching backwards from position 0 can match only at position 0, so this is a test for a
    // prefix.
    EXPECT_EQ(error.rfind(c.error, 0), 0u) << c.text << " -> " << error;
  }
  // Here the whole message must match, including the path to the fault. The bad value in the
  // second app is reported as 'Apps[1].Installed', with the index counted from zero, and a
  // dictionary entry is reported by its key, as in 'PlatformFeatures.gps'.
  for (const Case& c : {
           Case{R"({"screen_height":2147483648})", "'ScreenHeight': number out of range"},
           Case{R"({"screen_height":1.5})", "'ScreenHeight': expected a whole number"},
           Case{R"({"platform":"Amiga"})", "'Platform': no member named \"Amiga\""},
           Case{R"({"apps":[{"name":"a"},{"installed":1}]})", "'Apps[1].Installed': expected true or false, not a number"},
           Case{R"({"platform_features":{"gps":true}})", "'PlatformFeatures.gps': expected a string, not a boolean"},
           Case{R"({"screen_density":"wide"})", "'ScreenDensity': expected a number, not a string"},
       }) {
    DeviceRecord d;
    std::string error;
    EXPECT_FALSE(ReadJsonRecord(c.text, d, JsonNaming::Underscore, &error)) << c.text;
    EXPECT_EQ(error, c.error) << c.text;
  }
  // Hostile nesting is refused before any walk of it.
  App app;
  std::string error;
  // The brackets balance, so depth is the only ground for refusal. The prefix checked below shows
  // that the parser refused it: a parsed array would have failed with "expected an object, not an
  // array".
  EXPECT_FALSE(ReadJsonRecord(std::string(100000, '[') + std::string(100000, ']'), app, JsonNaming::Underscore, &error));
  EXPECT_EQ(error.rfind("not JSON: ", 0), 0u) << error;
}

}  // namespace
}  // namespace zanthe
