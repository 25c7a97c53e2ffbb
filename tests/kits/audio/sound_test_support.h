#pragma once
// Shared by the sound-engine tests: the engine's offline audio fixture (1/64 s frames, a
// capturing headless output, inline clip decodes) plus a scene sound engine and sound assets
// made in code.
#include <memory>
#include <string>
#include <vector>

#include "engine/base/time.h"
#include "engine/math/random.h"
#include "engine/object/game_object.h"
#include "engine/platform/screen.h"
#include "kits/audio/audio_manager.h"
#include "kits/audio/sa_effect.h"
#include "kits/audio/sa_loop.h"
#include "kits/audio/simply_audio.h"
#include "kits/touch/scene_queries.h"
#include "tests/engine/audio/audio_test_support.h"

namespace zanthe::sound_test {

using engine::audio_test::kFrame;

class SoundTest : public engine::audio_test::AudioTest {
 protected:
  SoundTest() : screenWidth_(engine::Screen::width()), screenHeight_(engine::Screen::height()) {
    AudioManager::levelLoadingVolume = 1.0f;
    SceneQueries::Reset();
    engine::Screen::SetSize(800, 600, 0.0f);
    engine::Random::InitState(1234);
  }
  ~SoundTest() override {
    AudioManager::levelLoadingVolume = 1.0f;
    SceneQueries::Reset();
    engine::Screen::SetSize(screenWidth_, screenHeight_, 0.0f);
  }

  // The scene's engine with its pools made (its Start has run).
  SimplyAudio* MakeEngine(int effects = 10, int loops = 5) {
    auto* audio = engine::GameObject::Create("SimplyAudio")->AddComponent<SimplyAudio>();
    audio->EffectSrcCount = effects;
    audio->LoopSrcCount = loops;
    Step();
    return audio;
  }

  // A one-second sine clip kept alive by the fixture.
  engine::AudioClip* Clip(float hz = 440.0f, int frames = engine::audio_test::kRate) {
    clips_.push_back(engine::audio_test::SineClip(hz, frames));
    return clips_.back().get();
  }

  SAEffect* Effect(std::vector<engine::AudioClip*> clips = {}) {
    effects_.push_back(std::make_unique<SAEffect>());
    SAEffect* e = effects_.back().get();
    if (clips.empty()) clips.push_back(Clip());
    for (auto* c : clips) e->Clips.emplace_back(c);
    return e;
  }

  SALoop* Loop(engine::AudioClip* clip = nullptr) {
    loops_.push_back(std::make_unique<SALoop>());
    SALoop* l = loops_.back().get();
    l->Clips.emplace_back(clip != nullptr ? clip : Clip(220.0f));
    return l;
  }

  // Steps until the game time reaches `seconds` (whole frames).
  void StepTo(float seconds) {
    while (engine::Time::time() + kFrame * 0.5f < seconds) Step();
  }

  static int PoolIndex(const SimplyAudio& audio, const SASource* s) {
    for (std::size_t i = 0; i < audio.effectSrcPool.size(); ++i) {
      if (audio.effectSrcPool[i].Get() == s) return static_cast<int>(i);
    }
    return -1;
  }

 private:
  int screenWidth_;
  int screenHeight_;
  std::vector<std::unique_ptr<engine::AudioClip>> clips_;
  std::vector<std::unique_ptr<SAEffect>> effects_;
  std::vector<std::unique_ptr<SALoop>> loops_;
};

}  // namespace zanthe::sound_test
