// The signal processors on their own: levels, block independence, stability.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/audio/audio_dsp.h"

namespace engine {
namespace {

// Builds interleaved stereo noise, so the vector holds two floats for each frame. The seed is
// fixed, so each call gives the same samples and two runs can be compared exactly.
std::vector<float> Noise(std::size_t frames) {
  std::vector<float> v(frames * 2);
  std::uint32_t s = 12345;
  for (float& x : v) {
    // Unsigned arithmetic wraps at 2^32, which is well defined and is part of how the generator
    // works.
    s = s * 1664525u + 1013904223u;
    // The top 24 bits fit a float exactly, so the quotient lies in [0, 1) and the sample in [-0.5,
    // 0.5).
    x = static_cast<float>(s >> 8) / static_cast<float>(1u << 24) - 0.5f;
  }
  return v;
}

bool AllFinite(const std::vector<float>& v) {
  for (float x : v) {
    if (!std::isfinite(x)) return false;
  }
  return true;
}

TEST(AudioLevels, DecibelsAndMillibelsToGain) {
  struct Case {
    float level, gain;
  } decibels[] = {{0.0f, 1.0f}, {-6.0206f, 0.5f}, {20.0f, 10.0f}, {-80.0f, 0.0f}, {-200.0f, 0.0f}},
    millibels[] = {{0.0f, 1.0f}, {-2000.0f, 0.1f}, {2000.0f, 10.0f}, {-10000.0f, 0.0f}, {-20000.0f, 0.0f}};
  for (const Case& c : decibels) EXPECT_NEAR(DecibelsToGain(c.level), c.gain, 1e-4f) << c.level << " dB";
  for (const Case& c : millibels) EXPECT_NEAR(MillibelsToGain(c.level), c.gain, 1e-4f) << c.level << " mB";
  // NaN must come out as exact silence, not as a NaN gain that would spread through the mix.
  EXPECT_EQ(DecibelsToGain(std::nanf("")), 0.0f);
  EXPECT_EQ(MillibelsToGain(std::nanf("")), 0.0f);
}

// State carries across blocks: any cut of the signal gives the same result.
TEST(AudioProcessors, OutputDoesNotDependOnTheBlockSize) {
  const std::vector<float> input = Noise(4096);
  // Runs a copy of the input through one processor in pieces of `block` frames. With block 1000
  // the 8192 floats are cut into four pieces of 2000 and a last one of 192.
  auto run = [&](auto& processor, std::size_t block, auto&& process) {
    std::vector<float> v = input;
    for (std::size_t at = 0; at < v.size(); at += block * 2) {
      const std::size_t len = std::min(block * 2, v.size() - at);
      process(processor, std::span<float>(v.data() + at, len));
    }
    return v;
  };
  for (std::size_t block : {1u, 7u, 256u, 1000u}) {
    Biquad a, b;
    // Configure runs before each piece, 4096 times for block 1, so it must not clear the filter's
    // memory when the settings are unchanged.
    auto lowpass = [](Biquad& f, std::span<float> s) {
      f.Configure(BiquadKind::LowPass, 800.0f, 0.9f, 48000);
      f.Process(s);
    };
    // Fresh processors for each block size keep old state out, and the comparison is exact, with
    // no tolerance for rounding.
    EXPECT_EQ(run(a, 4096, lowpass), run(b, block, lowpass)) << "biquad, block " << block;
    Reverb r1, r2;
    auto reverb = [](Reverb& r, std::span<float> s) {
      r.Configure(1.2f, 48000);
      r.Process(s, 1.0f, 0.7f);
    };
    EXPECT_EQ(run(r1, 4096, reverb), run(r2, block, reverb)) << "reverb, block " << block;
    Flanger f1, f2;
    auto flanger = [](Flanger& f, std::span<float> s) {
      f.Configure(48000);
      f.Process(s, 0.8f, 1.5f, 0.5f, 0.5f);
    };
    EXPECT_EQ(run(f1, 4096, flanger), run(f2, block, flanger)) << "flanger, block " << block;
  }
}

// The cases cover cutoffs above half the sample rate, a negative one, NaN, and both zero and huge
// q. Only finite output is asked for, not a particular sound.
TEST(AudioProcessors, OutOfRangeSettingsStayStable) {
  struct Case {
    BiquadKind kind;
    float cutoff, q;
  } cases[] = {{BiquadKind::LowPass, 1e9f, 0.7f},   {BiquadKind::LowPass, -5.0f, 0.7f},
               {BiquadKind::HighPass, 30000.0f, 0.0f}, {BiquadKind::HighPass, std::nanf(""), std::nanf("")},
               {BiquadKind::LowPass, 22000.0f, 1e6f}};
  for (const Case& c : cases) {
    Biquad f;
    f.Configure(c.kind, c.cutoff, c.q, 44100);
    std::vector<float> v = Noise(20000);
    f.Process(v);
    EXPECT_TRUE(AllFinite(v)) << c.cutoff << " Hz, q " << c.q;
  }
  Reverb r;
  r.Configure(std::nanf(""), 22050);
  std::vector<float> v = Noise(20000);
  r.Process(v, 1.0f, 10.0f);
  EXPECT_TRUE(AllFinite(v));
}

TEST(AudioProcessors, ReverbTailDecaysAtItsDecayTime) {
  Reverb r;
  r.Configure(0.5f, 48000);
  std::vector<float> v(48000 * 2 * 2, 0.0f);  // two seconds
  v[0] = v[1] = 1.0f;                         // an impulse
  r.Process(v, 0.0f, 1.0f);
  // Sums the squares of both channels between two times. The cast comes before the doubling, so a
  // range starts on a left sample: 0.25 s gives frame 12000, index 24000.
  auto energy = [&](double from, double to) {
    double e = 0.0;
    for (auto i = static_cast<std::size_t>(from * 48000) * 2; i < static_cast<std::size_t>(to * 48000) * 2; ++i) e += v[i] * v[i];
    return e;
  };
  // The windows lie 1.5 s apart, three decay times, so about 180 dB or 1e-18 in energy is
  // expected; the limit below leaves wide room.
  const double early = energy(0.0, 0.25), late = energy(1.5, 1.75);
  EXPECT_GT(early, 0.0);
  // 60 dB per half second: after 1.5 s the level is far below 1e-6 of the start.
  EXPECT_LT(late, early * 1e-9);
}

}  // namespace
}  // namespace engine
