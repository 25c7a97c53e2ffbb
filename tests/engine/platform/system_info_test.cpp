/*
 * Checks the device description that the engine reports, and the JSON profiles that can replace
 * it. Loading a profile starts from the desktop defaults, lays the given keys over them and passes
 * the "screen" part on to Screen, so two static states change together. LoadProfile reads a file,
 * while LoadProfileText takes the text directly. A profile applies as a whole or not at all, and
 * the error text says which key or file was at fault.
 */
#include "engine/platform/system_info.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/platform/files.h"
#include "engine/platform/screen.h"
#include "tests/engine/platform/test_support.h"

namespace engine {
namespace {

// ResetToDesktopDefaults also restores Screen, so this one call puts back both states that a
// profile can touch.
class SystemInfoTest : public ::testing::Test {
 protected:
  void SetUp() override { SystemInfo::ResetToDesktopDefaults(); }
  void TearDown() override { SystemInfo::ResetToDesktopDefaults(); }
};

// The safe area ends at 40 + 1200 = 1240, inside the width of 1280, so clipping leaves it
// unchanged and the tests can compare the same numbers.
constexpr const char* kPhone = R"({
  "graphicsDeviceName": "Adreno (TM) 530",
  "systemMemorySize": 1800,
  "deviceModel": "Maker Phone 5",
  "deviceName": "Kid's phone",
  "deviceType": "Handheld",
  "supportsAccelerometer": true,
  "supportsGyroscope": true,
  "supportsLocationService": false,
  "supportsVibration": true,
  "renderTextureFormats": ["Default", "ARGB32", "R8"],
  "screen": {"width": 1280, "height": 720, "dpi": 320,
             "safeArea": {"x": 40, "y": 0, "width": 1200, "height": 720},
             "orientation": "LandscapeRight"}
})";

TEST_F(SystemInfoTest, DesktopDefaults) {
  EXPECT_EQ(SystemInfo::deviceType(), DeviceType::Desktop);
  EXPECT_GT(SystemInfo::systemMemorySize(), 0);
  EXPECT_FALSE(SystemInfo::supportsGyroscope());
  EXPECT_FALSE(SystemInfo::supportsVibration());
  for (int i = 0; i < kRenderTextureFormatCount; ++i) {
    // The cast relies on the formats being numbered from 0 without gaps up to
    // kRenderTextureFormatCount.
    EXPECT_TRUE(SystemInfo::SupportsRenderTextureFormat(static_cast<RenderTextureFormat>(i)));
  }
  // A number outside the enum is answered with false, although the desktop supports every format
  // in range.
  EXPECT_FALSE(SystemInfo::SupportsRenderTextureFormat(static_cast<RenderTextureFormat>(99)));
  EXPECT_EQ(Screen::width(), Screen::kDesktopWidth);
}

TEST_F(SystemInfoTest, ProfileOverridesEveryFieldAndTheScreen) {
  std::string error;
  ASSERT_TRUE(SystemInfo::LoadProfileText(kPhone, &error)) << error;
  EXPECT_EQ(SystemInfo::graphicsDeviceName(), "Adreno (TM) 530");
  EXPECT_EQ(SystemInfo::systemMemorySize(), 1800);
  EXPECT_EQ(SystemInfo::deviceModel(), "Maker Phone 5");
  EXPECT_EQ(SystemInfo::deviceName(), "Kid's phone");
  EXPECT_EQ(SystemInfo::deviceType(), DeviceType::Handheld);
  EXPECT_TRUE(SystemInfo::supportsAccelerometer());
  EXPECT_TRUE(SystemInfo::supportsGyroscope());
  EXPECT_FALSE(SystemInfo::supportsLocationService());
  EXPECT_TRUE(SystemInfo::supportsVibration());
  EXPECT_TRUE(SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat::R8));
  EXPECT_TRUE(SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat::Default));
  // The list in the profile replaces the default set instead of adding to it, so a format it
  // leaves out is no longer supported.
  EXPECT_FALSE(SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat::RHalf));
  EXPECT_EQ(Screen::width(), 1280);
  EXPECT_EQ(Screen::height(), 720);
  EXPECT_EQ(Screen::dpi(), 320.0f);
  EXPECT_EQ(Screen::safeArea(), Rect(40, 0, 1200, 720));
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::LandscapeRight);

  SystemInfo::ResetToDesktopDefaults();
  EXPECT_EQ(SystemInfo::deviceType(), DeviceType::Desktop);
  EXPECT_EQ(Screen::width(), Screen::kDesktopWidth);
}

TEST_F(SystemInfoTest, MissingKeysKeepDesktopDefaultsNotThePreviousProfile) {
  // The phone profile is loaded first so that there is something to leak. In the second load, the
  // device type and RHalf must come from the desktop defaults, not from the phone.
  ASSERT_TRUE(SystemInfo::LoadProfileText(kPhone));
  ASSERT_TRUE(SystemInfo::LoadProfileText(R"({"deviceModel": "Other"})"));
  EXPECT_EQ(SystemInfo::deviceModel(), "Other");
  EXPECT_EQ(SystemInfo::deviceType(), DeviceType::Desktop);
  EXPECT_TRUE(SystemInfo::SupportsRenderTextureFormat(RenderTextureFormat::RHalf));
  EXPECT_EQ(Screen::width(), Screen::kDesktopWidth);
}

// A malformed profile is a clear error naming the problem, and nothing of it is applied.
TEST_F(SystemInfoTest, MalformedProfilesAreRefusedWhole) {
  // Each pair holds a profile and a piece of the error it must cause. Nested keys are named by
  // their dotted path, as in "screen.safeArea.y". That case also shows that a safe area must be
  // complete, whereas top-level keys may be left out. One unknown format such as "R9" refuses the
  // entire list, and unknown keys are errors, so a misspelt key cannot go unnoticed.
  const std::pair<const char*, const char*> cases[] = {
      {"{", "malformed"},
      {"[]", "expected a JSON object"},
      {R"({"deviceModel": "X", "systemMemorySize": "lots"})", "\"systemMemorySize\""},
      {R"({"deviceModel": "X", "systemMemorySize": -1})", "\"systemMemorySize\""},
      {R"({"deviceModel": "X", "deviceType": "Phone"})", "\"deviceType\""},
      {R"({"deviceModel": "X", "supportsGyroscope": 1})", "\"supportsGyroscope\""},
      {R"({"deviceModel": "X", "renderTextureFormats": ["R8", "R9"]})", "\"renderTextureFormats\""},
      {R"({"deviceModel": "X", "renderTextureFormats": "R8"})", "\"renderTextureFormats\""},
      {R"({"deviceModel": "X", "gpu": "y"})", "\"gpu\": unknown key"},
      {R"({"deviceModel": "X", "screen": {"width": 0, "height": 10}})", "\"screen.width\""},
      {R"({"deviceModel": "X", "screen": {"dpi": -3}})", "\"screen.dpi\""},
      {R"({"deviceModel": "X", "screen": {"safeArea": {"x": 0}}})", "\"screen.safeArea.y\""},
      {R"({"deviceModel": "X", "screen": {"orientation": "Sideways"}})", "\"screen.orientation\""},
      {R"({"deviceModel": "X", "screen": {"depth": 1}})", "\"screen.depth\": unknown key"},
  };
  for (const auto& [text, expected] : cases) {
    test_support::LogRecorder log;
    std::string error;
    EXPECT_FALSE(SystemInfo::LoadProfileText(text, &error)) << text;
    EXPECT_NE(error.find(expected), std::string::npos) << text << "\nerror: " << error;
    EXPECT_EQ(log.errors().size(), 1u) << text;
    // From the third case on, the valid deviceModel "X" stands before the bad key. Reading
    // "Desktop" here shows that the earlier key was not applied either.
    EXPECT_EQ(SystemInfo::deviceModel(), "Desktop") << text;
    EXPECT_EQ(Screen::width(), Screen::kDesktopWidth) << text;
  }
}

TEST_F(SystemInfoTest, LoadProfileReadsAFile) {
  test_support::TempDir tmp;
  ASSERT_TRUE(Files::WriteTextAtomic(tmp / "phone.json", kPhone));
  EXPECT_TRUE(SystemInfo::LoadProfile(tmp / "phone.json"));
  EXPECT_EQ(SystemInfo::deviceType(), DeviceType::Handheld);
  // Started only now, since the load above is expected to succeed; it also keeps the expected
  // error off stderr.
  test_support::LogRecorder log;
  std::string error;
  EXPECT_FALSE(SystemInfo::LoadProfile(tmp / "none.json", &error));
  EXPECT_NE(error.find("none.json"), std::string::npos);
}

TEST_F(SystemInfoTest, ProfileThatCannotBeReadSaysWhy) {
  test_support::TempDir tmp;
  // 2u << 20 is 2097152 spaces, which is over the size limit for a profile. The error must be
  // about the length and not about the content.
  ASSERT_TRUE(Files::WriteTextAtomic(tmp / "huge.json", std::string(2u << 20, ' ')));
  // The first two causes are the system's own error texts, so a missing file and a folder can be
  // told apart from the message alone.
  const std::pair<std::string, const char*> cases[] = {
      {tmp / "none.json", "none.json: No such file or directory"},
      {tmp.path(), ": Is a directory"},
      {tmp / "huge.json", "huge.json: longer than"},
  };
  for (const auto& [path, cause] : cases) {
    test_support::LogRecorder log;
    std::string error;
    EXPECT_FALSE(SystemInfo::LoadProfile(path, &error));
    EXPECT_NE(error.find(cause), std::string::npos) << error;
  }
}

TEST_F(SystemInfoTest, EnumNames) {
  // These names are spelled as profiles spell them: "Handheld" and "R8" appear in the same form in
  // kPhone.
  EXPECT_STREQ(DeviceTypeName(DeviceType::Handheld), "Handheld");
  EXPECT_STREQ(RenderTextureFormatName(RenderTextureFormat::RHalf), "RHalf");
  EXPECT_STREQ(RenderTextureFormatName(RenderTextureFormat::R8), "R8");
}

}  // namespace
}  // namespace engine
