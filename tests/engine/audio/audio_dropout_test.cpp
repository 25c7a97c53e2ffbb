// A real-time run against a device-paced output: the sound goes on through a level change whose
// frame comes late, and the stand-in device counts every block that was not ready in time.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <thread>

#include "engine/audio/audio_file.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/register_audio_types.h"
#include "engine/object/scene.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/register_scene_types.h"
#include "engine/scene/scene_manager.h"
#include "tests/engine/audio/audio_test_support.h"
#include "tests/engine/platform/test_support.h"

namespace engine::audio_test {
namespace {

using Clock = std::chrono::steady_clock;
using namespace std::chrono_literals;

void WriteTone(const std::string& path, int frames) {
  std::vector<float> samples(static_cast<std::size_t>(frames));
  for (int i = 0; i < frames; ++i) samples[static_cast<std::size_t>(i)] = 0.5f * std::sin(2.0f * std::numbers::pi_v<float> * 440.0f * i / kRate);
  std::string error;
  auto writer = WavWriter::Create(path, 1, kRate, &error);
  ASSERT_NE(writer, nullptr) << error;
  ASSERT_TRUE(writer->Write(samples));
}

// A scene with one looping sound that plays as it wakes.
void WriteScene(const std::string& path, const std::string& name) {
  std::ofstream(path) << R"({"type": "Scene", "objects": [{"id": 1, "name": ")" << name
                      << R"(", "components": [{"type": "AudioSource", "clip": "audio/tone.wav", "loop": true}]}]})";
}

class AudioDropOutTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterSceneTypes();
    RegisterAudioTypes();
    previousRoot_ = AssetDatabase::root();
    std::filesystem::create_directories(dir_.path() + "/audio");
    std::filesystem::create_directories(dir_.path() + "/scenes");
    WriteTone(dir_.path() + "/audio/tone.wav", kRate / 2);
    WriteScene(dir_.path() + "/scenes/one.scene.json", "One");
    WriteScene(dir_.path() + "/scenes/two.scene.json", "Two");
    AssetDatabase::SetRoot(dir_.path());
  }
  void TearDown() override {
    AudioSystem::Instance().SetOutput(nullptr);
    AssetDatabase::SetRoot(previousRoot_);
  }

  // Frames paced by the wall clock for `length`, each as long as it really took.
  void RunFor(Clock::duration length) {
    const Clock::time_point end = Clock::now() + length;
    while (Clock::now() < end) {
      std::this_thread::sleep_for(10ms);
      const Clock::time_point now = Clock::now();
      runtime_.Frame(std::chrono::duration<float>(now - last_).count());
      last_ = now;
    }
  }

  test_support::TempDir dir_;
  std::string previousRoot_;
  Runtime runtime_{RuntimeOptions{0.02f}};
  SceneManager scenes_{runtime_, {{"One", "scenes/one.scene.json"}, {"Two", "scenes/two.scene.json"}}};
  Clock::time_point last_ = Clock::now();
};

TEST_F(AudioDropOutTest, ALevelChangeInARealTimeRunLosesNoBlock) {
  auto device = std::make_unique<RealTimeAudioOutput>(kRate, 1024, 3);
  RealTimeAudioOutput* out = device.get();
  AudioSystem::Instance().SetOutput(std::move(device));
  ASSERT_TRUE(SceneManager::LoadScene("One"));
  RunFor(300ms);
  ASSERT_TRUE(SceneManager::LoadScene("Two"));
  std::this_thread::sleep_for(250ms);  // the level change's frame comes late, as a long load would
  RunFor(300ms);
  EXPECT_EQ(SceneManager::GetActiveScene().name(), "Two");
  out->StopPulling();  // before its record is read; the audio system still owns it

  EXPECT_EQ(out->underruns(), 0);
  // About 850 ms went by: 1024 frames at 48 kHz is 21.3 ms a block.
  EXPECT_GE(out->blocksPlayed(), 30);
  const std::vector<float> peaks = out->blockPeaks();
  const auto first = std::find_if(peaks.begin(), peaks.end(), [](float p) { return p > 0.1f; });
  ASSERT_NE(first, peaks.end()) << "the sound never started";
  for (auto it = first; it != peaks.end(); ++it) {
    EXPECT_GT(*it, 0.1f) << "block " << (it - peaks.begin()) << " of " << peaks.size() << " went quiet";
  }
}

TEST(AudioOutputs, TheRealTimeStandInCountsBlocksThatComeLate) {
  RealTimeAudioOutput out(kRate, 480, 2);  // 10 ms blocks, 20 ms ahead
  int calls = 0;
  out.StartPulling([&calls](std::span<float> stereo) {
    std::fill(stereo.begin(), stereo.end(), 0.0f);
    if (++calls == 5) std::this_thread::sleep_for(80ms);  // one mix far too slow
  });
  std::this_thread::sleep_for(200ms);
  out.StopPulling();
  EXPECT_GE(out.underruns(), 1);
  EXPECT_GT(out.blocksPlayed(), 10);
}

}  // namespace
}  // namespace engine::audio_test
