// The stored sound data: the general bank and the room banks load from their files, every
// slot points at an asset whose clips load and are not empty, and the lobby scene carries the
// sound engine and its bank.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "core/game/room.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/audio_system.h"
#include "engine/loop/runtime.h"
#include "engine/platform/input.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/scene_manager.h"
#include "kits/audio/audio_hub.h"
#include "kits/audio/audio_manager.h"
#include "kits/audio/simply_audio.h"
#include "tests/support/game_sandbox.h"

namespace zanthe {
namespace {

// The environment variable wins over the path compiled in under the same name, so a built test can
// be pointed at another source tree. A variable that is set but empty still wins.
std::string SourceDir() {
  const char* env = std::getenv("ZANTHE_SOURCE_DIR");
  return env != nullptr ? env : ZANTHE_SOURCE_DIR;
}

// The game's assets, every type registered, clip decodes inline.
class SoundBanksTest : public ::testing::Test {
 protected:
  // Held by the base fixture, so it is built before and destroyed after the runtime and scenes
  // that LobbySoundTest adds.
  testing_support::GameSandbox sandbox{"sfx"};
};

// Visits a bank's fields and records every sound slot that would play nothing.
struct SlotCheck {
  std::vector<std::string> silent;
  int slots = 0;

  // The null test comes first because the other two read through the pointer.
  static bool Sounds(const engine::AudioClip* clip) {
    return clip != nullptr && clip->loadState() == engine::AudioDataLoadState::Loaded && clip->length() > 0.0f;
  }
  // The bank's Visit passes a field's name and the field with its own type, so the kind of slot is
  // chosen at compile time. Fields that are not clip, effect or loop handles fall through
  // uncounted.
  template <class T>
  void operator()(const char* name, T& field) {
    const std::string n = name;
    if (n == "general" || n == "music" || n == "musicTracks") return;  // the room bank's part
    if constexpr (std::is_same_v<T, engine::Handle<engine::AudioClip>>) {
      ++slots;
      if (!Sounds(field.Get())) silent.push_back(n);
    } else if constexpr (std::is_same_v<T, engine::Handle<SAEffect>> || std::is_same_v<T, engine::Handle<SALoop>>) {
      ++slots;
      // An unassigned handle stops here before Clips is read. An empty list must fail too, since
      // the loop below would find nothing wrong with it.
      bool ok = field && !field->Clips.empty();
      if (ok) {
        for (const auto& clip : field->Clips) ok = ok && Sounds(clip.Get());
      }
      if (!ok) silent.push_back(n);
    }
  }
};

TEST_F(SoundBanksTest, EveryGeneralBankSlotSounds) {
  std::string error;
  AudioHub* general = engine::AssetDatabase::Load<AudioHub>("audio/banks/general.hub.json", &error);
  ASSERT_NE(general, nullptr) << error;
  SlotCheck check;
  general->Visit(check);
  // The exact count keeps the test from passing when nothing is visited; adding or dropping a slot
  // means changing this number.
  EXPECT_EQ(check.slots, 21);
  EXPECT_TRUE(check.silent.empty()) << "first silent slot: " << (check.silent.empty() ? "" : check.silent[0]);
  EXPECT_TRUE(general->windowSlideTovvi->Clips[0]->length() > 0.0f);
  EXPECT_EQ(general->floorSqueakGroup->UnusedClips.size(), 3u) << "woken with every clip unused";
}

TEST_F(SoundBanksTest, EveryRoomBankLinksTheGeneralBank) {
  std::string error;
  AudioHub* general = engine::AssetDatabase::Load<AudioHub>("audio/banks/general.hub.json", &error);
  ASSERT_NE(general, nullptr) << error;
  const std::string dir = SourceDir() + "/assets/audio/banks";
  int rooms = 0;
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    const std::string file = entry.path().filename().string();
    if (file == "general.hub.json") continue;
    SceneAudioHub* hub = engine::AssetDatabase::Load<SceneAudioHub>("audio/banks/" + file, &error);
    ASSERT_NE(hub, nullptr) << file << ": " << error;
    // This compares pointers: the room's reference has to resolve to the very asset loaded above,
    // not to a second copy of it.
    EXPECT_EQ(hub->general.Get(), general) << file;
    for (const auto& track : hub->musicTracks) EXPECT_TRUE(track) << file;
    ++rooms;
  }
  // With no room files the loop would check nothing and pass. A lower bound catches that and still
  // lets rooms be added.
  EXPECT_GE(rooms, 11);
}

// The lobby from the game's own build list, run headless with the sound captured.
class LobbySoundTest : public SoundBanksTest {
 protected:
  static constexpr int kLobby = 2;

  LobbySoundTest() {
    auto out = std::make_unique<engine::HeadlessAudioOutput>(48000, true);
    // The raw pointer is taken before the move below hands ownership away and leaves `out` empty.
    output = out.get();
    engine::AudioSystem::Instance().SetOutput(std::move(out));
    scenes = sandbox.ApplyProjectSettings(runtime);
  }
  ~LobbySoundTest() override {
    // Shut down while the scene manager still exists. Left to member destruction the order would
    // be the reverse, because scenes is declared after runtime and so dies first.
    runtime.Shutdown();
    scenes.reset();
  }
  void Frames(int n) {
    for (int i = 0; i < n; ++i) runtime.Frame(1.0f / 60.0f);
  }
  float Peak() const {
    float peak = 0.0f;
    for (float s : output->captured()) peak = std::max(peak, std::abs(s));
    return peak;
  }

  engine::Runtime runtime;
  std::unique_ptr<engine::SceneManager> scenes;
  engine::HeadlessAudioOutput* output = nullptr;
};

TEST_F(LobbySoundTest, TheLobbyCarriesTheSoundEngineAndItsBanks) {
  ASSERT_TRUE(engine::SceneManager::LoadScene(kLobby));
  Frames(30);
  SimplyAudio* audio = SimplyAudio::Instance();
  ASSERT_NE(audio, nullptr);
  EXPECT_EQ(audio->effectSrcPool.size(), 10u);
  EXPECT_EQ(audio->loopSrcPool.size(), 4u) << "five, one of them lent to the lobby's ambience";
  ASSERT_TRUE(AudioHub::generalHub) << "the game root's setup filled the references";
  ASSERT_NE(AudioHub::sceneHub(), nullptr);
  EXPECT_EQ(AudioHub::sceneHub()->path(), "audio/banks/lobby.hub.json");
  EXPECT_EQ(AudioHub::generalHub->path(), "audio/banks/general.hub.json");

  output->ClearCapture();
  SASourceHandle bell = AudioManager::PlayEffect(AudioHub::generalHub->elevatorDoorBell.Get(), 0.0f);
  ASSERT_TRUE(bell);
  SASourceHandle wind;
  // The handle returned by one call goes into the next, so the loop is asked for again every frame
  // for half a second; the first call gets an empty handle.
  for (int i = 0; i < 30; ++i) {
    wind = AudioManager::PlayLoop(AudioHub::generalHub->windowAmbienceLoop.Get(), wind, 0.0f, 1.0f,
                                  AudioManager::kLoopOwnPitch);
    Frames(1);
  }
  EXPECT_TRUE(wind);
  EXPECT_GT(Peak(), 0.01f) << "the bank's sounds are heard";
}

}  // namespace
}  // namespace zanthe
