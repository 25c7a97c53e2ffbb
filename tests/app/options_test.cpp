// The command line: values that would quietly change what the run does are refused.
#include "app/host/options.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::string Refusal(const std::vector<std::string>& args) {
  std::string error;
  const auto options = app::ParseOptions(args, &error);
  EXPECT_FALSE(options.has_value()) << args[0];
  return error;
}

TEST(OptionsTest, AnEmptyValueIsRefusedForEveryFlag) {
  for (const char* flag : {"--data-dir", "--assets-dir", "--touch-script", "--device-profile", "--audio-out",
                           "--scene", "--demo", "--watch", "--frames", "--seconds", "--frame-time", "--seed",
                           "--level"}) {
    EXPECT_EQ(Refusal({flag, ""}), std::string(flag) + " needs a value, not an empty one");
  }
}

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

TEST(OptionsTest, TheAssetsFolderAndVersionFlagsAreRead) {
  const auto options = app::ParseOptions({"--assets-dir", "here/assets", "--version"}, nullptr);
  ASSERT_TRUE(options.has_value());
  EXPECT_EQ(options->assetsDir, "here/assets");
  EXPECT_TRUE(options->version);
  EXPECT_EQ(options->frames, 120);
}

}  // namespace
