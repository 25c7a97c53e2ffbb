#pragma once
// The mixer's signal processors. All work in place on interleaved stereo float frames and keep
// their own state between blocks, so a signal cut into blocks of any size comes out the same.
#include <span>
#include <vector>

namespace engine {

// Gain of a level in decibels; -80 dB and below is silence.
float DecibelsToGain(float decibels);
// Gain of a level in millibels (hundredths of a decibel); -10000 mB and below is silence.
float MillibelsToGain(float millibels);

enum class BiquadKind { LowPass, HighPass };

// A second-order low- or high-pass (Audio EQ Cookbook), transposed direct form II.
class Biquad {
 public:
  // Cut-off in Hz (kept inside [10 Hz, 0.49 x sampleRate]), q the resonance (0.707: no peak).
  void Configure(BiquadKind kind, float cutoffHz, float q, int sampleRate);
  void Process(std::span<float> stereo);
  // first, then second, in one pass: the same samples as two Process calls, sooner.
  static void ProcessCascade(Biquad& first, Biquad& second, std::span<float> stereo);
  void Reset();

 private:
  // One step of both channels' recursions.
  struct State {
    float l1, l2, r1, r2;
  };
  State Load() const { return {z1_[0], z2_[0], z1_[1], z2_[1]}; }
  void Store(const State& s);
  void Step(State& s, float& left, float& right) const {
    const float yl = b0_ * left + s.l1;
    const float yr = b0_ * right + s.r1;
    s.l1 = b1_ * left - a1_ * yl + s.l2;
    s.r1 = b1_ * right - a1_ * yr + s.r2;
    s.l2 = b2_ * left - a2_ * yl;
    s.r2 = b2_ * right - a2_ * yr;
    left = yl;
    right = yr;
  }

  BiquadKind kind_ = BiquadKind::LowPass;
  float cutoff_ = -1.0f, q_ = -1.0f;
  int rate_ = 0;
  float b0_ = 1.0f, b1_ = 0.0f, b2_ = 0.0f, a1_ = 0.0f, a2_ = 0.0f;
  float z1_[2] = {0.0f, 0.0f};
  float z2_[2] = {0.0f, 0.0f};
};

// A small Schroeder-Moorer reverb: eight damped combs and four all-passes per channel.
class Reverb {
 public:
  // decayTime: seconds for the tail to fall by 60 dB.
  void Configure(float decayTime, int sampleRate);
  // out = dryGain x in + wetGain x tail.
  void Process(std::span<float> stereo, float dryGain, float wetGain);
  void Reset();

 private:
  struct Line {
    std::vector<float> buffer;
    int index = 0;
    float feedback = 0.0f;
    float store = 0.0f;  // comb damping state
  };
  static constexpr int kCombs = 8;
  static constexpr int kAllPasses = 4;

  Line combs_[2][kCombs];
  Line allPasses_[2][kAllPasses];
  float decay_ = -1.0f;
  int rate_ = 0;
};

// A flanger: the signal mixed with a copy delayed by 0 to 5 ms x depth, swept by a sine.
class Flanger {
 public:
  void Configure(int sampleRate);
  // depth 0..1 (0: the delayed copy equals the input), rate in Hz.
  void Process(std::span<float> stereo, float depth, float rate, float dryMix, float wetMix);
  void Reset();

 private:
  std::vector<float> lines_[2];
  int write_ = 0;
  double phase_ = 0.0;  // radians
  int rate_ = 0;
};

}  // namespace engine
