#pragma once
// Runs frames with the developer tools installed as the program installs them, over an empty
// scene or the game's own levels, and taps their widgets with finger 0 as a player would.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "devtools/hud/debug_manager.h"
#include "devtools/hud/developer_tools.h"
#include "engine/base/log.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/rect_transform.h"
#include "tests/support/game_sandbox.h"

namespace devtools_test {

class DevtoolsTest : public ::testing::Test {
 protected:
  DevtoolsTest() {
    engine::Debug::SetEcho(false, false);
    logId_ = engine::Debug::SubscribeMain([this](const engine::LogMessage& m) { logged.push_back(m.message); });
  }
  ~DevtoolsTest() override { engine::Debug::Unsubscribe(logId_); }

  // How many main-thread log messages held `part`.
  int LoggedCount(const std::string& part) const {
    int n = 0;
    for (const std::string& m : logged) n += m.find(part) != std::string::npos ? 1 : 0;
    return n;
  }

  void Install() {
    root = zanthe::DeveloperTools::Install();
    ASSERT_NE(root, nullptr);
    manager = zanthe::DebugManager::Instance();
    ASSERT_NE(manager, nullptr);
  }
  // The game's levels from the assets' build list, starting at `buildIndex`.
  void BootLevels(int buildIndex) {
    scenes = sandbox.ApplyProjectSettings(runtime);
    ASSERT_TRUE(engine::SceneManager::LoadScene(buildIndex));
    Frame();
  }

  void Frame(float dt = 1.0f / 60.0f) { runtime.Frame(dt); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 600) {
    for (int i = 0; i < maxFrames; ++i) {
      if (done()) return true;
      Frame();
    }
    return done();
  }

  static void Touch(int finger, engine::TouchPhase phase, engine::Vector2 gui) {
    // Touches are in pixels from the bottom left.
    engine::Input::Queue({finger, phase, engine::Vector2(gui.x, static_cast<float>(engine::Screen::height()) - gui.y)});
  }
  // Puts `count` fingers down (or lifts them) at once.
  static void Fingers(int count, engine::TouchPhase phase) {
    for (int f = 0; f < count; ++f) Touch(f, phase, engine::Vector2(600.0f + 80.0f * static_cast<float>(f), 500.0f));
  }
  // A tap of finger 0 in the middle of the named object of the tools.
  void Tap(const std::string& name) {
    engine::Transform* found = root->transform()->Find(name);
    ASSERT_NE(found, nullptr) << name;
    Tap(found->gameObject());
  }
  void Tap(engine::GameObject* widget) {
    auto* rt = widget->GetComponent<engine::RectTransform>();
    ASSERT_NE(rt, nullptr);
    const engine::Rect r = rt->rect();
    const engine::Vector2 middle(r.x + r.width / 2.0f, r.y + r.height / 2.0f);
    Touch(0, engine::TouchPhase::Began, middle);
    Frame();
    Touch(0, engine::TouchPhase::Ended, middle);
    Frame();
  }
  bool HudShown() const {
    return zanthe::DebugManager::isHudActive() && manager->HUD != nullptr && manager->HUD->activeInHierarchy();
  }

  testing_support::GameSandbox sandbox{"devtools"};
  engine::Runtime runtime;
  std::unique_ptr<engine::SceneManager> scenes;
  engine::GameObject* root = nullptr;
  zanthe::DebugManager* manager = nullptr;
  std::vector<std::string> logged;

 private:
  engine::Debug::ListenerId logId_ = 0;
};

}  // namespace devtools_test
