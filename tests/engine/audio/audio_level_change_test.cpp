// Sound across a level change: the clips a level names are decoded in its load job, and in a
// real-time run against a device-paced output the sound goes on through a level change whose
// frame comes late (the stand-in device counts every block that was not ready in time).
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
#include "engine/platform/worker_pool.h"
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
void WriteScene(const std::string& path, const std::string& name, const std::string& clip) {
  std::ofstream(path) << R"({"type": "Scene", "objects": [{"id": 1, "name": ")" << name
                      << R"(", "components": [{"type": "AudioSource", "clip": ")" << clip << R"(", "loop": true}]}]})";
}

// Assets stay loaded for the whole process: each test names its own clip.
std::string ClipPathOfThisTest() {
  return std::string("audio/") + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".wav";
}

class AudioLevelChangeTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterSceneTypes();
    RegisterAudioTypes();
    previousRoot_ = AssetDatabase::root();
    std::filesystem::create_directories(dir_.path() + "/audio");
    std::filesystem::create_directories(dir_.path() + "/scenes");
    WriteTone(dir_.path() + "/" + clip_, kRate / 2);
    WriteScene(dir_.path() + "/scenes/one.scene.json", "One", clip_);
    WriteScene(dir_.path() + "/scenes/two.scene.json", "Two", clip_);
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
  std::string clip_ = ClipPathOfThisTest();
  std::string previousRoot_;
  Runtime runtime_{RuntimeOptions{0.02f}};
  WorkerPool worker_{1};
  SceneManager scenes_{runtime_, {{"One", "scenes/one.scene.json"}, {"Two", "scenes/two.scene.json"}}, &worker_};
  Clock::time_point last_ = Clock::now();
};

TEST_F(AudioLevelChangeTest, ALevelChangeInARealTimeRunLosesNoBlock) {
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

TEST_F(AudioLevelChangeTest, AnAsynchronousLoadDecodesTheSceneClipsInItsJob) {
  const auto op = SceneManager::LoadSceneAsync("One");
  ASSERT_NE(op, nullptr);
  op->SetAllowSceneActivation(false);
  for (int i = 0; i < 400 && op->progress() < 0.9f; ++i) {
    std::this_thread::sleep_for(5ms);
    runtime_.Frame(0.02f);
  }
  ASSERT_EQ(op->progress(), 0.9f);
  // The file is no sound any more: a decode now, on the main thread, would fail.
  std::ofstream(dir_.path() + "/" + clip_, std::ios::trunc) << "not a sound";
  op->SetAllowSceneActivation(true);
  runtime_.Frame(0.02f);
  ASSERT_TRUE(op->isDone());
  EXPECT_EQ(op->error(), "");
  auto* clip = AssetDatabase::Load<AudioClip>(clip_);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->samples(), kRate / 2);
  std::vector<float> samples(100);
  ASSERT_TRUE(clip->GetData(samples, 0));
  EXPECT_NEAR(samples[10], 0.5f * std::sin(2.0f * std::numbers::pi_v<float> * 440.0f * 10 / kRate), 1e-4f);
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
