/*
 * Processes interleaved stereo blocks in place with a biquad filter, a reverb and a flanger, and
 * converts decibels and millibels to gains. For each effect, Configure turns settings into
 * coefficients or delay buffers, Process runs a block and carries its state into the next, and
 * Reset clears the signal history. Reverb and flanger leave the block untouched while their sample
 * rate is 0, so Configure has to come first. A trailing sample without a partner is skipped.
 */
#include "engine/audio/audio_dsp.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace engine {
namespace {

// Tiny values left in feedback paths would turn into slow denormals; silence is exact zero.
inline float Flush(float v) { return std::fabs(v) < 1e-20f ? 0.0f : v; }

// Delay lengths in samples at 44.1 kHz; the right channel runs slightly longer for width.
constexpr int kCombTuning[8] = {1116, 1188, 1277, 1356, 1422, 1491, 1557, 1617};
constexpr int kAllPassTuning[4] = {556, 441, 341, 225};
// Added before scaling to the sample rate: at 44.1 kHz the first comb is 1116 samples on the left
// and 1139 on the right.
constexpr int kStereoSpread = 23;
// Share of the previous value kept by the low-pass inside each comb, which makes high frequencies
// die away sooner than low ones.
constexpr float kCombDamping = 0.2f;
constexpr float kReverbInputGain = 0.012f;  // a steady sound at 0 mB gets a tail about 6 dB below it

// At 48 kHz, 1116 becomes 1215. The minimum of 1 keeps each buffer non-empty, as the cursors read
// index 0 without checking.
int Scaled(int samplesAt44k, int rate) {
  return std::max(1, static_cast<int>(std::lround(samplesAt44k * (rate / 44100.0))));
}

}  // namespace

float DecibelsToGain(float decibels) {
  // Written as a negated comparison so that NaN also ends in silence. Above the floor, -6 dB gives
  // about 0.5, and the cap of 40 dB limits the gain to 100.
  if (!(decibels > -80.0f)) return 0.0f;
  return std::pow(10.0f, std::min(decibels, 40.0f) / 20.0f);
}

// The same curve in hundredths of a decibel: -600 gives about 0.5, and silence starts at -10000.
float MillibelsToGain(float millibels) {
  if (!(millibels > -10000.0f)) return 0.0f;
  return std::pow(10.0f, std::min(millibels, 4000.0f) / 2000.0f);
}

// ---- biquad -----------------------------------------------------------------------------------

void Biquad::Configure(BiquadKind kind, float cutoffHz, float q, int sampleRate) {
  // A cutoff that is not finite moves to the end of the range where the filter passes nearly
  // everything.
  if (!std::isfinite(cutoffHz)) cutoffHz = kind == BiquadKind::LowPass ? 22000.0f : 10.0f;
  if (!std::isfinite(q)) q = 0.7071f;
  // The cutoff must stay below half the sample rate, where the formulas stop being valid; at 48
  // kHz the limit is 23520 Hz.
  cutoffHz = std::clamp(cutoffHz, 10.0f, 0.49f * static_cast<float>(sampleRate));
  q = std::clamp(q, 0.1f, 10.0f);
  // Compared after clamping, so repeated out-of-range settings also count as unchanged. New
  // coefficients leave the filter memory alone, so a moving cutoff continues the signal without a
  // restart.
  if (kind == kind_ && cutoffHz == cutoff_ && q == q_ && sampleRate == rate_) return;
  kind_ = kind, cutoff_ = cutoffHz, q_ = q, rate_ = sampleRate;
  const double w0 = 2.0 * std::numbers::pi * cutoffHz / sampleRate;
  const double cosW = std::cos(w0);
  const double alpha = std::sin(w0) / (2.0 * q);
  const double a0 = 1.0 + alpha;
  // At a quarter of the sample rate cosW is 0: low-pass gets b0 0.5 and b1 1, the other kind 0.5
  // and -1. The outer two coefficients are equal in both.
  const double b1 = kind == BiquadKind::LowPass ? 1.0 - cosW : -(1.0 + cosW);
  const double b0 = kind == BiquadKind::LowPass ? b1 / 2.0 : -b1 / 2.0;
  b0_ = static_cast<float>(b0 / a0);
  b1_ = static_cast<float>(b1 / a0);
  b2_ = b0_;
  a1_ = static_cast<float>(-2.0 * cosW / a0);
  a2_ = static_cast<float>((1.0 - alpha) / a0);
}

void Biquad::Store(const State& s) {
  z1_[0] = Flush(s.l1), z2_[0] = Flush(s.l2), z1_[1] = Flush(s.r1), z2_[1] = Flush(s.r2);
}

// Both channels in one pass: independent recursions keep the processor busy.
void Biquad::Process(std::span<float> stereo) {
  State s = Load();
  for (std::size_t i = 0; i + 1 < stereo.size(); i += 2) Step(s, stereo[i], stereo[i + 1]);
  Store(s);
}

// One pass gives the effect of running the filters one after the other. They must be distinct
// objects, or the second Store would overwrite the first.
void Biquad::ProcessCascade(Biquad& first, Biquad& second, std::span<float> stereo) {
  State a = first.Load(), b = second.Load();
  for (std::size_t i = 0; i + 1 < stereo.size(); i += 2) {
    first.Step(a, stereo[i], stereo[i + 1]);
    second.Step(b, stereo[i], stereo[i + 1]);
  }
  first.Store(a);
  second.Store(b);
}

void Biquad::Reset() {
  z1_[0] = z1_[1] = z2_[0] = z2_[1] = 0.0f;
}

// ---- reverb -----------------------------------------------------------------------------------

void Reverb::Configure(float decayTime, int sampleRate) {
  if (!std::isfinite(decayTime)) decayTime = 1.5f;
  decayTime = std::clamp(decayTime, 0.1f, 20.0f);
  // Only a new sample rate rebuilds the lines, which cuts off the tail still sounding; a new decay
  // time alone keeps it.
  if (sampleRate != rate_) {
    rate_ = sampleRate;
    for (int c = 0; c < 2; ++c) {
      const int spread = c == 0 ? 0 : kStereoSpread;
      for (int i = 0; i < kCombs; ++i) {
        combs_[c][i] = Line{std::vector<float>(Scaled(kCombTuning[i] + spread, rate_), 0.0f)};
      }
      for (int i = 0; i < kAllPasses; ++i) {
        allPasses_[c][i] = Line{std::vector<float>(Scaled(kAllPassTuning[i] + spread, rate_), 0.0f)};
        allPasses_[c][i].feedback = 0.5f;
      }
    }
    // No clamped decay time equals -1, so the feedback gains are sure to be recomputed for the new
    // buffer lengths.
    decay_ = -1.0f;
  }
  if (decayTime == decay_) return;
  decay_ = decayTime;
  // Each pass through a comb of d samples must lose d / (decay x rate) of 60 dB.
  for (auto& channel : combs_) {
    for (Line& comb : channel) {
      const double d = static_cast<double>(comb.buffer.size());
      // With 1116 samples, 1.5 s and 44.1 kHz the exponent is about -0.051 and the feedback 0.89.
      // Longer combs get less, so all of them fade at the same pace.
      comb.feedback = static_cast<float>(std::pow(10.0, -3.0 * d / (decayTime * rate_)));
    }
  }
}

namespace {

// A delay line's working copy for one block: no vector indirection in the sample loop.
struct LineCursor {
  float* buffer;
  int size;
  int index;
  float feedback;
  float store;

  // Reads the oldest sample before overwriting it, which makes the delay exactly size samples. The
  // feedback passes through the damping low-pass first.
  float Comb(float input) {
    const float out = buffer[index];
    store = Flush(out * (1.0f - kCombDamping) + store * kCombDamping);
    buffer[index] = input + store * feedback;
    if (++index == size) index = 0;
    return out;
  }
  float AllPass(float input) {
    const float buffered = buffer[index];
    buffer[index] = Flush(input + buffered * feedback);
    if (++index == size) index = 0;
    return buffered - input;
  }
};

}  // namespace

void Reverb::Process(std::span<float> stereo, float dryGain, float wetGain) {
  if (rate_ == 0) return;
  LineCursor combs[2][kCombs], allPasses[2][kAllPasses];
  auto open = [](Line& l) { return LineCursor{l.buffer.data(), static_cast<int>(l.buffer.size()), l.index, l.feedback, l.store}; };
  for (int c = 0; c < 2; ++c) {
    for (int k = 0; k < kCombs; ++k) combs[c][k] = open(combs_[c][k]);
    for (int k = 0; k < kAllPasses; ++k) allPasses[c][k] = open(allPasses_[c][k]);
  }
  for (std::size_t i = 0; i + 1 < stereo.size(); i += 2) {
    // Taken before the channel loop, which overwrites the block. Both sides get this same mono
    // input, so the tail's width comes only from their different delay lengths.
    const float input = (stereo[i] + stereo[i + 1]) * kReverbInputGain;
    for (int c = 0; c < 2; ++c) {
      float tail = 0.0f;
      for (LineCursor& comb : combs[c]) tail += comb.Comb(input);
      // The combs run side by side and are summed; the all-passes run in series to thicken the
      // echoes.
      for (LineCursor& ap : allPasses[c]) tail = ap.AllPass(tail);
      stereo[i + static_cast<std::size_t>(c)] = dryGain * stereo[i + static_cast<std::size_t>(c)] + wetGain * tail;
    }
  }
  for (int c = 0; c < 2; ++c) {
    // Samples were written straight into the buffers, so only the positions and damping values
    // need copying back.
    for (int k = 0; k < kCombs; ++k) combs_[c][k].index = combs[c][k].index, combs_[c][k].store = combs[c][k].store;
    for (int k = 0; k < kAllPasses; ++k) allPasses_[c][k].index = allPasses[c][k].index;
  }
}

void Reverb::Reset() {
  for (auto& channel : combs_) {
    for (Line& l : channel) {
      std::fill(l.buffer.begin(), l.buffer.end(), 0.0f);
      l.store = 0.0f;
    }
  }
  for (auto& channel : allPasses_) {
    for (Line& l : channel) std::fill(l.buffer.begin(), l.buffer.end(), 0.0f);
  }
}

// ---- flanger ----------------------------------------------------------------------------------

void Flanger::Configure(int sampleRate) {
  if (sampleRate == rate_) return;
  rate_ = sampleRate;
  // Room for more than the longest sweep: at 48 kHz about 292 slots against a delay of at most 240
  // plus one neighbour for interpolation.
  const auto size = static_cast<std::size_t>(std::ceil(0.006 * sampleRate)) + 4;
  for (auto& line : lines_) line.assign(size, 0.0f);
  // An old position could lie past the end of a shorter buffer.
  write_ = 0;
}

void Flanger::Process(std::span<float> stereo, float depth, float rate, float dryMix, float wetMix) {
  if (rate_ == 0) return;
  depth = std::isfinite(depth) ? std::clamp(depth, 0.0f, 1.0f) : 0.0f;
  rate = std::isfinite(rate) ? std::clamp(rate, 0.0f, 20.0f) : 0.0f;
  const int size = static_cast<int>(lines_[0].size());
  const double sweep = 0.005 * rate_ * depth;  // samples at the sine's peak
  const double step = 2.0 * std::numbers::pi * rate / rate_;
  for (std::size_t i = 0; i + 1 < stereo.size(); i += 2) {
    // Swings between 0 and the full sweep, starting from 0 at phase 0.
    const double delay = sweep * 0.5 * (1.0 - std::cos(phase_));
    const int whole = static_cast<int>(delay);
    const float frac = static_cast<float>(delay - whole);
    for (int c = 0; c < 2; ++c) {
      std::vector<float>& line = lines_[c];
      const float x = stereo[i + static_cast<std::size_t>(c)];
      // Stored before reading, so that a delay of 0 returns the current sample.
      line[static_cast<std::size_t>(write_)] = x;
      // Adding size keeps the operand of % from going negative when the read position wraps.
      const int a = (write_ - whole + size) % size;
      const int b = (a - 1 + size) % size;
      // A delay of 2.25 mixes 0.75 of the sample two back with 0.25 of the one three back, so the
      // sweep glides instead of stepping.
      const float delayed = line[static_cast<std::size_t>(a)] * (1.0f - frac) + line[static_cast<std::size_t>(b)] * frac;
      stereo[i + static_cast<std::size_t>(c)] = dryMix * x + wetMix * delayed;
    }
    // Advanced once per frame, after both channels, so left and right share position and phase.
    write_ = (write_ + 1) % size;
    phase_ += step;
    if (phase_ > 2.0 * std::numbers::pi) phase_ -= 2.0 * std::numbers::pi;
  }
}

// The write position can stay where it is, since every slot is now zero.
void Flanger::Reset() {
  for (auto& line : lines_) std::fill(line.begin(), line.end(), 0.0f);
  phase_ = 0.0;
}

}  // namespace engine
