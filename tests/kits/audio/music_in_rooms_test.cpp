/*
 * Loads real scenes from the project's build list without a sound device and checks what the music
 * does in them. The fixture swaps in an output that keeps the samples, applies the project
 * settings and collects log messages. The tests then run frames and judge the result by the
 * player's state, the captured sound and the log, including a scripted walk through a door that
 * changes the scene.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/save/application_data_manager.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/audio_system.h"
#include "engine/base/log.h"
#include "engine/object/scene.h"
#include "engine/platform/application.h"
#include "engine/platform/input.h"
#include "engine/platform/touch_script.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/project_settings.h"
#include "engine/scene/scene_manager.h"
#include "kits/audio/music_player.h"
#include "tests/kits/audio/music_test_support.h"

using namespace zanthe;

namespace {

// These are build indexes, so they depend on the scene order in project_settings.json.
constexpr int kLobby = 2;
constexpr int kLaboratoryCorridor = 3;

// The game's own build list and scenes, run headless with the sound captured.
class MusicInRoomsTest : public music_test::MusicTest {
 protected:
  MusicInRoomsTest() {
    auto out = std::make_unique<engine::HeadlessAudioOutput>(48000, true);
    // The raw pointer is taken before the move, since the audio system owns the output from then
    // on. Peak reads the captured samples through it.
    output = out.get();
    engine::AudioSystem::Instance().SetOutput(std::move(out));
    engine::AssetDatabase::SetRoot(music_test::SourceDir() + "/assets");
    std::string error;
    auto settings = engine::ProjectSettings::Load(engine::AssetDatabase::root() + "/project_settings.json", &error);
    EXPECT_TRUE(settings) << error;
    settings->Apply(runtime);
    scenes = std::make_unique<engine::SceneManager>(runtime, settings->buildScenes);
    // Subscribed last, so messages from the set-up above do not get into the log that the tests
    // search.
    logId = engine::Debug::SubscribeMain([this](const engine::LogMessage& m) { log.push_back(m.message); });
  }
  ~MusicInRoomsTest() override {
    // The listener writes to this object's log, so it is removed before the shutdown. The runtime
    // then shuts down while the scene manager still exists.
    engine::Debug::Unsubscribe(logId);
    runtime.Shutdown();
    scenes.reset();
  }
  // Covers everything captured so far, not the present level, and is 0 when nothing was captured.
  float Peak() const {
    float peak = 0.0f;
    for (float s : output->captured()) peak = std::max(peak, std::abs(s));
    return peak;
  }
  bool Logged(const std::string& text) const { return std::find(log.begin(), log.end(), text) != log.end(); }

  engine::HeadlessAudioOutput* output = nullptr;
  std::unique_ptr<engine::SceneManager> scenes;
  std::vector<std::string> log;
  engine::Debug::ListenerId logId = 0;
};

}  // namespace

TEST_F(MusicInRoomsTest, ACorridorPlaysItsSongThroughTheMusicMixer) {
  ASSERT_TRUE(engine::SceneManager::LoadScene(kLaboratoryCorridor));
  Frames(180);
  MusicPlayer* player = MusicPlayer::Instance();
  ASSERT_NE(player, nullptr) << "the game root made the player from its template";
  EXPECT_TRUE(player->IsPlaying());
  // Stops the test here when there are no loops, as front() on an empty list is undefined.
  ASSERT_FALSE(player->musicLoops().empty());
  EXPECT_NE(player->musicLoops().front()->source->outputAudioMixerGroup(), nullptr);
  EXPECT_GT(Peak(), 0.01f) << "the song is heard";
}

TEST_F(MusicInRoomsTest, MusicCarriesAcrossALevelChangeWithTheDoorLoop) {
  ASSERT_TRUE(engine::SceneManager::LoadScene(kLaboratoryCorridor));
  std::string error;
  auto script = engine::TouchScript::Load(music_test::SourceDir() + "/assets/scripts/back_to_lobby.touches", &error);
  ASSERT_TRUE(script) << error;
  engine::Input::PlayScript(std::move(*script));
  Frames(2);
  MusicPlayer* player = MusicPlayer::Instance();
  ASSERT_NE(player, nullptr);
  EXPECT_TRUE(player->IsPlaying()) << "the corridor plays its song before the door is used";
  // Latches over the frames, because the door loop has stopped again by the time the run ends and
  // a single check there would miss it. The source is fetched anew each frame and may be null.
  bool loopSounded = false;
  for (int i = 0; i < 180; ++i) {
    Frames(1);
    engine::AudioSource* door = player->transitionLoopSource();
    loopSounded = loopSounded || (door != nullptr && door->isPlaying() && door->volume() > 0.0f);
  }
  EXPECT_EQ(engine::SceneManager::GetActiveScene().buildIndex(), kLobby);
  EXPECT_EQ(MusicPlayer::Instance(), player) << "one player across the load";
  EXPECT_TRUE(Logged("music: door-transition loop starts"));
  // The loop's name stands between the quotes, so the message is matched by its start and end.
  EXPECT_TRUE(std::any_of(log.begin(), log.end(), [](const std::string& m) {
    return m.starts_with("music: door-transition loop '") && m.ends_with("' plays");
  })) << "the journal shows the loop sounding";
  EXPECT_TRUE(loopSounded) << "the door loop is heard over the transition";
  EXPECT_FALSE(player->isTransitioningLoopPlaying()) << "and let go once the lobby has faded in";
  EXPECT_FALSE(player->IsPlaying()) << "the lobby has no music of its own: the corridor's song stops";
  // The one start belongs to the corridor, and a second would mean that the lobby started a song
  // too.
  EXPECT_EQ(std::count(log.begin(), log.end(), std::string("music: the song's tracks start together")), 1)
      << "the lobby starts no song";
}
