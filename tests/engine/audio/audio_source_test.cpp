// Sources rendered offline through the frame loop, checked sample by sample.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "engine/object/transform.h"
#include "tests/engine/audio/audio_test_support.h"

namespace engine::audio_test {
namespace {

// Returns the largest jump between neighbouring left samples over frames [from, to). The data is
// interleaved stereo, so index 2 * i is the left sample of frame i. The loop starts at from + 1
// because each step looks one frame back, and a range of fewer than two frames gives 0. A click
// shows up here as one step far larger than the waveform itself can make.
float MaxStep(const std::vector<float>& stereo, std::size_t from, std::size_t to) {
  float m = 0.0f;
  for (std::size_t i = from + 1; i < to; ++i) m = std::max(m, std::fabs(stereo[2 * i] - stereo[2 * (i - 1)]));
  return m;
}

// Records isPlaying as game code sees it in Update.
class PlayWatcher : public Behaviour {
  ENGINE_OBJECT(PlayWatcher, Behaviour)

 public:
  // The source is borrowed and must outlive the watcher's last Update; the test below puts both on
  // the same object.
  explicit PlayWatcher(AudioSource* s) : source(s) {}
  AudioSource* source;
  // One entry per Update, so index 0 is the first frame after the watcher was added.
  std::vector<bool> seen;

 protected:
  void Update() override { seen.push_back(source->isPlaying()); }
};

using AudioSourceTest = AudioTest;

// ---- looping --------------------------------------------------------------------------------

struct LoopCase {
  const char* name;
  int clipRate;
  float hz;
  // The wrap is only smooth when the last sample leads back into the first. At 48000 Hz a 480 Hz
  // sine takes 100 frames per cycle, so 4800 frames hold 48 cycles; 220 frames at 22050 Hz hold 11
  // cycles of 1102.5 Hz.
  int frames;  // a whole number of cycles
};

class AudioLoopTest : public AudioTest, public ::testing::WithParamInterface<LoopCase> {};

// Loops a sine and compares the steepest step in the output with the steepest step the sine can
// have. The clips at other rates go through resampling, where exact values are not compared and
// the step size is the evidence.
TEST_P(AudioLoopTest, LoopWrapsWithoutAClick) {
  const LoopCase& c = GetParam();
  auto clip = SineClip(c.hz, c.frames, c.clipRate);
  AudioSource* source = MakeSource(clip.get());
  source->SetLoop(true);
  source->Play();
  // 40 ticks give 30000 output frames: about 6 passes of the two longer clips and over 60 of the
  // 220-frame one.
  Step(40);  // several passes through the loop point
  ASSERT_TRUE(source->isPlaying());
  // The slope of 0.5 * sin peaks at 0.5 * 2 * pi * hz / kRate per output frame, about 0.0314 for
  // 480 Hz. The 0.5 is the default amplitude of SineClip, so the two must change together. The 5%
  // margin below leaves room for interpolation and rounding.
  const float smooth = 2.0f * std::numbers::pi_v<float> * c.hz / kRate * 0.5f;  // largest step of the sine
  EXPECT_LT(MaxStep(Captured(), 0, CapturedFrames()), smooth * 1.05f);
  if (c.clipRate == kRate) {
    // At equal rates nothing is resampled, so output must match the clip bit for bit. The stride
    // of 97 lands on different clip positions in successive passes: output frame 4850 is compared
    // with clip frame 50.
    for (std::size_t i = 0; i < CapturedFrames(); i += 97) {
      float expected;
      clip->GetData(std::span<float>(&expected, 1), static_cast<int>(i % static_cast<std::size_t>(c.frames)));
      ASSERT_EQ(Left(i), expected) << "frame " << i;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(Rates, AudioLoopTest,
                         ::testing::Values(LoopCase{"same_rate", kRate, 480.0f, 4800},
                                           LoopCase{"resampled", 44100, 441.0f, 4400},
                                           LoopCase{"short_loop", 22050, 1102.5f, 220}),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- direction and seeking ------------------------------------------------------------------

TEST_F(AudioSourceTest, NegativePitchPlaysTheClipReversed) {
  // Four ticks give 3000 frames, enough for the 2000 of the clip and the silence after it. Ramp
  // index k holds (k + 1) / n, so output frame 0 expects index 1999 (1.0) and frame 1999 expects
  // index 0 (1 / 2000).
  constexpr int n = 2000;
  auto clip = RampClip(n);
  AudioSource* source = MakeSource(clip.get());
  source->SetPitch(-1.0f);
  source->Play();  // the cursor stands at 0, so it starts from the end
  Step(4);
  ASSERT_GE(CapturedFrames(), static_cast<std::size_t>(n + 10));
  for (int i = 0; i < n; ++i) ASSERT_FLOAT_EQ(Left(i), static_cast<float>(n - i) / n) << "frame " << i;
  for (int i = n; i < n + 10; ++i) EXPECT_EQ(Left(i), 0.0f);
  EXPECT_FALSE(source->isPlaying());
  // A reversed source that runs out ends with the cursor at 0, the same place a forward one
  // returns to.
  EXPECT_EQ(source->timeSamples(), 0);
}

TEST_F(AudioSourceTest, NegativePitchLoopWrapsFromStartToEnd) {
  constexpr int n = 1000;
  auto clip = RampClip(n);
  AudioSource* source = MakeSource(clip.get());
  source->SetLoop(true);
  source->SetPitch(-1.0f);
  // Playing backwards, the first sample heard is the one before the cursor: from 10 it is index 9,
  // with value 10 / 1000. Index 0 follows in output frame 9, and frame 10 wraps to index 999.
  source->SetTimeSamples(10);
  source->Play();
  Step(1);
  for (int i = 0; i < 10; ++i) EXPECT_FLOAT_EQ(Left(i), static_cast<float>(10 - i) / n);
  EXPECT_FLOAT_EQ(Left(10), 1.0f);  // wrapped to the last sample
  EXPECT_FLOAT_EQ(Left(11), static_cast<float>(n - 1) / n);
  EXPECT_TRUE(source->isPlaying());
}

TEST_F(AudioSourceTest, WritingTimeSamplesSeeks) {
  constexpr int n = 48000;
  auto clip = RampClip(n);
  AudioSource* source = MakeSource(clip.get());
  // Forward playback begins with the sample at the cursor itself, so index 1000 gives 1001 / n,
  // and one tick moves the cursor on to 1750.
  source->SetTimeSamples(1000);  // before playing: the start point
  source->Play();
  Step(1);
  EXPECT_FLOAT_EQ(Left(0), 1001.0f / n);
  EXPECT_EQ(source->timeSamples(), 1000 + kFramesPerTick);

  source->SetTimeSamples(30000);  // while playing: a jump
  Step(1);
  EXPECT_FLOAT_EQ(Left(kFramesPerTick), 30001.0f / n);
  EXPECT_EQ(source->timeSamples(), 30000 + kFramesPerTick);

  // Seconds are converted with the clip's rate: 0.5 s * 48000 = 24000. The setters below take
  // effect at once, without a step.
  source->SetTime(0.5f);
  EXPECT_EQ(source->timeSamples(), 24000);
  EXPECT_FLOAT_EQ(source->time(), 0.5f);
  // The upper bound is n, one past the last sample, and not n - 1.
  source->SetTimeSamples(n + 5000);  // kept inside the clip
  EXPECT_EQ(source->timeSamples(), n);
  source->SetTimeSamples(-3);
  EXPECT_EQ(source->timeSamples(), 0);
}

TEST_F(AudioSourceTest, TimeAdvancesByPitchAndClipRate) {
  struct Case {
    int clipRate;
    float pitch;
    // Expected advance is 750 * pitch * clipRate / kRate: a 24000 Hz clip at pitch 1 moves 375
    // samples per tick, and pitch 0 holds the cursor still. The clip is long enough that no case
    // reaches its end, which would reset the cursor.
    double samplesPerTick;
  } cases[] = {{kRate, 1.0f, 750}, {kRate, 0.5f, 375}, {24000, 1.0f, 375}, {kRate, 2.0f, 1500}, {kRate, 0.0f, 0}};
  for (const Case& c : cases) {
    auto clip = SineClip(100.0f, 100000, c.clipRate);
    AudioSource* source = MakeSource(clip.get());
    source->SetPitch(c.pitch);
    source->Play();
    Step(3);
    EXPECT_NEAR(source->timeSamples(), 3 * c.samplesPerTick, 1.0) << c.clipRate << " Hz, pitch " << c.pitch;
    Object::Destroy(source->gameObject());
  }
}

// ---- levels ---------------------------------------------------------------------------------

TEST_F(AudioSourceTest, VolumeAndPanScaleTheTwoChannels) {
  struct Case {
    // Pan lowers the channel it moves away from and leaves the other at full volume. Volume 0.8
    // with pan -0.25 keeps left at 0.8 and gives right 0.8 * 0.75 = 0.6. The last rows go out of
    // range and expect volume held to [0, 1] and pan to [-1, 1].
    float volume, pan, left, right;
  } cases[] = {{1.0f, 0.0f, 1.0f, 1.0f}, {0.5f, 0.0f, 0.5f, 0.5f}, {1.0f, -1.0f, 1.0f, 0.0f},
               {1.0f, 1.0f, 0.0f, 1.0f}, {0.5f, 0.5f, 0.25f, 0.5f}, {0.8f, -0.25f, 0.8f, 0.6f},
               {2.0f, 0.0f, 1.0f, 1.0f},  // volume kept at or below 1
               {-1.0f, 0.0f, 0.0f, 0.0f}, {1.0f, 3.0f, 0.0f, 1.0f}};
  auto clip = MakeClip(48000, kRate, [](int, int) { return 0.5f; });
  for (const Case& c : cases) {
    // Makes frame 0 the first frame of this case, so the same indices serve each row.
    out_->ClearCapture();
    AudioSource* source = MakeSource(clip.get());
    source->SetVolume(c.volume);
    source->SetPanStereo(c.pan);
    source->Play();
    Step(1);
    // First, middle and last frame of the tick: a new source has its full gain from its first
    // sample, with no ramp up from zero.
    for (std::size_t i : {std::size_t{0}, std::size_t{400}, std::size_t{749}}) {
      EXPECT_FLOAT_EQ(Left(i), 0.5f * c.left) << "volume " << c.volume << " pan " << c.pan;
      EXPECT_FLOAT_EQ(Right(i), 0.5f * c.right) << "volume " << c.volume << " pan " << c.pan;
    }
    Object::Destroy(source->gameObject());
    Step(1);
  }
}

TEST_F(AudioSourceTest, AVolumeChangeRampsOverOneFrame) {
  // A constant 1.0 makes the output equal to the gain, so the ramp can be read straight from the
  // samples.
  auto clip = MakeClip(48000, kRate, [](int, int) { return 1.0f; });
  AudioSource* source = MakeSource(clip.get());
  source->Play();
  Step(1);
  source->SetVolume(0.0f);
  Step(2);
  EXPECT_FLOAT_EQ(Left(kFramesPerTick - 1), 1.0f);
  // Frame 750 + k of the output has gain 1 - (k + 1) / 750. The first ramp frame is thus already
  // one step down, k = 375 gives about 0.499, and k = 749 reaches exactly 0.
  EXPECT_NEAR(Left(kFramesPerTick), 1.0f - 1.0f / kFramesPerTick, 1e-5f);
  EXPECT_NEAR(Left(kFramesPerTick + 375), 0.5f, 2e-3f);
  EXPECT_EQ(Left(2 * kFramesPerTick - 1), 0.0f);
  // A ramp step is 1 / 750; the limit of twice that would be broken by a sudden cut, which steps
  // by 1.0.
  EXPECT_LT(MaxStep(Captured(), 0, CapturedFrames()), 2.0f / kFramesPerTick);
  EXPECT_EQ(Left(2 * kFramesPerTick + 10), 0.0f);
}

// ---- the end and the play semantics -----------------------------------------------------------

TEST_F(AudioSourceTest, NaturalEndTurnsIsPlayingFalseInTheNextFrame) {
  // The seventh tick plays the last 300 samples and then 450 frames of silence. Update runs before
  // that tick is rendered, so it still reads true, and the eighth Update is the first to read
  // false.
  constexpr int n = 4800;  // 6.4 frames of 750
  auto clip = MakeClip(n, kRate, [](int, int) { return 0.25f; });
  AudioSource* source = MakeSource(clip.get());
  auto* watcher = source->gameObject()->AddComponent<PlayWatcher>(source);
  source->Play();
  Step(9);
  // Updates of frames 1..7 still see it playing (the last sample goes out in frame 7).
  EXPECT_EQ(watcher->seen, (std::vector<bool>{true, true, true, true, true, true, true, false, false}));
  EXPECT_EQ(Left(n - 1), 0.25f);
  EXPECT_EQ(Left(n), 0.0f);
  EXPECT_EQ(source->timeSamples(), 0);  // the cursor went back to the start
  // A finished source can be played again from its start; the tenth tick begins at output frame
  // 6750.
  source->Play();
  Step(1);
  EXPECT_EQ(Left(9 * kFramesPerTick), 0.25f);
}

TEST_F(AudioSourceTest, AClipEndingOnAFrameBoundaryEndsInThatFrame) {
  // Exactly 1500 samples, so the second tick uses up the clip with nothing left over. The end has
  // to be noticed there, not in a third tick that finds no samples.
  auto clip = MakeClip(2 * kFramesPerTick, kRate, [](int, int) { return 0.25f; });
  AudioSource* source = MakeSource(clip.get());
  source->Play();
  Step(2);
  EXPECT_FALSE(source->isPlaying());
}

// Follows one cursor through the calls: two ticks bring it to 1500, Pause holds it, UnPause and a
// tick give 2250, and Play after a second Pause carries on to 3000. Stop and SetClip both put it
// back to 0.
TEST_F(AudioSourceTest, StopPauseAndClipAssignmentMoveTheCursorAsDocumented) {
  auto clip = RampClip(48000);
  auto other = RampClip(48000);
  AudioSource* source = MakeSource(clip.get());
  source->Play();
  Step(2);
  source->Pause();
  EXPECT_FALSE(source->isPlaying());
  Step(2);
  EXPECT_EQ(source->timeSamples(), 2 * kFramesPerTick);  // held while paused
  source->UnPause();
  Step(1);
  EXPECT_EQ(source->timeSamples(), 3 * kFramesPerTick);
  source->Pause();
  source->Play();  // from the cursor, not from the start
  Step(1);
  EXPECT_EQ(source->timeSamples(), 4 * kFramesPerTick);
  source->Play();  // while playing: carries on from where it is
  EXPECT_EQ(source->timeSamples(), 4 * kFramesPerTick);
  source->Stop();
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->timeSamples(), 0);
  source->SetTimeSamples(500);
  source->SetClip(other.get());
  EXPECT_EQ(source->timeSamples(), 0);
  source->SetTimeSamples(500);
  source->Play();
  // This clip is already assigned, yet setting it again still stops playback and rewinds.
  source->SetClip(other.get());
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->timeSamples(), 0);
}

// Disabling the component acts like Stop, cursor included. Enabling it starts playback only
// because play-on-awake was switched on while it was disabled; deactivating the whole object stops
// it as well.
TEST_F(AudioSourceTest, DisablingStopsAndPlayOnAwakePlaysOnEnable) {
  auto clip = RampClip(48000);
  AudioSource* source = MakeSource(clip.get());
  source->Play();
  Step(1);
  source->SetEnabled(false);
  EXPECT_FALSE(source->isPlaying());
  EXPECT_EQ(source->timeSamples(), 0);
  source->Play();  // refused: disabled
  EXPECT_FALSE(source->isPlaying());
  source->SetPlayOnAwake(true);
  source->SetEnabled(true);
  EXPECT_TRUE(source->isPlaying());
  source->gameObject()->SetActive(false);
  EXPECT_FALSE(source->isPlaying());
}

// Each setter gets a valid value first, so a NaN that is ignored leaves something recognisable
// behind. Out-of-range pitch is treated differently: -40 is not refused but held at the negative
// limit.
TEST_F(AudioSourceTest, NotANumberIsRefused) {
  auto clip = RampClip(4800);
  AudioSource* source = MakeSource(clip.get());
  source->SetVolume(0.5f);
  source->SetPitch(2.0f);
  source->SetTimeSamples(100);
  source->SetVolume(std::nanf(""));
  source->SetPitch(std::nanf(""));
  source->SetTime(std::nanf(""));
  EXPECT_EQ(source->volume(), 0.5f);
  EXPECT_EQ(source->pitch(), 2.0f);
  EXPECT_EQ(source->timeSamples(), 100);
  source->SetPitch(-40.0f);
  EXPECT_EQ(source->pitch(), -AudioSource::kMaxPitch);
}

// ---- position, voices -------------------------------------------------------------------------

TEST_F(AudioSourceTest, RolloffGainFollowsTheMode) {
  struct Case {
    AudioRolloffMode mode;
    // With distances 2 and 20, Logarithmic gives min / distance (2 / 8 = 0.25) and stops falling
    // at max, so 100 still gives 2 / 20 = 0.1. Linear gives (20 - 11) / 18 = 0.5 at 11 and 0 from
    // 20 on. The Custom rows use the curve the source starts with.
    float distance, gain;
  } cases[] = {{AudioRolloffMode::Logarithmic, 0.5f, 1.0f},   {AudioRolloffMode::Logarithmic, 2.0f, 1.0f},
               {AudioRolloffMode::Logarithmic, 8.0f, 0.25f},  {AudioRolloffMode::Logarithmic, 100.0f, 0.1f},
               {AudioRolloffMode::Linear, 2.0f, 1.0f},        {AudioRolloffMode::Linear, 11.0f, 0.5f},
               {AudioRolloffMode::Linear, 20.0f, 0.0f},       {AudioRolloffMode::Linear, 50.0f, 0.0f},
               {AudioRolloffMode::Custom, 10.0f, 0.5f},       {AudioRolloffMode::Custom, 40.0f, 0.0f}};
  AudioSource* source = MakeSource(nullptr);
  source->SetMinDistance(2.0f);
  source->SetMaxDistance(20.0f);
  for (const Case& c : cases) {
    source->SetRolloffMode(c.mode);
    EXPECT_NEAR(source->RolloffGain(c.distance), c.gain, 1e-5f) << EnumToString(c.mode) << " at " << c.distance;
  }
  source->SetRolloffMode(AudioRolloffMode::Logarithmic);
  // With both distances at 0 the formulas would divide by zero. Expected is full gain at the
  // listener's own position and silence beyond it.
  source->SetMinDistance(0.0f);
  source->SetMaxDistance(0.0f);
  EXPECT_EQ(source->RolloffGain(0.0f), 1.0f);
  EXPECT_EQ(source->RolloffGain(5.0f), 0.0f);
}

TEST_F(AudioSourceTest, PositionedSourcesAreHeardFromTheListener) {
  GameObject::Create("ears")->AddComponent<AudioListener>();
  auto clip = MakeClip(48000, kRate, [](int, int) { return 0.5f; });
  AudioSource* source = MakeSource(clip.get());
  source->SetSpatialBlend(1.0f);
  source->SetRolloffMode(AudioRolloffMode::Linear);
  source->SetMinDistance(1.0f);
  source->SetMaxDistance(9.0f);
  // Linear gain at 5 is (9 - 5) / (9 - 1) = 0.5, so the 0.5 clip arrives as 0.25, entirely in the
  // right channel.
  source->transform()->SetPosition({5.0f, 0.0f, 0.0f});  // to the right, half way out
  source->Play();
  Step(2);
  EXPECT_NEAR(Right(kFramesPerTick + 10), 0.25f, 1e-5f);
  EXPECT_NEAR(Left(kFramesPerTick + 10), 0.0f, 1e-5f);
  source->SetSpatialBlend(0.0f);  // back to 2D: distance and direction no longer count
  // Two ticks, with the reading taken in the second, because a change of gain is spread over the
  // first.
  Step(2);
  EXPECT_NEAR(Left(3 * kFramesPerTick + 10), 0.5f, 1e-5f);
  EXPECT_NEAR(Right(3 * kFramesPerTick + 10), 0.5f, 1e-5f);
}

TEST_F(AudioSourceTest, OnlyTheMostImportantVoicesAreHeardButAllMoveOn) {
  AudioSystem::Instance().SetMaxVoices(1);
  auto quiet = MakeClip(48000, kRate, [](int, int) { return 0.125f; });
  auto loud = MakeClip(48000, kRate, [](int, int) { return 0.5f; });
  // The less important source gets the louder clip, so the result shows that priority decides and
  // not loudness. A lower number is more important.
  AudioSource* minor = MakeSource(loud.get(), "minor");
  AudioSource* major = MakeSource(quiet.get(), "major");
  minor->SetPriority(200);
  major->SetPriority(0);
  minor->Play();
  major->Play();
  Step(2);
  EXPECT_EQ(Left(100), 0.125f);
  // The unheard voice still advanced two full ticks, so when the major source stops it is heard
  // from where it would have been, not from its start.
  EXPECT_EQ(minor->timeSamples(), 2 * kFramesPerTick);
  major->Stop();
  Step(1);
  EXPECT_EQ(Left(2 * kFramesPerTick + 100), 0.5f);
}

TEST_F(AudioSourceTest, ListenerVolumeScalesEverything) {
  auto clip = MakeClip(48000, kRate, [](int, int) { return 0.5f; });
  MakeSource(clip.get())->Play();
  // This volume is static and shared by all sources; the fixture puts it back to 1 before each
  // test.
  AudioListener::SetVolume(0.5f);
  Step(2);
  EXPECT_EQ(Left(kFramesPerTick + 5), 0.25f);
  AudioListener::SetVolume(std::nanf(""));
  EXPECT_EQ(AudioListener::volume(), 0.5f);
  AudioListener::SetVolume(3.0f);
  EXPECT_EQ(AudioListener::volume(), 1.0f);
}

}  // namespace
}  // namespace engine::audio_test
