/*
 * Checks the engine's JSON helpers: key renaming, lenient lookup, typed reads with a default,
 * float printing, and parsing and dumping that report trouble through return values. Text goes in
 * through ParseJson, the resulting tree is queried or rewritten, and DumpJson turns it back into
 * text that can be compared byte for byte. Those comparisons work because objects keep the order
 * in which their keys were inserted. The cases share no state and can run in any order.
 */
#include "engine/platform/json.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

namespace engine {
namespace {

// The rule works letter by letter: each ASCII capital is lowered, and gets an underscore in front
// unless it is the first character. So "URL" becomes "u_r_l" rather than "url", and in "_Leading"
// the L is at index 1, which gives two underscores.
TEST(JsonNamingTest, PascalToUnderscoreCaseTable) {
  const std::pair<const char*, const char*> cases[] = {
      {"TotalMemory", "total_memory"},
      {"Location Service", "location _service"},
      {"OmbrixvorlixSdkVersion", "ombrixvorlix_sdk_version"},
      {"screenDensity", "screen_density"},
      {"URL", "u_r_l"},
      {"A", "a"},
      {"a", "a"},
      {"", ""},
      {"already_snake", "already_snake"},
      {"Vendor2Id", "vendor2_id"},
      {"_Leading", "__leading"},
      {" Space", " _space"},
      {"\xC3\x89t\xC3\xA9", "\xC3\x89t\xC3\xA9"},  // non-ASCII bytes pass unchanged
  };
  for (const auto& [in, out] : cases) EXPECT_EQ(PascalToUnderscoreCase(in), out) << in;
}

// One pass leaves no ASCII capitals behind, so a second pass has nothing to change. Names that are
// already converted can therefore go through the rule again.
TEST(JsonNamingTest, RuleIsStableOnItsOwnOutput) {
  for (const char* name : {"TotalMemory", "Location Service", "URL", "x"}) {
    const std::string once = PascalToUnderscoreCase(name);
    EXPECT_EQ(PascalToUnderscoreCase(once), once);
  }
}

TEST(JsonNamingTest, RenamesKeysAtEveryDepthIncludingDictionaries) {
  const Json in = ParseJson(R"({"DeviceInfo": {"TotalMemory": 1, "Apps": [{"BundleId": "x"}]},
                               "Location Service": true, "Values": [1, "KeepText"]})")
                      .value();
  const Json out = ApplyNamingRule(in);
  // Only keys are renamed: the string value "KeepText" keeps its capitals, while the object inside
  // the "Apps" array is still reached.
  EXPECT_EQ(DumpJson(out), R"({"device_info":{"total_memory":1,"apps":[{"bundle_id":"x"}]},)"
                           R"("location _service":true,"values":[1,"KeepText"]})");
}

TEST(JsonNamingTest, KeysThatClashKeepTheFirst) {
  // Both keys come out as "total_memory". The one that stands first in the document wins, so the
  // value 1 stays and 2 is dropped.
  const Json in = ParseJson(R"({"TotalMemory": 1, "total_memory": 2})").value();
  EXPECT_EQ(DumpJson(ApplyNamingRule(in)), R"({"total_memory":1})");
}

TEST(JsonLookupTest, FindIgnoreCasePrefersAnExactMatch) {
  const Json j = ParseJson(R"({"AdjustToken": 1, "adjusttoken": 2, "Mode": 3})").value();
  // The exact key wins although "AdjustToken" comes earlier and would match loosely.
  EXPECT_EQ(*FindIgnoreCase(j, "adjusttoken"), 2);
  EXPECT_EQ(*FindIgnoreCase(j, "ADJUSTTOKEN"), 1);  // first loose match
  EXPECT_EQ(*FindIgnoreCase(j, "mode"), 3);
  EXPECT_EQ(FindIgnoreCase(j, "missing"), nullptr);
  // Arrays and plain numbers have no members, so the lookup answers null for them just as for a
  // missing key.
  EXPECT_EQ(FindIgnoreCase(Json::array(), "a"), nullptr);
  EXPECT_EQ(FindIgnoreCase(Json(5), "a"), nullptr);
}

TEST(JsonLookupTest, FindMemberUsesTheNamingRule) {
  const Json j = ParseJson(R"({"total_memory": 512, "Screen_Width": 10})").value();
  EXPECT_EQ(*FindMember(j, "TotalMemory"), 512);
  // The name is first turned into "screen_width", which then matches "Screen_Width" without regard
  // to case.
  EXPECT_EQ(*FindMember(j, "ScreenWidth"), 10);
  EXPECT_EQ(FindMember(j, "Other"), nullptr);
}

TEST(JsonGetOrTest, TypedValuesOrTheDefault) {
  const Json j = ParseJson(R"({"i": 5, "neg": -3, "big": 5000000000, "f": 2.5, "b": true,
                               "s": "t", "n": null, "whole": 2.0})")
                     .value();
  EXPECT_EQ(GetOr<int>(j, "i", 0), 5);
  EXPECT_EQ(GetOr<int>(j, "I", 0), 5);      // keys match without regard to case
  EXPECT_EQ(GetOr<int>(j, "big", -1), -1);  // out of int range
  EXPECT_EQ(GetOr<std::int64_t>(j, "big", -1), 5000000000);
  // A negative number is refused for an unsigned type instead of wrapping round to a huge value.
  EXPECT_EQ(GetOr<unsigned>(j, "neg", 7u), 7u);
  EXPECT_EQ(GetOr<int>(j, "f", -1), -1);  // a float is not an int
  // The kind of the JSON number decides, not its value: 2.0 is whole but was written as a float.
  EXPECT_EQ(GetOr<int>(j, "whole", -1), -1);
  EXPECT_EQ(GetOr<float>(j, "f", 0.0f), 2.5f);
  EXPECT_EQ(GetOr<float>(j, "i", 0.0f), 5.0f);  // an int is a number
  EXPECT_EQ(GetOr<bool>(j, "b", false), true);
  // There is no truthiness: 5 is not read as true.
  EXPECT_EQ(GetOr<bool>(j, "i", false), false);
  EXPECT_EQ(GetOr(j, "s", "d"), "t");
  EXPECT_EQ(GetOr(j, "n", "d"), "d");
  EXPECT_EQ(GetOr(j, "missing", "d"), "d");
  EXPECT_EQ(GetOr<int>(Json::array(), "i", 9), 9);
}

TEST(JsonFloatTest, WritesTheShortestTextThatReadsBackAsTheFloat) {
  const std::pair<float, const char*> cases[] = {
      {0.1f, "0.1"},
      {0.5f, "0.5"},
      {1.0f, "1.0"},
      {-2.75f, "-2.75"},
      {3.3f, "3.3"},
      {420.0f, "420.0"},
      {1e-45f, "1e-45"},
      {0.3f, "0.3"},
      {16777216.0f, "16777216.0"},
      {3.4028235e38f, "3.4028235e+38"},
  };
  for (const auto& [value, text] : cases) {
    // Widened to double, 0.1f is about 0.10000000149, so printing the double as it stands would
    // give a long tail. JsonFloat has to yield a number whose text is just "0.1".
    const std::string dumped = DumpJson(JsonFloat(value));
    EXPECT_EQ(dumped, text) << value;
    // Readers parse to double and then narrow, so the short text must land on the same float after
    // both steps.
    EXPECT_EQ(static_cast<float>(ParseJson(dumped).value().get<double>()), value) << dumped;
  }
  // JSON has no notation for NaN.
  EXPECT_EQ(DumpJson(JsonFloat(std::numeric_limits<float>::quiet_NaN())), "null");
}

TEST(JsonParseTest, ErrorsCarryAMessageAndNeverThrow) {
  const char* bad[] = {"", "{", "[1,]", "{\"a\" 1}", "nul", "\"unterminated", "{} trailing"};
  for (const char* text : bad) {
    std::string error;
    EXPECT_FALSE(ParseJson(text, &error).has_value()) << text;
    EXPECT_FALSE(error.empty()) << text;
  }
  EXPECT_FALSE(ParseJson("{").has_value());  // no error out-parameter
}

TEST(JsonParseTest, DeepNestingIsRefusedBeforeParsing) {
  std::string error;
  EXPECT_TRUE(ParseJson(std::string(kMaxJsonDepth, '[') + std::string(kMaxJsonDepth, ']'), &error));
  // This text is unclosed as well as deep, so the word "deeper" in the error shows that the depth
  // check refused it and not the parser.
  const std::string deep(100000, '[');
  EXPECT_FALSE(ParseJson(deep, &error).has_value());
  EXPECT_NE(error.find("deeper"), std::string::npos);
  // Brackets inside strings do not count.
  EXPECT_TRUE(ParseJson("\"" + std::string(1000, '[') + "\"").has_value());
}

TEST(JsonDumpTest, CompactOrderedAndSafeOnBadUtf8) {
  Json j = Json::object();
  j["z"] = 1;
  j["a"] = nullptr;
  j["m"] = "\xFF";
  // The lone byte FF is not valid UTF-8 and comes out as the replacement character U+FFFD, encoded
  // EF BF BD, so one bad string does not stop the dump.
  EXPECT_EQ(DumpJson(j), "{\"z\":1,\"a\":null,\"m\":\"\xEF\xBF\xBD\"}");
}

}  // namespace
}  // namespace engine
