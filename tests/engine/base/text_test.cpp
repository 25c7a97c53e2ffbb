/*
 * Pins down the exact results of the text helpers: comparison, splitting, formatting, number
 * parsing and enum names. Most tests run tables of input and expected text through one function.
 * Those for bad placeholders also attach a WarningCatcher, since Format reports them by logging
 * and not by failing. The enums declared first feed both the formatting and the enum-name tests.
 */
#include "engine/base/text.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <string>
#include <vector>

#include "engine/base/log.h"

namespace textdemo {

enum class Shape { None = 0, Sphere = 1, Heavy = 2, Light = 3 };
ENGINE_ENUM_NAMES(Shape, {Shape::None, "None"}, {Shape::Sphere, "Sphere"},
                  {Shape::Heavy, "Heavy"}, {Shape::Light, "Light"})

struct Holder {
  enum class Mood { Normal = 0, Sad = 1, SuperHappy = 2 };
  ENGINE_NESTED_ENUM_NAMES(Mood, {Mood::Normal, "Normal"}, {Mood::Sad, "Sad"},
                           {Mood::SuperHappy, "SuperHappy"})
};

// Has no name table on purpose: Format must fall back to its number, 4, and HasEnumNames must be
// false.
enum class Unnamed { A = 4 };

}  // namespace textdemo

namespace engine {
namespace {

using textdemo::Holder;
using textdemo::Shape;

// Collects warnings logged on this thread while alive.
class WarningCatcher {
 public:
  WarningCatcher() {
    // The callback captures this, so the destructor has to unsubscribe before `messages` goes
    // away.
    id_ = Debug::SubscribeMain([this](const LogMessage& m) {
      if (m.type == LogType::Warning) messages.push_back(m.message);
    });
  }
  ~WarningCatcher() { Debug::Unsubscribe(id_); }
  std::vector<std::string> messages;

 private:
  Debug::ListenerId id_;
};

TEST(TextTest, CaseAndTrim) {
  EXPECT_TRUE(EqualsIgnoreCase("Kitchen", "kITCHEN"));
  EXPECT_FALSE(EqualsIgnoreCase("Kitchen", "Kitchens"));
  EXPECT_TRUE(EqualsIgnoreCase("", ""));
  EXPECT_FALSE(EqualsIgnoreCase("\xc3\xa9", "\xc3\x89"));  // non-ASCII compares exactly
  EXPECT_EQ(ToLower("MiXeD_09 \xc3\x89"), "mixed_09 \xc3\x89");
  EXPECT_EQ(ToUpper("mixed_09"), "MIXED_09");
  EXPECT_EQ(Trim(" \t a b \r\n"), "a b");
  EXPECT_EQ(Trim("   "), "");
  EXPECT_EQ(Trim(""), "");
}

TEST(TextTest, SearchAndSplit) {
  EXPECT_TRUE(StartsWith("mouth_GRP", "mouth"));
  EXPECT_FALSE(StartsWith("mouth", "mouth_GRP"));
  EXPECT_TRUE(StartsWith("Mouth_GRP", "mouth", true));
  EXPECT_TRUE(Contains("left_arm_JNT", "_arm_"));
  EXPECT_FALSE(Contains("left_arm_JNT", "_ARM_"));
  EXPECT_TRUE(Contains("left_arm_JNT", "_ARM_", true));
  EXPECT_EQ(IndexOf("abcabc", "c"), 2);
  EXPECT_EQ(IndexOf("abc", ""), 0);
  EXPECT_EQ(IndexOf("abc", "abcd"), -1);
  EXPECT_EQ(Split("a,,b,", ','), (std::vector<std::string>{"a", "", "b", ""}));
  // The extra flag drops empty pieces. Without it, a trailing separator yields a final empty
  // piece, and an empty text yields one empty piece, not none.
  EXPECT_EQ(Split("a,,b,", ',', true), (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(Split("", ','), (std::vector<std::string>{""}));
}

TEST(TextTest, FormatFillsPositionalPlaceholders) {
  EXPECT_EQ(Format("{0} and {1}", "cats", 3), "cats and 3");
  EXPECT_EQ(Format("{1}{0}{1}", 'a', std::string("b")), "bab");
  // Doubled braces stand for one literal brace, so {{0}} prints {0} and takes no argument.
  EXPECT_EQ(Format("{{0}} is {0}", -7), "{0} is -7");
  EXPECT_EQ(Format("}}{{"), "}{");
  EXPECT_EQ(Format("no args"), "no args");
  EXPECT_EQ(Format("{0} {1} {2}", true, false, 0.1f), "True False 0.1");
  EXPECT_EQ(Format("{0}|{1}|{2}", 1e20f, NAN, -INFINITY), "1E+20|NaN|-Infinity");
  EXPECT_EQ(Format("{0} {1}", 2.5, std::string_view("x")), "2.5 x");
  EXPECT_EQ(Format("{0}/{1}/{2}", Shape::Heavy, Holder::Mood::Sad, textdemo::Unnamed::A),
            "Heavy/Sad/4");
}

// With one argument supplied, just index 0 exists. An index out of range, a non-number, a missing
// brace, a format suffix or a huge index leaves the text as written and logs exactly one warning.
TEST(TextTest, FormatKeepsBadPlaceholdersAndWarns) {
  const struct {
    const char* format;
    const char* result;
  } cases[] = {
      {"{2}", "{2}"},          {"{x}", "{x}"}, {"{0", "{0"},    {"a}b", "a}b"},
      {"{0:F2}", "{0:F2}"},    {"{}", "{}"},   {"{99999999999999999999}", "{99999999999999999999}"},
  };
  for (const auto& c : cases) {
    // Made anew per case, so the count starts at zero.
    WarningCatcher catcher;
    EXPECT_EQ(Format(c.format, 1), c.result) << c.format;
    EXPECT_EQ(catcher.messages.size(), 1u) << c.format;
  }
}

// Rounding works on the short decimal form of the float, not on its binary value: 2.675f is stored
// slightly below 2.675 and still gives 2.68. A result that rounds to zero loses its minus sign,
// and negative decimals count as 0, so 1.5 with -3 gives "2".
TEST(TextTest, FormatFixedRoundsHalfAwayFromZero) {
  const struct {
    float value;
    int decimals;
    const char* text;
  } cases[] = {
      {2.675f, 2, "2.68"},   {0.125f, 2, "0.13"},  {-2.5f, 0, "-3"},     {2.5f, 0, "3"},
      {0.5f, 0, "1"},        {1.005f, 2, "1.01"},  {0.0f, 2, "0.00"},    {-0.0f, 1, "0.0"},
      {-0.001f, 2, "0.00"},  {0.005f, 2, "0.01"},  {-0.005f, 2, "-0.01"}, {123.456f, 1, "123.5"},
      {9.995f, 2, "10.00"},  {99.96f, 1, "100.0"}, {37.0f, 0, "37"},     {3.14159f, 4, "3.1416"},
      {1.5f, -3, "2"},       {1e20f, 2, "100000000000000000000.00"},      {1e-10f, 3, "0.000"},
      {0.1f, 9, "0.100000000"}, {NAN, 2, "NaN"},  {INFINITY, 1, "Infinity"},
      {-INFINITY, 1, "-Infinity"},
  };
  for (const auto& c : cases) EXPECT_EQ(FormatFixed(c.value, c.decimals), c.text) << c.value;
}

// The whole text must be a number once outer spaces are trimmed; trailing letters, a double sign
// or a value out of range give nullopt. 1e50 is too large for a float and is refused, although the
// word "Infinity" is accepted.
TEST(TextTest, ParseNumbers) {
  const struct {
    const char* text;
    std::optional<int> value;
  } ints[] = {
      {"42", 42},      {" -17 ", -17}, {"+5", 5},          {"2147483647", INT_MAX},
      {"2147483648", std::nullopt},    {"-2147483648", INT_MIN}, {"", std::nullopt},
      {"12a", std::nullopt},           {"+-5", std::nullopt},    {"-", std::nullopt},
      {"1.5", std::nullopt},           {"0x10", std::nullopt},
  };
  for (const auto& c : ints) EXPECT_EQ(ParseInt(c.text), c.value) << c.text;

  const struct {
    const char* text;
    std::optional<float> value;
  } floats[] = {
      {"1.5", 1.5f},   {" -2e3 ", -2000.0f}, {"+.5", 0.5f},       {"3", 3.0f},
      {"1,5", std::nullopt},                 {"abc", std::nullopt}, {"", std::nullopt},
      {"1e50", std::nullopt},                {"+-1", std::nullopt}, {"1.5f", std::nullopt},
  };
  for (const auto& c : floats) EXPECT_EQ(ParseFloat(c.text), c.value) << c.text;
  EXPECT_TRUE(std::isinf(*ParseFloat("Infinity")));
  // NaN is not equal to itself, so it cannot go into the table above.
  EXPECT_TRUE(std::isnan(*ParseFloat("NaN")));
  EXPECT_EQ(ParseFloat(FormatFixed(0.1f, 9)), 0.1f);
}

TEST(TextTest, EnumNamesRoundTrip) {
  for (Shape s : {Shape::None, Shape::Sphere, Shape::Heavy, Shape::Light})
    EXPECT_EQ(EnumFromString<Shape>(EnumToString(s)), s);
  EXPECT_EQ(EnumToString(Holder::Mood::SuperHappy), "SuperHappy");
  EXPECT_EQ(EnumFromString<Holder::Mood>("superhappy", true), Holder::Mood::SuperHappy);
  EXPECT_EQ(EnumFromString<Holder::Mood>("superhappy"), std::nullopt);
  EXPECT_EQ(EnumFromString<Shape>("2"), std::nullopt);  // names only
  EXPECT_EQ(EnumFromString<Shape>(" Heavy"), std::nullopt);
  // A value without a name prints as its number, but numbers are not read back, so such a value
  // does not survive the round trip.
  EXPECT_EQ(EnumToString(static_cast<Shape>(9)), "9");
  static_assert(HasEnumNames<Shape>);
  static_assert(!HasEnumNames<textdemo::Unnamed>);
}

}  // namespace
}  // namespace engine
