#pragma once
// Shared by the music tests: a runtime stepped at 1/60 s, decodes inline (or held back on a
// gated worker when a test needs a clip that finishes loading later), a temporary settings
// store, the placeholder music mixer and a music player wired to it.
#include <gtest/gtest.h>

#include <future>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/platform/player_prefs.h"
#include "engine/platform/worker_pool.h"
#include "kits/audio/music_player.h"
#include "tests/support/game_sandbox.h"

namespace music_test {

constexpr float kFrame = 1.0f / 60.0f;

inline std::string SourceDir() {
  const char* env = std::getenv("ZANTHE_SOURCE_DIR");
  return env != nullptr ? env : ZANTHE_SOURCE_DIR;
}
inline std::string PlaceholderPath(const std::string& name) { return SourceDir() + "/assets/audio/placeholder/" + name; }

// A loaded clip made in code: a quiet constant signal.
inline std::unique_ptr<engine::AudioClip> MadeClip(const std::string& name, int frames = 48000, int frequency = 48000) {
  auto clip = engine::AudioClip::Create(name, frames, 1, frequency);
  std::vector<float> data(static_cast<std::size_t>(frames), 0.25f);
  clip->SetData(data, 0);
  return clip;
}

// Holds every decode queued after it until Open(): a clip whose load the test controls.
class GatedDecodes {
 public:
  GatedDecodes() {
    auto wait = gate_.get_future().share();
    pool_.Run([wait] { wait.wait(); });
    engine::AudioClip::SetDecodePool(&pool_);
  }
  ~GatedDecodes() {
    Open();
    engine::AudioClip::SetDecodePool(nullptr);
  }
  void Open() {
    if (!open_) gate_.set_value();
    open_ = true;
    pool_.WaitAll();
  }

 private:
  engine::WorkerPool pool_{1};
  std::promise<void> gate_;
  bool open_ = false;
};

class MusicTest : public ::testing::Test {
 protected:
  MusicTest() {
    std::string error;
    mixer = engine::AudioMixer::Load(PlaceholderPath("music_mixer.json"), &error);
    EXPECT_NE(mixer, nullptr) << error;
  }
  ~MusicTest() override { runtime.Shutdown(); }

  // A player on its own object; it starts (reads the music switch) in the next frame.
  zanthe::MusicPlayer* MakePlayer() {
    auto* p = engine::GameObject::Create("MusicPlayer")->AddComponent<zanthe::MusicPlayer>();
    p->audioMixer = mixer.get();
    p->mixerGroup = mixer->FindGroup("Music");
    return p;
  }
  engine::AudioClip* Keep(std::unique_ptr<engine::AudioClip> clip) {
    EXPECT_NE(clip, nullptr);
    return clips.emplace_back(std::move(clip)).get();
  }
  engine::AudioClip* FileClip(const std::string& name, bool preload) {
    std::string error;
    auto clip = engine::AudioClip::Load(PlaceholderPath(name), &error, preload);
    EXPECT_NE(clip, nullptr) << error;
    return Keep(std::move(clip));
  }
  float Mixer(const char* name) const {
    float v = 0.0f;
    EXPECT_TRUE(mixer->GetFloat(name, v)) << name;
    return v;
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime.Frame(kFrame);
  }

  testing_support::GameSandbox sandbox{"music", ""};  // decodes inline, an empty settings store
  engine::Runtime runtime;
  std::unique_ptr<engine::AudioMixer> mixer;
  std::vector<std::unique_ptr<engine::AudioClip>> clips;
};

}  // namespace music_test
