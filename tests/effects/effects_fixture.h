#pragma once
// A playing game with a fixed clock, particle-system templates made from JSON, and the log's
// errors collected.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/base/log.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/particles/particle_system.h"
#include "engine/platform/json.h"
#include "engine/scene/template_asset.h"
#include "tests/support/game_sandbox.h"

namespace effects_test {

// Exact in binary, so sums of frames are exact.
constexpr float kFrame = 0.0625f;

class EffectsTest : public ::testing::Test {
 protected:
  EffectsTest() {
    logId_ = engine::Debug::SubscribeMain([this](const engine::LogMessage& m) {
      if (m.type == engine::LogType::Error) errors.push_back(m.message);
    });
  }
  ~EffectsTest() override {
    runtime.Shutdown();
    engine::Debug::Unsubscribe(logId_);
  }

  void Frame() { runtime.Frame(kFrame); }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) Frame();
  }

  // A template whose root is `object` (the scene files' object format).
  engine::Template* MakeTemplate(engine::Json object) {
    engine::Json doc = {{"type", "Template"}, {"objects", engine::Json::array({std::move(object)})}};
    templates_.push_back(std::make_unique<engine::Template>(std::move(doc)));
    return templates_.back().get();
  }

  // An object with a particle system that waits to be played; `system` adds or replaces fields.
  static engine::Json SystemObject(const std::string& name, engine::Json system = engine::Json::object()) {
    engine::Json ps = {{"type", "ParticleSystem"}, {"main", {{"playOnAwake", false}}}};
    ps.update(system, true);
    return {{"id", 1}, {"name", name}, {"components", engine::Json::array({ps})}};
  }

  // A stopped system made in code, with `rate` particles a second and nothing else emitting.
  static engine::ParticleSystem* MakeSystem(const std::string& name, float rate, engine::Transform* parent = nullptr) {
    engine::GameObject* g = engine::GameObject::Create(name, parent);
    g->SetActive(false);
    auto* system = g->AddComponent<engine::ParticleSystem>();
    system->main.playOnAwake = false;
    system->emission.rateOverTime = engine::MinMaxCurve(rate);
    g->SetActive(true);
    return system;
  }

  testing_support::GameSandbox sandbox{"effects"};
  engine::Runtime runtime{engine::RuntimeOptions{kFrame}};
  std::vector<std::string> errors;

 private:
  engine::Debug::ListenerId logId_ = 0;
  std::vector<std::unique_ptr<engine::Template>> templates_;
};

}  // namespace effects_test
