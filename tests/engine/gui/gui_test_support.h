#pragma once
// A frame-stepping fixture for the GUI tests: a runtime on a known screen, stepped with a fixed
// frame time, and a drawer behaviour that runs a test's drawing code in the GUI pass.
#include <gtest/gtest.h>

#include <functional>
#include <utility>

#include "engine/gui/gui_behaviour.h"
#include "engine/gui/gui_pass.h"
#include "engine/loop/headless_driver.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/platform/gesture_recognizer.h"
#include "engine/platform/input.h"
#include "engine/platform/screen.h"

namespace engine::gui_test {

class Drawer : public GuiBehaviour {
  ENGINE_OBJECT(Drawer, GuiBehaviour)

 public:
  explicit Drawer(std::function<void()> draw) : draw_(std::move(draw)) {}

 protected:
  void OnGUI() override { draw_(); }

 private:
  std::function<void()> draw_;
};

class GuiFixture : public ::testing::Test {
 protected:
  static constexpr int kWidth = 800;
  static constexpr int kHeight = 600;

  GuiFixture() {
    Input::Reset();
    GestureRecognizer::Reset();
    GuiPass::Reset();
    Screen::ResetToDefaults();
    Screen::SetSize(kWidth, kHeight, 0.0f);
  }
  ~GuiFixture() override {
    Input::Reset();
    GuiPass::Reset();
    Screen::ResetToDefaults();
  }

  // A drawer on a new object.
  Drawer* AddDrawer(std::function<void()> draw, const char* name = "drawer") {
    return GameObject::Create(name)->AddComponent<Drawer>(std::move(draw));
  }
  void Step(int frames = 1) {
    for (int i = 0; i < frames; ++i) driver.Step();
  }
  static const GuiDrawList& Drawn() { return GuiPass::lastFrame(); }

  Runtime runtime;
  HeadlessDriver driver{runtime, DriverOptions{1.0f / 60.0f}};
};

}  // namespace engine::gui_test
