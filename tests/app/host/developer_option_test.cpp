/*
 * Checks that holding five fingers opens the debug HUD only when the developer tools were started,
 * by the --developer flag or by a developer build. Each case parses its options, starts the tools
 * and then plays the touches through frames.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/host/developer_option.h"
#include "app/host/options.h"
#include "devtools/hud/debug_manager.h"
#include "engine/loop/runtime.h"
#include "engine/platform/input.h"
#include "tests/support/game_sandbox.h"

namespace app {
namespace {

// Five fingers held for half a second, as a child's palm would.
void HoldFiveFingers(engine::Runtime& runtime) {
  // The fingers land 90 apart, from x 500 to 860, and no Ended phase is queued, so they stay down
  // for all 30 frames.
  for (int f = 0; f < 5; ++f) engine::Input::Queue({f, engine::TouchPhase::Began, engine::Vector2(500.0f + 90.0f * f, 400.0f)});
  for (int i = 0; i < 30; ++i) runtime.Frame(1.0f / 60.0f);
}

TEST(DeveloperOptionTest, OnlyDeveloperRunsOpenTheHudWithFiveFingers) {
  struct Case {
    std::vector<std::string> args;
    // Without the flag the expected result is the build's own constant, so the test holds in both
    // kinds of build.
    bool opens;
  } cases[] = {{{}, kDeveloperBuild}, {{"--developer"}, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.args.empty() ? "no flag" : c.args.front());
    testing_support::GameSandbox sandbox("developer-option");
    engine::Runtime runtime;
    std::string error;
    const auto options = ParseOptions(c.args, &error);
    ASSERT_TRUE(options) << error;
    EXPECT_EQ(StartDeveloperTools(*options), c.opens);
    HoldFiveFingers(runtime);
    EXPECT_EQ(zanthe::DebugManager::isHudActive(), c.opens);
    EXPECT_EQ(zanthe::DebugManager::Instance() != nullptr, c.opens);
  }
}

}  // namespace
}  // namespace app
