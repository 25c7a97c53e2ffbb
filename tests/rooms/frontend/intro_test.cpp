// The start-up scene through the build list: what happens on which frame, the movie chosen by
// screen size, and one hand-over to the title however many times it is asked for.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "devtools/log/log_handler.h"
#include "engine/base/log.h"
#include "engine/loop/runtime.h"
#include "engine/platform/application.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/quality_settings.h"
#include "engine/scene/scene_manager.h"
#include "rooms/frontend/intro_controller.h"
#include "tests/support/game_sandbox.h"

namespace {

using zanthe::IntroController;

// The members are destroyed in reverse order of declaration: the subscription goes first, before
// the vector its callback writes to and before the manager it came from, and the sandbox goes
// last. Keep that order when adding a field.
class IntroTest : public ::testing::Test {
 protected:
  explicit IntroTest(int width = engine::Screen::kDesktopWidth, int height = engine::Screen::kDesktopHeight)
      : sandbox("intro", testing_support::AssetsDir(), width, height) {
    // The platform library's start would ask the promotion service; no network in tests.
    engine::PlayerPrefs::SetInt("cross_promotion_enabled", 0);
    // The manager has to exist before the next line can subscribe to its event.
    scenes = sandbox.ApplyProjectSettings(runtime);
    loaded = scenes->sceneLoaded.Subscribe([this](engine::Scene& s) { loads.push_back(s.name()); });
  }
  // The shutdown runs in the destructor body, while the sandbox, the manager and the list of loads
  // are still alive.
  ~IntroTest() override { runtime.Shutdown(); }

  // A failed assertion here returns from this helper only; the test is marked as failed but its
  // own body carries on.
  void StartUp() { ASSERT_TRUE(engine::SceneManager::LoadScene(0)); }
  void Frame() { runtime.Frame(1.0f / 60.0f); }

  // The count covers the sandbox's whole life and is not reset by loading a scene again, so a test
  // that starts up twice has to compare with an earlier count.
  int Count(const char* member) { return static_cast<int>(sandbox.host().CallsTo(member).size()); }
  int AppStarted() {
    int n = 0;
    // The comparison adds 1 for a match and 0 otherwise. It expects every tracked event to carry a
    // string as its first argument, because std::get throws on another type.
    for (const auto& call : sandbox.host().CallsTo("trackEvent")) n += std::get<std::string>(call.args[0]) == "App Started";
    return n;
  }

  testing_support::GameSandbox sandbox;
  engine::Runtime runtime;
  std::unique_ptr<engine::SceneManager> scenes;
  std::vector<std::string> loads;
  engine::Subscription loaded;
};

// One frame's observations, kept as a value so that a whole run can be compared in a single
// expectation.
struct FrameFacts {
  std::string scene;
  bool logHook;
  int movieRequests;
  int appStarts;
  bool operator==(const FrameFacts&) const = default;
};

// Googletest picks this up to print a differing sequence in readable form rather than as raw
// bytes.
std::ostream& operator<<(std::ostream& os, const FrameFacts& f) {
  return os << "{" << f.scene << ", hook " << f.logHook << ", movie " << f.movieRequests << ", started " << f.appStarts << "}";
}

TEST_F(IntroTest, StartUpRunsInItsOrderFrameByFrame) {
  // These three start values differ from the ones expected after frame 1 (1, 0 and 60), so the
  // checks pass only if the scene really wrote them.
  engine::QualitySettings::SetVSyncCount(0);
  engine::QualitySettings::SetAntiAliasing(4);
  engine::Application::SetTargetFrameRate(30);
  StartUp();
  std::vector<FrameFacts> seen;
  for (int frame = 1; frame <= 7; ++frame) {
    Frame();
    if (frame == 1) {
      EXPECT_EQ(engine::QualitySettings::vSyncCount(), 1);
      EXPECT_EQ(engine::QualitySettings::antiAliasing(), 0);
      EXPECT_EQ(engine::Application::targetFrameRate(), 60);
    }
    // The facts are read after the frame has run, so entry 3 of the list describes the end of
    // frame 4, where the movie count goes from 0 to 1.
    seen.push_back({engine::SceneManager::GetActiveScene().name(), zanthe::LogHandler::isInited(),
                    Count("PlayIntroMovie"), AppStarted()});
  }
  const std::vector<FrameFacts> expected{
      {"Intro", true, 0, 0},        // wakes: frame rate, sync, no anti-aliasing; starts: the log hook
      {"Intro", true, 0, 0},        // end of frames 1 to 4
      {"Intro", true, 0, 0},
      {"Intro", true, 1, 0},        // the fourth end of frame: the movie goes to the host
      {"Intro", true, 1, 1},        // one frame more: warm-up, the facade's application start
      {"TitleScene", true, 1, 1},   // the title, loaded at the next frame start
      {"TitleScene", true, 1, 1},
  };
  EXPECT_EQ(seen, expected);
  // A second request that got through would show up here as a third entry.
  EXPECT_EQ(loads, (std::vector<std::string>{"Intro", "TitleScene"}));
  ASSERT_EQ(Count("PlayIntroMovie"), 1);
  EXPECT_EQ(std::get<std::string>(sandbox.host().CallsTo("PlayIntroMovie")[0].args[0]), "Zanthe_Intro_HD.mp4");
}

TEST_F(IntroTest, TheResumeAfterTheMovieAndTheRoutineHandOverOnce) {
  int handOvers = 0;
  // The hand-over is recognised by the exact log text, so rewording that message in the controller
  // leaves the count at 0 and fails the test.
  const auto logId = engine::Debug::SubscribeMain([&handOvers](const engine::LogMessage& m) {
    handOvers += m.message == "IntroController: loading 'TitleScene'";
  });
  // The host gives the game back either before the routine's last step or after it, while the
  // title's load is still waiting for the next frame.
  for (int framesBeforeResume : {0, 1}) {
    SCOPED_TRACE(framesBeforeResume);
    handOvers = 0;
    loads.clear();
    // The host's calls add up over both passes: this is 0 in the first and 1 in the second.
    const int requests = Count("PlayIntroMovie");
    StartUp();
    // It stops in the very frame of the request, so the resume below can be placed exactly; the
    // limit of 10 turns a missing request into a failure instead of an endless loop.
    for (int i = 0; i < 10 && Count("PlayIntroMovie") == requests; ++i) Frame();
    ASSERT_EQ(Count("PlayIntroMovie"), requests + 1);
    // Each pass loads the scene anew, so the controller is looked up again rather than kept.
    auto* intro = runtime.FindObjectsOfType<IntroController>().at(0);
    EXPECT_TRUE(intro->_waitingForVideo);
    for (int i = 0; i < framesBeforeResume; ++i) Frame();
    runtime.PostApplicationPause(true);
    runtime.PostApplicationPause(false);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(loads, (std::vector<std::string>{"Intro", "TitleScene"}));
    EXPECT_EQ(handOvers, 1) << "the second request does nothing at all";
  }
  EXPECT_EQ(Count("PlayIntroMovie"), 2);
  EXPECT_EQ(AppStarted(), 1) << "the facade starts the application once a process";
  // The callback refers to a local counter and must be gone before the test returns.
  engine::Debug::Unsubscribe(logId);
}

TEST_F(IntroTest, APauseWithoutAMovieRequestHandsNothingOver) {
  StartUp();
  // One frame is too early for the movie, which the frame-by-frame test sees requested in the
  // fourth.
  Frame();
  runtime.PostApplicationPause(true);
  runtime.PostApplicationPause(false);
  Frame();
  EXPECT_EQ(loads, std::vector<std::string>{"Intro"});
  EXPECT_EQ(AppStarted(), 0);
}

struct ScreenCase {
  int width;
  int height;
  const char* movie;
};

class IntroMovieTest : public IntroTest, public ::testing::WithParamInterface<ScreenCase> {
 protected:
  // GetParam() is static and filled in before the fixture is built, so it can be read while the
  // base class is still being constructed.
  IntroMovieTest() : IntroTest(GetParam().width, GetParam().height) {}
};

TEST_P(IntroMovieTest, TheMovieFitsTheScreen) {
  StartUp();
  // The request comes in the fourth frame; the fifth would reveal a repeated one.
  for (int i = 0; i < 5; ++i) Frame();
  const auto calls = sandbox.host().CallsTo("PlayIntroMovie");
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(std::get<std::string>(calls[0].args[0]), GetParam().movie);
}

// The sizes sit on both sides of each limit: 1920x1080 gets the HD movie, while one pixel less in
// either direction gets High. Both sides must reach the limit, so 2560x1000 is High in spite of
// its width. The names built at the end, such as 1920x1080, have to be unique.
INSTANTIATE_TEST_SUITE_P(
    ScreenSizes, IntroMovieTest,
    ::testing::Values(ScreenCase{1920, 1080, "Zanthe_Intro_HD.mp4"}, ScreenCase{1919, 1080, "Zanthe_Intro_High.mp4"},
                      ScreenCase{1920, 1079, "Zanthe_Intro_High.mp4"}, ScreenCase{2560, 1000, "Zanthe_Intro_High.mp4"},
                      ScreenCase{1280, 845, "Zanthe_Intro_High.mp4"}, ScreenCase{1280, 844, "Zanthe_Intro_Med.mp4"},
                      ScreenCase{1279, 1080, "Zanthe_Intro_Med.mp4"}, ScreenCase{960, 580, "Zanthe_Intro_Med.mp4"},
                      ScreenCase{959, 1080, "Zanthe_Intro_Low.mp4"}, ScreenCase{960, 579, "Zanthe_Intro_Low.mp4"}),
    [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

}  // namespace
