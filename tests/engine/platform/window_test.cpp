// The window path on a real X server: Xvfb, started by the test on a display number it picks
// itself. Events are pushed through SDL's own queue, so they take the path a person's do.
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/time.h"
#include "engine/loop/headless_driver.h"
#include "engine/loop/runtime.h"
#include "engine/loop/window_driver.h"
#include "engine/platform/application.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/platform/touch_script.h"
#include "engine/platform/window.h"
#include "tests/engine/platform/test_support.h"
#include "tests/engine/platform/xvfb.h"

namespace engine {
namespace {

using test_support::FindOnPath;
using test_support::Xvfb;

constexpr int kWidth = 320;
constexpr int kHeight = 240;

// One X server is shared by the whole suite, while each test gets its own runtime, window and
// driver. Tests push SDL events, call Step to let the driver take them in, and then read the
// result from Input, Screen or Application.
class WindowTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    const auto binary = FindOnPath("Xvfb");
    // Without the program both server_ and fallback_ keep their first values, which is how SetUp
    // knows to skip.
    if (!binary) return;
    // The pointer is static and owned by hand from here on. TearDownTestSuite deletes it.
    server_ = Xvfb::Start(*binary).release();
    // Only the display this test started: never a desktop's X or Wayland session.
    ::unsetenv("WAYLAND_DISPLAY");
    // Xvfb can be installed and still fail to start. The tests then run on SDL's offscreen driver,
    // and a failure to open the window mentions it.
    if (server_ != nullptr) {
      ::setenv("DISPLAY", server_->display().c_str(), 1);
      ::setenv("SDL_VIDEODRIVER", "x11", 1);
    } else {
      ::unsetenv("DISPLAY");
      ::setenv("SDL_VIDEODRIVER", "offscreen", 1);
      fallback_ = true;
    }
    // Holds the video system (and so the GL driver) until the program ends: a driver unloaded
    // between tests leaves its own start-up allocations without a name the leak checker can
    // match against the system-library suppressions.
    SDL_InitSubSystem(SDL_INIT_VIDEO);
  }
  static void TearDownTestSuite() {
    delete server_;
    server_ = nullptr;
  }

  void SetUp() override {
    if (server_ == nullptr && !fallback_) {
      GTEST_SKIP() << "Xvfb is not installed (scripts/setup installs the xvfb package)";
    }
    // These three keep global state, so it is reset before each test as well as after it. A test
    // that ran earlier in the same program then leaves nothing behind.
    Application::ResetToDefaults();
    Screen::ResetToDefaults();
    Input::Reset();
    runtime_ = std::make_unique<Runtime>();
    WindowOptions options;
    options.width = kWidth;
    options.height = kHeight;
    // Steps then do not wait for the display to refresh.
    options.vsync = false;
    std::string error;
    window_ = Window::Open(options, &error);
    ASSERT_NE(window_, nullptr) << error << (fallback_ ? " (Xvfb did not start; tried SDL's offscreen driver)" : "");
    driver_ = std::make_unique<WindowDriver>(*runtime_, *window_, DriverOptions{});
    Step();  // takes in whatever the server said when the window was mapped
  }
  void TearDown() override {
    // The driver was given references to the runtime and the window, so it has to go before both
    // of them.
    driver_.reset();
    window_.reset();
    runtime_.reset();
    Input::Reset();
    Application::ResetToDefaults();
    Screen::ResetToDefaults();
  }

  bool Step() { return driver_->Step(); }

  // SDL returns 1 only if the event was queued: 0 means a filter dropped it, and a negative value
  // is an error. The assertion leaves this helper only, and the calling test runs on.
  void Push(SDL_Event event) { ASSERT_EQ(SDL_PushEvent(&event), 1) << SDL_GetError(); }
  void PushMouse(Uint32 type, int x, int y) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
      e.motion.windowID = window_->id();
      e.motion.x = x;
      e.motion.y = y;
      // Motion is always marked as having the left button held, even when a test has pushed no
      // press.
      e.motion.state = SDL_BUTTON_LMASK;
    } else {
      e.button.windowID = window_->id();
      e.button.button = SDL_BUTTON_LEFT;
      e.button.x = x;
      e.button.y = y;
    }
    Push(e);
  }
  // SDL gives finger positions as fractions of the window from 0 to 1 with y down, unlike the
  // mouse helper, which takes pixels.
  void PushFinger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.windowID = window_->id();
    Push(e);
  }
  void PushKey(Uint32 type, SDL_Keycode key) {
    SDL_Event e{};
    e.type = type;
    e.key.windowID = window_->id();
    e.key.keysym.sym = key;
    Push(e);
  }
  void PushWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = window_->id();
    e.window.event = what;
    Push(e);
  }

  static inline Xvfb* server_ = nullptr;
  static inline bool fallback_ = false;
  std::unique_ptr<Runtime> runtime_;
  std::unique_ptr<Window> window_;
  std::unique_ptr<WindowDriver> driver_;
};

// "finger phase x y" of every touch this frame, for comparing frames.
std::string Touches() {
  std::string out;
  for (const Touch& t : Input::touches()) {
    // std::to_string writes six decimals, so two frames compare equal only if their positions
    // agree to that precision.
    out += std::to_string(t.fingerId) + " " + TouchPhaseName(t.phase) + " " + std::to_string(t.position.x) + " " +
           std::to_string(t.position.y) + ";";
  }
  return out;
}

TEST_F(WindowTest, ScreenReportsTheWindowsPixels) {
  EXPECT_EQ(Screen::width(), window_->pixelWidth());
  EXPECT_EQ(Screen::height(), window_->pixelHeight());
  EXPECT_GT(Screen::width(), 0);
}

TEST_F(WindowTest, LeftMouseButtonIsFingerZero) {
  // Window pixels are y down; the screen's origin is bottom-left.
  const float top = static_cast<float>(window_->pixelHeight() - 1);
  std::vector<TouchPhase> heard;  // what the program's journal is told
  driver_->onTouch = [&heard](const TouchEvent& e) { heard.push_back(e.phase); };
  PushMouse(SDL_MOUSEBUTTONDOWN, 10, 0);
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).fingerId, 0);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  // Window row 0 is the top row. With 240 pixel rows it becomes y = 239 when counted from the
  // bottom.
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(10, top));

  PushMouse(SDL_MOUSEMOTION, 40, 10);
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(40, top - 10));
  // From (10, 239) to (40, 229) at that height: 30 to the right and 10 down, which is negative
  // with y up.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(30, -10));

  // A frame without events keeps the touch and reports it as stationary.
  Step();
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Stationary);

  PushMouse(SDL_MOUSEBUTTONUP, 40, 10);
  Step();
  ASSERT_EQ(Input::touchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Ended);
  // An ended touch stays in the list for one frame, so that a program can see it, and is gone in
  // the next.
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
  // The callback hears of events, not frames, so the stationary frame does not show up here.
  EXPECT_EQ(heard, (std::vector<TouchPhase>{TouchPhase::Began, TouchPhase::Moved, TouchPhase::Ended}));
}

TEST_F(WindowTest, MouseMovesWithoutAPressAndOtherButtonsAreNoTouch) {
  // This motion claims a held left button, but no press came before it. A touch must therefore
  // start from the button event and not from the motion's button state.
  PushMouse(SDL_MOUSEMOTION, 5, 5);
  SDL_Event right{};
  right.type = SDL_MOUSEBUTTONDOWN;
  right.button.windowID = window_->id();
  right.button.button = SDL_BUTTON_RIGHT;
  Push(right);
  Step();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(WindowTest, TouchScreenFingersHaveTheirOwnIds) {
  PushMouse(SDL_MOUSEBUTTONDOWN, 1, 1);
  PushFinger(SDL_FINGERDOWN, 700, 0.5f, 0.25f);
  PushFinger(SDL_FINGERDOWN, 900, 0.1f, 0.1f);
  Step();
  ASSERT_EQ(Input::touchCount(), 3);
  // SDL's ids 700 and 900 become 1 and 2 in order of arrival. Id 0 belongs to the mouse.
  EXPECT_EQ(Input::GetTouch(1).fingerId, 1);
  // A quarter of the way down from the top is three quarters up from the bottom.
  EXPECT_EQ(Input::GetTouch(1).position,
            Vector2(0.5f * window_->pixelWidth(), 0.75f * window_->pixelHeight()));
  EXPECT_EQ(Input::GetTouch(2).fingerId, 2);

  // A lifted finger's id goes to the next finger down.
  PushFinger(SDL_FINGERUP, 700, 0.5f, 0.25f);
  Step();
  EXPECT_EQ(Input::GetTouch(1).phase, TouchPhase::Ended);
  PushFinger(SDL_FINGERDOWN, 800, 0.9f, 0.9f);
  Step();
  ASSERT_EQ(Input::touchCount(), 3);
  // The list is in order of arrival while ids are reused. Once finger 700 is gone it holds the
  // mouse, then finger 900 with id 2, then the new finger, which takes the free id 1 but comes
  // last.
  EXPECT_EQ(Input::GetTouch(2).fingerId, 1);
  EXPECT_EQ(Input::GetTouch(2).phase, TouchPhase::Began);
}

TEST_F(WindowTest, EscapeIsTheBackKey) {
  PushKey(SDL_KEYDOWN, SDLK_ESCAPE);
  Step();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  PushKey(SDL_KEYUP, SDLK_ESCAPE);
  Step();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  PushKey(SDL_KEYDOWN, SDLK_q);
  Step();
  EXPECT_TRUE(Input::GetKey(KeyCode::Q));
}

TEST_F(WindowTest, FocusLossPausesAndFocusGainResumes) {
  std::vector<bool> paused;
  runtime_->applicationPaused.Add([&](bool p) { paused.push_back(p); });
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_LOST);  // a repeat is no second pause
  Step();
  EXPECT_EQ(paused, std::vector<bool>({true}));
  PushWindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED);
  Step();
  EXPECT_EQ(paused, std::vector<bool>({true, false}));
}

TEST_F(WindowTest, ClosingTheWindowQuitsThroughTheApplicationsQuit) {
  int quits = 0;
  runtime_->applicationQuitting.Add([&] { ++quits; });
  PushWindowEvent(SDL_WINDOWEVENT_CLOSE);
  // Step returns false once the run is over, and the quit has been carried out by then: the
  // runtime is shut down and its quitting event was raised exactly once.
  EXPECT_FALSE(Step());
  EXPECT_TRUE(Application::IsQuitRequested());
  EXPECT_TRUE(runtime_->isShutDown());
  EXPECT_EQ(quits, 1);
}

TEST_F(WindowTest, ScreenFollowsAResize) {
  const std::uint64_t before = Screen::sizeVersion();
  // Changes the window through SDL directly, so Screen can learn of the new size only from the
  // window itself.
  SDL_SetWindowSize(SDL_GetWindowFromID(window_->id()), 400, 300);
  // The window system may apply the new size later, so this waits up to 200 times 10 ms, about 2
  // seconds, and stops as soon as the width arrives.
  for (int i = 0; i < 200 && Screen::width() != 400; ++i) {
    SDL_Delay(10);
    Step();
  }
  EXPECT_EQ(Screen::width(), 400);
  EXPECT_EQ(Screen::height(), 300);
  EXPECT_GT(Screen::sizeVersion(), before);
}

TEST_F(WindowTest, ARecordedScriptReplaysToTheSameTouches) {
  driver_->RecordTouches();
  // A drag over frames, a tap within one frame (its end waits a frame), and a finger.
  const std::vector<std::vector<std::function<void()>>> frames = {
      {[&] { PushMouse(SDL_MOUSEBUTTONDOWN, 20, 30); }},
      {[&] { PushMouse(SDL_MOUSEMOTION, 25, 35); }, [&] { PushMouse(SDL_MOUSEMOTION, 50, 60); }},
      {},
      {[&] { PushMouse(SDL_MOUSEBUTTONUP, 50, 60); }, [&] { PushFinger(SDL_FINGERDOWN, 5, 0.5f, 0.5f); }},
      {[&] { PushMouse(SDL_MOUSEBUTTONDOWN, 100, 100); }, [&] { PushMouse(SDL_MOUSEBUTTONUP, 100, 100); }},
      {[&] { PushFinger(SDL_FINGERUP, 5, 0.6f, 0.5f); }},
      {},
      {},
  };
  std::vector<std::string> seen;
  for (const auto& pushes : frames) {
    for (const auto& push : pushes) push();
    Step();
    seen.push_back(Touches());
  }
  test_support::TempDir dir;
  const std::string path = dir / "played.touches";
  std::string error;
  ASSERT_TRUE(driver_->recording().Write(path, &error)) << error;
  auto script = TouchScript::Load(path, &error);
  ASSERT_TRUE(script) << error;
  // One for the press, two for the moves that share a frame, two for the release and the first
  // finger down, two for the tap, and one for the finger up. Moves within a frame are recorded
  // separately, and frames without input add nothing.
  EXPECT_EQ(script->events().size(), 8u);

  // The same frames again, headless, fed by the script alone.
  driver_.reset();
  window_.reset();
  runtime_.reset();
  // Clears the touches of the window run, so that whatever appears from here on comes from the
  // script.
  Input::Reset();
  runtime_ = std::make_unique<Runtime>();
  Input::PlayScript(*script);
  HeadlessDriver replay(*runtime_, DriverOptions{});
  replay.Step();  // the window run's first frame took no touches
  std::vector<std::string> replayed;
  for (std::size_t i = 0; i < frames.size(); ++i) {
    replay.Step();
    replayed.push_back(Touches());
  }
  // The comparison goes frame by frame, so an event that replays one frame early or late fails
  // even if the order is right.
  EXPECT_EQ(replayed, seen);
}

}  // namespace
}  // namespace engine
