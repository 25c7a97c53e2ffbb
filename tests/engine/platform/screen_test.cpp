/*
 * Checks the static screen state: size, density, safe area, full-screen flag and orientation. The
 * host reports a size with SetSize, which resets the safe area to the whole screen, so SetSafeArea
 * has to come after it. SetResolution instead scales the existing safe area along with the size. A
 * version counter moves when these values change, and bad input leaves them alone and logs an
 * error.
 */
#include "engine/platform/screen.h"

#include <gtest/gtest.h>

#include <limits>

#include "tests/engine/platform/test_support.h"

namespace engine {
namespace {

// The screen state is shared by the whole process, so it is reset on both sides of each test.
class ScreenTest : public ::testing::Test {
 protected:
  void SetUp() override { Screen::ResetToDefaults(); }
  void TearDown() override { Screen::ResetToDefaults(); }
};

TEST_F(ScreenTest, HostSizeResetsTheSafeAreaAndCountsAChange) {
  // The counter is compared with an earlier reading, as its absolute value depends on what ran
  // before.
  const auto before = Screen::sizeVersion();
  Screen::SetSize(1080, 2340, 420.0f);
  EXPECT_EQ(Screen::width(), 1080);
  EXPECT_EQ(Screen::height(), 2340);
  EXPECT_EQ(Screen::dpi(), 420.0f);
  EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1080, 2340));
  EXPECT_GT(Screen::sizeVersion(), before);
  const auto same = Screen::sizeVersion();
  Screen::SetSize(1080, 2340, 420.0f);
  EXPECT_EQ(Screen::sizeVersion(), same);  // nothing changed
}

TEST_F(ScreenTest, SafeAreaIsClippedToTheScreen) {
  Screen::SetSize(1000, 500, 0.0f);
  const auto before = Screen::sizeVersion();
  Screen::SetSafeArea(Rect(40, 0, 920, 480));
  EXPECT_EQ(Screen::safeArea(), Rect(40, 0, 920, 480));
  EXPECT_GT(Screen::sizeVersion(), before);
  Screen::SetSafeArea(Rect(-10, -10, 2000, 2000));
  // The right and lower edges lie at -10 + 2000 = 1990 and are cut to 1000 and 500, while the
  // origin moves up to 0.
  EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 1000, 500));
  Screen::SetSafeArea(Rect(900, 0, -50, 100));
  // A negative width becomes an empty area at the same x; it is not read as reaching to the left.
  EXPECT_EQ(Screen::safeArea(), Rect(900, 0, 0, 100));
}

TEST_F(ScreenTest, ResolutionChangeScalesSizeAndSafeArea) {
  Screen::SetSize(2000, 1000, 300.0f);
  Screen::SetSafeArea(Rect(100, 0, 1800, 950));
  const auto before = Screen::sizeVersion();
  Screen::SetResolution(1000, 500, true);
  EXPECT_EQ(Screen::width(), 1000);
  EXPECT_EQ(Screen::height(), 500);
  // Both axes halve, so x goes from 100 to 50, the width from 1800 to 900 and the height from 950
  // to 475.
  EXPECT_EQ(Screen::safeArea(), Rect(50, 0, 900, 475));
  EXPECT_TRUE(Screen::fullScreen());
  EXPECT_NE(Screen::sizeVersion(), before);
}

TEST_F(ScreenTest, BadValuesAreRefusedWithAnError) {
  test_support::LogRecorder log;
  Screen::SetSize(800, 600, 160.0f);
  Screen::SetResolution(0, 600, true);
  Screen::SetResolution(800, -1, true);
  Screen::SetSize(-1, 10, 0.0f);
  Screen::SetSize(10, 10, -1.0f);
  Screen::SetSize(10, 10, std::numeric_limits<float>::quiet_NaN());
  Screen::SetSafeArea(Rect(0, 0, std::numeric_limits<float>::infinity(), 1));
  EXPECT_EQ(Screen::width(), 800);
  EXPECT_EQ(Screen::height(), 600);
  EXPECT_EQ(Screen::dpi(), 160.0f);
  EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 800, 600));
  // One error for each of the six refused calls; the first SetSize is valid and supplies the
  // values that must survive.
  EXPECT_EQ(log.errors().size(), 6u);
}

TEST_F(ScreenTest, ResolutionFromAnUnknownSizeUsesTheWholeScreen) {
  Screen::SetSize(0, 0, 0.0f);
  Screen::SetResolution(640, 480, false);
  // A size of 0 gives no ratio to scale by, so the safe area starts afresh as the full new size.
  EXPECT_EQ(Screen::safeArea(), Rect(0, 0, 640, 480));
  EXPECT_FALSE(Screen::fullScreen());
}

TEST_F(ScreenTest, OrientationAndItsName) {
  Screen::SetOrientation(ScreenOrientation::PortraitUpsideDown);
  EXPECT_EQ(Screen::orientation(), ScreenOrientation::PortraitUpsideDown);
  EXPECT_STREQ(ScreenOrientationName(ScreenOrientation::PortraitUpsideDown), "PortraitUpsideDown");
  EXPECT_STREQ(ScreenOrientationName(ScreenOrientation::LandscapeLeft), "LandscapeLeft");
}

}  // namespace
}  // namespace engine
