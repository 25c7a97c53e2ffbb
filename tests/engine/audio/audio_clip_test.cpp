// Clips from files and from code, and their load states.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include "engine/audio/audio_file.h"
#include "engine/audio/audio_output.h"
#include "engine/audio/sdl_audio_output.h"
#include "tests/engine/audio/audio_test_support.h"
#include "tests/engine/platform/test_support.h"

namespace engine::audio_test {
namespace {

using test_support::LogRecorder;
using test_support::TempDir;

// Polls until the state leaves Loading (a worker decodes); never loops forever.
AudioDataLoadState WaitWhileLoading(const AudioClip& clip) {
  // The limit is 2000 waits of 5 ms, at least ten seconds. On a timeout the result is still
  // Loading, so the caller's comparison fails instead of the run hanging.
  for (int i = 0; i < 2000 && clip.loadState() == AudioDataLoadState::Loading; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  return clip.loadState();
}

// A failed ASSERT in here returns from this helper, not from the test that called it. The writer
// is local, so it is gone before the caller opens the file.
void WriteMonoWav(const std::string& path, const std::vector<float>& samples, int rate) {
  std::string error;
  auto writer = WavWriter::Create(path, 1, rate, &error);
  ASSERT_NE(writer, nullptr) << error;
  ASSERT_TRUE(writer->Write(samples));
}

// The decode pool is shared by all clips. A test that installs its own WorkerPool sets inlinePool_
// again at its end, because the local pool is destroyed on return and the shared pointer would
// dangle.
class AudioClipTest : public AudioTest {};

// samples counts per channel while data() is interleaved: loop_wind has 33075 samples in 2
// channels, so 66150 values, and lasts 33075 / 22050 = 1.5 s. The peak limits show that the
// decoded data is neither near silence nor out of range.
TEST_F(AudioClipTest, PlaceholderFilesLoadWithTheirFormat) {
  struct Case {
    const char* file;
    int channels;
    int samples;
  } cases[] = {{"effect_tap.wav", 1, 4410},
               {"loop_wind.wav", 2, 33075},
               {"music_drums.ogg", 1, 176400},
               {"music_bass.ogg", 1, 176400}};
  for (const Case& c : cases) {
    std::string error;
    auto clip = AudioClip::Load(PlaceholderPath(c.file), &error);
    ASSERT_NE(clip, nullptr) << c.file << ": " << error;
    EXPECT_EQ(clip->loadState(), AudioDataLoadState::Loaded);
    EXPECT_EQ(clip->frequency(), 22050) << c.file;
    EXPECT_EQ(clip->channels(), c.channels) << c.file;
    EXPECT_EQ(clip->samples(), c.samples) << c.file;
    EXPECT_FLOAT_EQ(clip->length(), static_cast<float>(c.samples) / 22050.0f);
    ASSERT_EQ(clip->data().size(), static_cast<std::size_t>(c.samples * c.channels));
    float peak = 0.0f;
    for (float s : clip->data()) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.3f) << c.file;
    EXPECT_LE(peak, 1.0f) << c.file;
    // A clip is named after its file up to the first dot: "effect_tap.wav" gives "effect_tap".
    EXPECT_EQ(clip->name(), std::string(c.file).substr(0, std::string(c.file).find('.')));
  }
}

TEST_F(AudioClipTest, AudioDataLoadsAndUnloadsOnDemand) {
  std::string error;
  // The last argument turns preloading off, so Load reads the format and leaves the sample data
  // for LoadAudioData.
  auto clip = AudioClip::Load(PlaceholderPath("music_melody.ogg"), &error, false);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_FALSE(clip->preloadAudioData());
  EXPECT_EQ(clip->loadState(), AudioDataLoadState::Unloaded);
  EXPECT_EQ(clip->samples(), 176400);  // the header is known before the data
  EXPECT_TRUE(clip->data().empty());
  EXPECT_TRUE(clip->LoadAudioData());
  EXPECT_EQ(clip->loadState(), AudioDataLoadState::Loaded);  // the inline pool decodes at once
  EXPECT_EQ(clip->data().size(), 176400u);
  EXPECT_TRUE(clip->UnloadAudioData());
  EXPECT_EQ(clip->loadState(), AudioDataLoadState::Unloaded);
  EXPECT_TRUE(clip->data().empty());
  float probe = 1.0f;
  // Reading from an unloaded clip is refused, even for a single sample.
  EXPECT_FALSE(clip->GetData(std::span<float>(&probe, 1), 0));
}

TEST_F(AudioClipTest, DecodingOnAWorkerReportsLoadingThenLoaded) {
  WorkerPool pool(1);
  AudioClip::SetDecodePool(&pool);
  std::string error;
  auto clip = AudioClip::Load(PlaceholderPath("music_drums.ogg"), &error, false);
  ASSERT_NE(clip, nullptr) << error;
  EXPECT_TRUE(clip->LoadAudioData());
  // The worker may already be done at this point, so Loading and Loaded are both right; Unloaded
  // alone would be wrong.
  EXPECT_NE(clip->loadState(), AudioDataLoadState::Unloaded);
  EXPECT_EQ(WaitWhileLoading(*clip), AudioDataLoadState::Loaded);
  EXPECT_EQ(clip->data().size(), 176400u);

  // Unloading while a decode runs drops its result; nothing is left half loaded.
  clip->UnloadAudioData();
  clip->LoadAudioData();
  clip->UnloadAudioData();
  // Waiting lets the dropped decode run to its end, so a late result would have its chance to
  // bring the data back before the checks.
  pool.WaitAll();
  EXPECT_EQ(clip->loadState(), AudioDataLoadState::Unloaded);
  EXPECT_TRUE(clip->data().empty());
  AudioClip::SetDecodePool(&inlinePool_);
}

// Play on an unloaded clip starts the load itself, and the source counts as playing while it
// waits.
TEST_F(AudioClipTest, APlayedUnloadedClipLoadsAndTheSourceWaitsForIt) {
  WorkerPool pool(1);
  AudioClip::SetDecodePool(&pool);
  std::string error;
  auto clip = AudioClip::Load(PlaceholderPath("loop_hum.wav"), &error, false);
  ASSERT_NE(clip, nullptr) << error;
  AudioSource* source = MakeSource(clip.get());
  source->Play();
  EXPECT_TRUE(source->isPlaying());
  for (int i = 0; i < 2000 && clip->loadState() == AudioDataLoadState::Loading; ++i) {
    Step(1);
    // The decode can finish at any moment, so the position is checked just when the clip is still
    // Loading after the step. Then it was Loading during the whole step, and the source cannot
    // have moved.
    if (clip->loadState() == AudioDataLoadState::Loading) {
      ASSERT_EQ(source->timeSamples(), 0);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(clip->loadState(), AudioDataLoadState::Loaded);
  Step(2);
  EXPECT_GT(source->timeSamples(), 0);
  AudioClip::SetDecodePool(&inlinePool_);
}

// The paths cover a missing file, text under a sound name, an empty file, a folder, a name with a
// zero byte and no name at all. The zero byte needs the explicit length 12, since the string would
// otherwise end at "bad".
TEST_F(AudioClipTest, FilesThatAreNotSoundAreRefusedWithAReason) {
  TempDir dir;
  {
    std::ofstream(dir / "text.wav") << "this is not a sound file";
    std::ofstream(dir / "empty.ogg");
  }
  const std::string cases[] = {dir / "missing.wav", dir / "text.wav", dir / "empty.ogg", dir.path(),
                               std::string("bad\0path.wav", 12), ""};
  for (const std::string& path : cases) {
    std::string error;
    EXPECT_EQ(AudioClip::Load(path, &error), nullptr) << path;
    EXPECT_FALSE(error.empty()) << path;
  }
}

// Load has read the format before the file is moved away, so the failure comes from the decode.
// With the inline pool it happens inside LoadAudioData, which returns false and logs one error
// naming the clip. Failed is not final: once the file is back, the same clip loads.
TEST_F(AudioClipTest, AFileThatVanishesBeforeDecodingFailsAndCanBeRetried) {
  TempDir dir;
  const std::string path = dir / "blip.wav";
  WriteMonoWav(path, std::vector<float>(1000, 0.5f), 22050);
  std::string error;
  auto clip = AudioClip::Load(path, &error, false);
  ASSERT_NE(clip, nullptr) << error;
  std::filesystem::rename(path, dir / "moved.wav");
  {
    LogRecorder log;
    EXPECT_FALSE(clip->LoadAudioData());
    EXPECT_EQ(clip->loadState(), AudioDataLoadState::Failed);
    ASSERT_EQ(log.errors().size(), 1u);
    EXPECT_NE(log.errors()[0].find("blip"), std::string::npos);
    AudioSource* source = MakeSource(clip.get());
    source->Play();  // a failed clip does not play
    EXPECT_FALSE(source->isPlaying());
  }
  std::filesystem::rename(dir / "moved.wav", path);
  EXPECT_TRUE(clip->LoadAudioData());
  EXPECT_EQ(clip->loadState(), AudioDataLoadState::Loaded);
  EXPECT_FLOAT_EQ(clip->data()[999], 0.5f);
}

// With a worker pool, Play returns before the outcome of the load is known, unlike a clip that has
// already failed. The file is removed after Load, which needs it for the format, and before Play,
// which starts the decode.
TEST_F(AudioClipTest, ASourceWaitingForALoadThatFailsStops) {
  TempDir dir;
  const std::string path = dir / "gone.wav";
  WriteMonoWav(path, std::vector<float>(1000, 0.5f), 22050);
  std::string error;
  auto clip = AudioClip::Load(path, &error, false);
  ASSERT_NE(clip, nullptr) << error;
  std::filesystem::remove(path);
  WorkerPool pool(1);
  AudioClip::SetDecodePool(&pool);
  LogRecorder log;
  AudioSource* source = MakeSource(clip.get());
  source->Play();
  pool.WaitAll();  // the decode has failed by now; the source learns it at its next update
  Step(1);
  EXPECT_EQ(clip->loadState(), AudioDataLoadState::Failed);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(log.errors().size(), 1u);
  AudioClip::SetDecodePool(&inlinePool_);
}

// Offsets count frames, not values. Four values in 2 channels are two frames: at offset 2 they
// fill the end of a 4-frame clip, and at offset 3 they would need a fifth. In the same way a read
// of all 8 values fits at offset 0 but not at 1.
TEST_F(AudioClipTest, ClipsMadeInCodeHoldTheirSamples) {
  auto clip = AudioClip::Create("made", 4, 2, 8000);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->loadState(), AudioDataLoadState::Loaded);
  EXPECT_FLOAT_EQ(clip->length(), 0.0005f);
  const float frames[] = {0.1f, -0.1f, 0.2f, -0.2f};
  EXPECT_TRUE(clip->SetData(frames, 2));  // the last two frames
  EXPECT_FALSE(clip->SetData(frames, 3));  // would run past the end
  EXPECT_FALSE(clip->SetData(frames, -1));
  // NaN and infinity are accepted but stored as 0. The target starts at 9, so the zeros read back
  // were really written by GetData.
  const float poison[] = {std::nanf(""), INFINITY};
  EXPECT_TRUE(clip->SetData(poison, 0));
  std::vector<float> all(8, 9.0f);
  EXPECT_TRUE(clip->GetData(all, 0));
  EXPECT_EQ(all, (std::vector<float>{0.0f, 0.0f, 0.0f, 0.0f, 0.1f, -0.1f, 0.2f, -0.2f}));
  EXPECT_FALSE(clip->GetData(all, 1));
  EXPECT_FALSE(clip->UnloadAudioData());  // its samples exist nowhere else
  EXPECT_TRUE(clip->LoadAudioData());
  EXPECT_EQ(clip->data().size(), 8u);

  std::string error;
  // Each set breaks one limit: no frames, no channels, too many channels, no rate, too high a
  // rate, and too much data, as 2^28 frames of 2 channels would take 2 GiB as floats.
  for (auto [frames, channels, rate] : {std::tuple{0, 1, 8000}, std::tuple{10, 0, 8000}, std::tuple{10, 17, 8000},
                                        std::tuple{10, 1, 0}, std::tuple{10, 1, 500000}, std::tuple{1 << 28, 2, 8000}}) {
    EXPECT_EQ(AudioClip::Create("bad", frames, channels, rate, &error), nullptr) << frames << " " << channels << " " << rate;
  }
}

// ---- outputs ----------------------------------------------------------------------------------

TEST(AudioOutputs, HeadlessOutputCarriesTheFractionalFrame) {
  struct Case {
    float dt;
    int frames;
  } cases[] = {{1.0f / 60.0f, 600}, {0.01f, 1000}, {1.0f / 64.0f, 64}, {0.0173f, 333}};
  for (const Case& c : cases) {
    HeadlessAudioOutput out(48000);
    std::int64_t total = 0;
    double exact = 0.0;
    for (int i = 0; i < c.frames; ++i) {
      const int n = out.FramesFor(c.dt);
      exact += static_cast<double>(c.dt) * 48000.0;
      EXPECT_LE(std::abs(static_cast<double>(total + n) - exact), 1.0);
      total += n;
    }
    // The small addition keeps a sum that rounding has left just under a whole number from being
    // floored one too low.
    EXPECT_EQ(total, static_cast<std::int64_t>(std::floor(exact + 1e-6))) << c.dt;
  }
  HeadlessAudioOutput out(48000);
  // Zero, negative and non-finite times must give no frames.
  for (float bad : {0.0f, -1.0f, std::nanf(""), INFINITY}) EXPECT_EQ(out.FramesFor(bad), 0);
}

TEST_F(AudioClipTest, AnOfflineRenderWritesWhatWasMixed) {
  TempDir dir;
  const std::string path = dir / "render.wav";
  std::string error;
  auto file = WavFileAudioOutput::Create(path, kRate, &error);
  ASSERT_NE(file, nullptr) << error;
  // Ownership moves to the AudioSystem below, so this plain pointer is kept to count the frames
  // and close the file.
  WavFileAudioOutput* render = file.get();
  AudioSystem::Instance().SetOutput(std::move(file));
  auto clip = RampClip(kRate);
  AudioSource* source = MakeSource(clip.get());
  source->SetPanStereo(-0.5f);
  source->Play();
  Step(8);
  EXPECT_EQ(render->framesWritten(), 8 * kFramesPerTick);
  // The file must be closed before it is loaded again, so that everything mixed is in it.
  render->Close();
  auto back = AudioClip::Load(path, &error);
  ASSERT_NE(back, nullptr) << error;
  ASSERT_EQ(back->samples(), 8 * kFramesPerTick);
  ASSERT_EQ(back->channels(), 2);
  for (int i : {0, 1, 1000, 5999}) {
    // Values are interleaved, left then right. Pan -0.5 leaves the left at full level and halves
    // the right: for i = 1000 that is 1001 / kRate and half of it. The tolerance is two steps of a
    // 16-bit sample.
    EXPECT_NEAR(back->data()[2 * i], static_cast<float>(i + 1) / kRate, 2.0f / 32768) << i;
    EXPECT_NEAR(back->data()[2 * i + 1], 0.5f * (i + 1) / kRate, 2.0f / 32768) << i;
  }
}

TEST(AudioOutputs, ARenderThatCannotBeCreatedSaysWhy) {
  std::string error;
  EXPECT_EQ(WavFileAudioOutput::Create("/nonexistent-folder/x/out.wav", 48000, &error), nullptr);
  EXPECT_FALSE(error.empty());
  EXPECT_EQ(WavFileAudioOutput::Create("", 48000, &error), nullptr);
}

// The sound must go on while no frame runs. Looping keeps the source from ending during the sleep,
// and the first Step is needed to hand the voice over.
TEST_F(AudioClipTest, TheDeviceMixesOnItsOwnThreadBetweenFrames) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);  // SDL's silent device: no sound card needed
  std::string error;
  auto device = SdlAudioOutput::Open(kRate, &error);
  ::unsetenv("SDL_AUDIODRIVER");
  if (device == nullptr) GTEST_SKIP() << "no dummy audio driver: " << error;
  AudioSystem::Instance().SetOutput(std::move(device));
  auto clip = SineClip(440.0f, kRate);
  AudioSource* source = MakeSource(clip.get());
  source->SetLoop(true);
  source->Play();
  Step();  // hands the voice to the mix
  const std::int64_t before = AudioSystem::Instance().framesMixed();
  std::this_thread::sleep_for(std::chrono::milliseconds(300));  // no frame runs meanwhile
  // 300 ms pass, but 100 ms worth of frames is enough, which leaves room for a slow start or a
  // busy machine.
  EXPECT_GT(AudioSystem::Instance().framesMixed() - before, kRate / 10);
  Step();  // reads back where the mix got to
  EXPECT_TRUE(source->isPlaying());
  EXPECT_GT(source->timeSamples(), kRate / 10);
}

TEST(AudioOutputs, ThereIsAlwaysAnOutput) {
  auto out = AudioOutput::OpenDeviceOrHeadless();
  ASSERT_NE(out, nullptr);
  EXPECT_GT(out->sampleRate(), 0);
}

// framesMixed belongs to the one shared AudioSystem and keeps growing, so each round compares it
// with its own start. A frame of 1/64 s at 48000 Hz is 750 samples. The second round shows that a
// new Runtime mixes again after the first is destroyed, and just once per frame.
TEST(AudioSystemJoin, EachNewRuntimeGetsTheAudioPhase) {
  for (int round = 0; round < 2; ++round) {
    Runtime runtime{RuntimeOptions{0.02f}};
    const std::int64_t before = AudioSystem::Instance().framesMixed();
    runtime.Frame(1.0f / 64.0f);
    EXPECT_EQ(AudioSystem::Instance().framesMixed() - before, 750) << "round " << round;
  }
}

}  // namespace
}  // namespace engine::audio_test
