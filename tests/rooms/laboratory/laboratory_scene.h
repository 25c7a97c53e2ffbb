/*
 * Loads the laboratory level into a fresh runtime for each test and lets the test drive it frame
 * by frame. The constructor seeds the random generator, loads the scene and runs 40 frames before
 * it looks up the room, its flask and its mix panel, which stay null if the room is missing. Touch
 * only queues an event at the projected screen point, so frames have to run before the room can
 * react; MoveFinger runs them itself. Time passes only through the frame helpers or direct calls
 * to the runtime.
 */
#pragma once
// The laboratory level as the program loads it, stepped at 60 frames a second, with fingers
// placed on world points through the scene's camera and the log kept.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/host/game_types.h"
#include "engine/base/log.h"
#include "engine/loop/runtime.h"
#include "engine/math/random.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "rooms/laboratory/flask.h"
#include "rooms/laboratory/lab_ingredient_container.h"
#include "rooms/laboratory/laboratory.h"
#include "rooms/laboratory/vial.h"
#include "tests/support/game_sandbox.h"

namespace lab_test {

constexpr int kLaboratoryLevel = 6;
constexpr float kFrame = 1.0f / 60.0f;

class LaboratoryScene : public ::testing::Test {
 protected:
  LaboratoryScene() {
    app::RegisterGameTypes();
    engine::Input::Reset();
    // The room draws spots, shakes and looks from the global generator: every run the same.
    engine::Random::InitState(1);
    scenes = sandbox.ApplyProjectSettings(runtime);
    // Subscribed before the scene is loaded, so messages from loading are kept too.
    logId = engine::Debug::SubscribeMain([this](const engine::LogMessage& m) { log.push_back(m.message); });
    EXPECT_TRUE(engine::SceneManager::LoadScene(kLaboratoryLevel));
    Frames(40);
    lab = zanthe::Laboratory::Current();
    EXPECT_NE(lab, nullptr);
    flask = lab != nullptr ? lab->mainFlask.Get() : nullptr;
    panel = lab != nullptr ? lab->mixPanel.Get() : nullptr;
  }
  ~LaboratoryScene() override {
    // The listener captures this fixture, so it goes before anything is torn down. The runtime is
    // then shut down ahead of the scene manager; plain member destruction would take them the
    // other way round.
    engine::Debug::Unsubscribe(logId);
    runtime.Shutdown();
    scenes.reset();
    engine::Input::Reset();
  }

  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime.Frame(kFrame);
  }
  // The added half rounds to the nearest frame, so 5.5 s gives 330 frames and a product just under
  // a whole number loses none.
  void Seconds(float s) { Frames(static_cast<int>(s * 60.0f + 0.5f)); }

  engine::Vector2 Screen(engine::Vector3 world) const {
    const engine::Vector3 s = engine::Camera::main()->WorldToScreenPoint(world);
    return {s.x, s.y};
  }
  void Touch(int finger, engine::TouchPhase phase, engine::Vector3 world) {
    engine::Input::Queue({finger, phase, Screen(world)});
  }
  // Moves a held finger along a straight line in `steps` frames.
  void MoveFinger(int finger, engine::Vector3 from, engine::Vector3 to, int steps) {
    // Starts at 1, so the start point is not sent and the last step lands on the end point. The
    // finger must already be down.
    for (int i = 1; i <= steps; ++i) {
      Touch(finger, engine::TouchPhase::Moved, from + (to - from) * (static_cast<float>(i) / static_cast<float>(steps)));
      Frames(1);
    }
  }

  template <class T>
  T* Named(const std::string& name) const {
    for (T* c : runtime.FindObjectsOfType<T>(true)) {
      if (c->gameObject()->name() == name) return c;
    }
    return nullptr;
  }
  zanthe::LabIngredientContainer* Container(const std::string& kind) const {
    return Named<zanthe::LabIngredientContainer>(kind + " Container");
  }
  bool Logged(const std::string& text) const {
    return std::any_of(log.begin(), log.end(), [&](const std::string& l) { return l.find(text) != std::string::npos; });
  }
  std::vector<zanthe::LabFluidComponentType> Row() const {
    std::vector<zanthe::LabFluidComponentType> row;
    for (const auto* s : panel->activeIngredients()) {
      // Ingredients on their way out are still in the panel's list and are left out here.
      if (!s->IsDisappearing() && !s->IsDead()) row.push_back(s->componentType);
    }
    return row;
  }

  testing_support::GameSandbox sandbox{"laboratory"};
  engine::Runtime runtime;
  std::unique_ptr<engine::SceneManager> scenes;
  std::vector<std::string> log;
  engine::Debug::ListenerId logId = 0;
  zanthe::Laboratory* lab = nullptr;
  zanthe::Flask* flask = nullptr;
  zanthe::MixPanel* panel = nullptr;
};

}  // namespace lab_test
