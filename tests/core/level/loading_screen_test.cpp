#include <gtest/gtest.h>

#include "core/level/loading_screen.h"
#include "engine/base/time.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "tests/support/game_sandbox.h"

using namespace zanthe;

namespace {

constexpr float kFrame = 0.01f;

class LoadingScreenTest : public ::testing::Test {
 protected:
  LoadingScreenTest() {
    screen = LoadingScreen::Instance();
    runtime.Frame(kFrame);  // starts: the first icon is chosen and loaded
    runtime.Frame(kFrame);
  }
  ~LoadingScreenTest() override { runtime.Shutdown(); }
  // Runs until `seconds` after the screen was shown; returns when the icon first showed (-1).
  float RunShownFor(float seconds, float releaseAt, float* hiddenAt) {
    const float shownAt = engine::Time::time();
    float iconAt = -1.0f;
    *hiddenAt = -1.0f;
    while (engine::Time::time() - shownAt < seconds) {
      const float t = engine::Time::time() - shownAt;
      if (t >= releaseAt) screen->HideLoadingScreen();
      runtime.Frame(kFrame);
      if (iconAt < 0 && screen->animationTime() > 0.0f) iconAt = t;
      if (*hiddenAt < 0 && !screen->IsActive()) *hiddenAt = engine::Time::time() - shownAt;
    }
    return iconAt;
  }

  // The icon loads on a known frame.
  testing_support::GameSandbox sandbox{"loading", testing_support::SourcePath("tests/core/level/fixtures")};
  engine::Runtime runtime{engine::RuntimeOptions{kFrame}};
  LoadingScreen* screen = nullptr;
};

}  // namespace

TEST_F(LoadingScreenTest, AShortLoadShowsNoIcon) {
  ASSERT_NE(screen, nullptr);
  ASSERT_NE(screen->iconSprite(), nullptr) << "the icon is loaded while idle";
  screen->ShowLoadingScreen(true);
  float hiddenAt = 0;
  const float iconAt = RunShownFor(1.0f, 0.3f, &hiddenAt);
  EXPECT_LT(iconAt, 0.0f);
  EXPECT_NEAR(hiddenAt, 0.31f, 0.015f) << "hidden in the frame after the load let go";
}

TEST_F(LoadingScreenTest, ALongerLoadShowsTheIconForAtLeastTwoSeconds) {
  ASSERT_NE(screen, nullptr);
  screen->ShowLoadingScreen(false);
  float hiddenAt = 0;
  const float iconAt = RunShownFor(3.5f, 1.0f, &hiddenAt);
  EXPECT_NEAR(iconAt, 0.5f, 0.015f) << "the icon starts after half a second";
  // Full at 0.7 s, held until 2 s after its fade began (2.5 s), faded out by 2.7 s.
  EXPECT_NEAR(hiddenAt, 2.7f, 0.03f);
}
