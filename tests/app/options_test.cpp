// The command line: values that would quietly change what the run does are refused.
#include "app/host/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// For arguments that must be refused: returns the message for the caller to compare. The list must
// not be empty, because its first entry labels a failure.
std::string Refusal(const std::vector<std::string>& args) {
  std::string error;
  const auto options = app::ParseOptions(args, &error);
  EXPECT_FALSE(options.has_value()) << args[0];
  return error;
}

// An empty value has its own message, different from that of a missing one. Number flags such as
// --frames give it too, so emptiness is reported before the value is read as a number.
TEST(OptionsTest, AnEmptyValueIsRefusedForEveryFlag) {
  for (const char* flag : {"--data-dir", "--assets-dir", "--touch-script", "--device-profile", "--audio-out",
                           "--scene", "--demo", "--watch", "--frames", "--seconds", "--frame-time", "--seed",
                           "--level", "--clock"}) {
    EXPECT_EQ(Refusal({flag, ""}), std::string(flag) + " needs a value, not an empty one");
  }
}

// The bounds are a value above 0 and at most 0.3333, which is itself allowed, while 0.334 is not.
// "nan" needs its own case because it compares false with any bound.
TEST(OptionsTest, AFrameTimeAboveTheClockCapIsRefused) {
  struct Case {
    const char* value;
    bool accepted;
  };
  for (const Case& c : {Case{"0.3333", true}, Case{"0.0001", true}, Case{"0.334", false}, Case{"0.5", false},
                        Case{"1", false}, Case{"0", false}, Case{"-0.1", false}, Case{"nan", false}}) {
    std::string error;
    const auto options = app::ParseOptions({"--frame-time", c.value}, &error);
    EXPECT_EQ(options.has_value(), c.accepted) << c.value;
    if (!c.accepted) {
      EXPECT_NE(error.find("at most 0.3333"), std::string::npos) << error;
    }
  }
}

TEST(OptionsTest, AFlagWithoutItsValueOrAnUnknownFlagIsRefused) {
  EXPECT_EQ(Refusal({"--data-dir"}), "--data-dir needs a value");
  EXPECT_EQ(Refusal({"--colour"}), "unknown option '--colour' (see --help)");
  EXPECT_EQ(Refusal({"--frames", "ten"}), "--frames takes a whole number >= 0, not 'ten'");
}

// Both parts need two digits and nothing may follow them, so "9:30" and "12:00:00" are refused
// along with the out-of-range "24:00" and "12:60".
TEST(OptionsTest, TheClockTakesATimeOfDay) {
  struct Case {
    const char* value;
    int hour;  // -1: refused
    int minute;
  };
  for (const Case& c : {Case{"00:00", 0, 0}, Case{"12:00", 12, 0}, Case{"13:05", 13, 5}, Case{"23:59", 23, 59},
                        Case{"24:00", -1, 0}, Case{"12:60", -1, 0}, Case{"9:30", -1, 0}, Case{"12-00", -1, 0},
                        Case{"12:00:00", -1, 0}, Case{"ab:cd", -1, 0}}) {
    std::string error;
    const auto options = app::ParseOptions({"--clock", c.value}, &error);
    ASSERT_EQ(options.has_value(), c.hour >= 0) << c.value;
    if (!options) {
      EXPECT_EQ(error, std::string("--clock takes a time of day HH:MM from 00:00 to 23:59, not '") + c.value + "'");
      continue;
    }
    ASSERT_TRUE(options->clock.has_value());
    EXPECT_EQ(options->clock->hour, c.hour);
    EXPECT_EQ(options->clock->minute, c.minute);
  }
  // Without the flag the clock stays unset, which is distinct from 00:00. The error pointer may be
  // null.
  EXPECT_FALSE(app::ParseOptions({}, nullptr)->clock.has_value());
}

TEST(OptionsTest, TheAssetsFolderAndVersionFlagsAreRead) {
  const auto options = app::ParseOptions({"--assets-dir", "here/assets", "--version"}, nullptr);
  ASSERT_TRUE(options.has_value());
  EXPECT_EQ(options->assetsDir, "here/assets");
  EXPECT_TRUE(options->version);
}

// With no flags the run is the main road, measured in seconds, and frames stays at -1. Giving
// --frames 30 sets a count but stays on the road; choosing a level, scene, demo or touch script
// leaves it, and the length becomes 120 frames.
TEST(OptionsTest, TheDefaultRunIsTheMainRoadAndAnyChoiceLeavesIt) {
  const auto road = app::ParseOptions({}, nullptr);
  ASSERT_TRUE(road.has_value());
  EXPECT_EQ(road->level, 0);
  EXPECT_TRUE(road->mainRoad);
  EXPECT_FALSE(road->lengthGiven);
  EXPECT_EQ(road->seconds, app::kMainRoadSeconds);
  EXPECT_EQ(road->frames, -1);
  struct Case {
    std::vector<std::string> args;
    bool mainRoad;
    std::int64_t frames;
  };
  const Case cases[] = {
      {{"--frames", "30"}, true, 30},
      {{"--level", "2"}, false, 120},
      {{"--no-touch-script"}, false, 120},
      {{"--touch-script", "mine.touches"}, false, 120},
      {{"--scene", "a.scene.json"}, false, 120},
      {{"--demo", "audio"}, false, 120},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.front());
    const auto o = app::ParseOptions(c.args, nullptr);
    ASSERT_TRUE(o.has_value());
    EXPECT_EQ(o->mainRoad, c.mainRoad);
    EXPECT_EQ(o->frames, c.frames);
  }
  EXPECT_TRUE(app::ParseOptions({"--skip-intro"}, nullptr)->skipIntro);
  std::string why;
  // Either flag is accepted alone in the table above; only the pair is refused.
  EXPECT_FALSE(app::ParseOptions({"--no-touch-script", "--touch-script", "a.touches"}, &why).has_value());
  EXPECT_EQ(why, "--no-touch-script and --touch-script do not go together");
}

}  // namespace
