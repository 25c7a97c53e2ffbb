// A voice of the mix: moving its cursor through the clip at any rate, forwards or
// backwards, and resampling the clip into the mix. Most of a block lies where all four
// neighbours of every position are inside the clip: that stretch runs with an integer index
// and a fraction and no checks; only the few positions near the ends and the loop point take
// the careful path.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "engine/audio/audio_renderer.h"

namespace engine {
namespace {

// Four-point Catmull-Rom through x0 (at 0) and x1 (at 1); exact at whole positions.
inline float Cubic(float xm1, float x0, float x1, float x2, float f) {
  const float c1 = 0.5f * (x1 - xm1);
  const float c2 = xm1 - 2.5f * x0 + 2.0f * x1 - 0.5f * x2;
  const float c3 = 0.5f * (x2 - xm1) + 1.5f * (x0 - x1);
  return ((c3 * f + c2) * f + c1) * f + x0;
}

// Reads a clip between its samples. Neighbours past either end wrap around for a looping clip,
// so the loop point is as smooth as the rest; otherwise they are silence.
struct ClipReader {
  const float* data;
  int frames;
  int channels;
  bool loop;

  float At(int i, int channel) const {
    if (i < 0 || i >= frames) {
      if (!loop) return 0.0f;
      i %= frames;
      if (i < 0) i += frames;
    }
    return data[static_cast<std::size_t>(i) * channels + channel];
  }

  void Read(double pos, float& left, float& right) const {
    const double whole = std::floor(pos);
    const int i = static_cast<int>(whole);
    const float f = static_cast<float>(pos - whole);
    const int rc = channels > 1 ? 1 : 0;
    left = Cubic(At(i - 1, 0), At(i, 0), At(i + 1, 0), At(i + 2, 0), f);
    right = Cubic(At(i - 1, rc), At(i, rc), At(i + 1, rc), At(i + 2, rc), f);
  }
};

// The gains of a block, ramped from one mix's values to the next.
struct GainRamp {
  StereoGain from;
  float stepL, stepR;
  float Left(int i) const { return from.left + stepL * static_cast<float>(i + 1); }
  float Right(int i) const { return from.right + stepR * static_cast<float>(i + 1); }
};

// How a clip's frames are laid out: mono, stereo, or more channels of which the first two play.
enum class Layout { Mono, Stereo, Wide };

// A position as a whole index in the high 32 bits and a fraction in the low 32.
using FixedPosition = std::int64_t;
constexpr double kFixedOne = 4294967296.0;

// Four floats worked on at once (the compiler's vector extension: SSE or NEON registers).
using Float4 = float __attribute__((vector_size(16)));
using Float2 = float __attribute__((vector_size(8)));

inline Float4 Load4(const float* p) {
  Float4 v;
  std::memcpy(&v, p, sizeof v);
  return v;
}

// Catmull-Rom's four weights as cubics in f, laid out for two interleaved channels: `low` holds
// the weights of taps -1 and 0 (each twice), `high` those of taps 1 and 2.
struct CubicWeights {
  Float4 low, high;
  explicit CubicWeights(float f) {
    const Float4 x = {f, f, f, f};
    low = ((Float4{-0.5f, -0.5f, 1.5f, 1.5f} * x + Float4{1.0f, 1.0f, -2.5f, -2.5f}) * x +
           Float4{-0.5f, -0.5f, 0.0f, 0.0f}) * x + Float4{0.0f, 0.0f, 1.0f, 1.0f};
    high = ((Float4{-1.5f, -1.5f, 0.5f, 0.5f} * x + Float4{2.0f, 2.0f, -0.5f, -0.5f}) * x +
            Float4{0.5f, 0.5f, 0.0f, 0.0f}) * x;
  }
};

// The top 24 bits of a position's fraction, exact in a float once scaled.
inline std::int32_t FractionBits(FixedPosition pos) { return static_cast<std::int32_t>((pos & 0xffffffff) >> 8); }
constexpr float kFractionScale = 1.0f / 16777216.0f;

// The same weights for four fractions at once, one vector per tap.
struct CubicWeights4 {
  Float4 w0, w1, w2, w3;
  explicit CubicWeights4(Float4 f)
      : w0(((-0.5f * f + 1.0f) * f - 0.5f) * f),
        w1((1.5f * f - 2.5f) * f * f + 1.0f),
        w2(((-1.5f * f + 2.0f) * f + 0.5f) * f),
        w3((0.5f * f - 0.5f) * f * f) {}
};

inline void AddFrames(float* out, Float4 frames, Float4 gain) {
  Float4 mixed = Load4(out);
  mixed += frames * gain;
  std::memcpy(out, &mixed, sizeof mixed);
}

// Output frames from `first` on, four at a time, while four remain of `count`; returns how
// many were done. Mono and stereo clips only.
template <Layout L>
int RenderFours(const float* __restrict data, FixedPosition& pos, FixedPosition step, double& cursor, double rate,
                float* __restrict out, int first, int count, const GainRamp& gain) {
  const Float4 from = {gain.from.left, gain.from.right, gain.from.left, gain.from.right};
  const Float4 slope = {gain.stepL, gain.stepR, gain.stepL, gain.stepR};
  int i = first;
  for (; i + 4 <= first + count; i += 4) {
    const FixedPosition p[4] = {pos, pos + step, pos + 2 * step, pos + 3 * step};
    pos += 4 * step;
    // The cursor itself moves as it does a frame at a time (so it lands where the careful path
    // would put it); the chain of additions runs beside the work of the frames.
    cursor += rate, cursor += rate, cursor += rate, cursor += rate;
    const std::int32_t bits[4] = {FractionBits(p[0]), FractionBits(p[1]), FractionBits(p[2]), FractionBits(p[3])};
    const CubicWeights4 w(Float4{static_cast<float>(bits[0]), static_cast<float>(bits[1]), static_cast<float>(bits[2]),
                                 static_cast<float>(bits[3])} *
                          kFractionScale);
    Float4 first2, last2;  // [L R L R] of frames i, i + 1 and of i + 2, i + 3
    if constexpr (L == Layout::Stereo) {
      const Float4 a01 = __builtin_shufflevector(w.w0, w.w1, 0, 4, 1, 5), a23 = __builtin_shufflevector(w.w0, w.w1, 2, 6, 3, 7);
      const Float4 b01 = __builtin_shufflevector(w.w2, w.w3, 0, 4, 1, 5), b23 = __builtin_shufflevector(w.w2, w.w3, 2, 6, 3, 7);
      const Float4 low[4] = {__builtin_shufflevector(a01, a01, 0, 0, 1, 1), __builtin_shufflevector(a01, a01, 2, 2, 3, 3),
                             __builtin_shufflevector(a23, a23, 0, 0, 1, 1), __builtin_shufflevector(a23, a23, 2, 2, 3, 3)};
      const Float4 high[4] = {__builtin_shufflevector(b01, b01, 0, 0, 1, 1), __builtin_shufflevector(b01, b01, 2, 2, 3, 3),
                              __builtin_shufflevector(b23, b23, 0, 0, 1, 1), __builtin_shufflevector(b23, b23, 2, 2, 3, 3)};
      Float4 sum[4];
      for (int j = 0; j < 4; ++j) {
        const float* q = data + 2 * (static_cast<std::ptrdiff_t>(p[j] >> 32) - 1);
        sum[j] = Load4(q) * low[j] + Load4(q + 4) * high[j];
      }
      first2 = __builtin_shufflevector(sum[0], sum[1], 0, 1, 4, 5) + __builtin_shufflevector(sum[0], sum[1], 2, 3, 6, 7);
      last2 = __builtin_shufflevector(sum[2], sum[3], 0, 1, 4, 5) + __builtin_shufflevector(sum[2], sum[3], 2, 3, 6, 7);
    } else {
      Float4 t[4];  // taps -1..2 of each frame
      for (int j = 0; j < 4; ++j) t[j] = Load4(data + static_cast<std::ptrdiff_t>(p[j] >> 32) - 1);
      const Float4 lo01 = __builtin_shufflevector(t[0], t[1], 0, 4, 1, 5), hi01 = __builtin_shufflevector(t[0], t[1], 2, 6, 3, 7);
      const Float4 lo23 = __builtin_shufflevector(t[2], t[3], 0, 4, 1, 5), hi23 = __builtin_shufflevector(t[2], t[3], 2, 6, 3, 7);
      const Float4 s = w.w0 * __builtin_shufflevector(lo01, lo23, 0, 1, 4, 5) +
                       w.w1 * __builtin_shufflevector(lo01, lo23, 2, 3, 6, 7) +
                       w.w2 * __builtin_shufflevector(hi01, hi23, 0, 1, 4, 5) +
                       w.w3 * __builtin_shufflevector(hi01, hi23, 2, 3, 6, 7);
      first2 = __builtin_shufflevector(s, s, 0, 0, 1, 1);
      last2 = __builtin_shufflevector(s, s, 2, 2, 3, 3);
    }
    const float k = static_cast<float>(i + 1);  // whole numbers: exact in a float
    AddFrames(out + 2 * i, first2, from + slope * Float4{k, k, k + 1.0f, k + 1.0f});
    AddFrames(out + 2 * i + 4, last2, from + slope * Float4{k + 2.0f, k + 2.0f, k + 3.0f, k + 3.0f});
  }
  return i - first;
}

// Output frames [first, first + count) from positions start, start + rate, ... all of whose four
// neighbours lie inside the clip. Both channels of a frame are interpolated together.
template <Layout L>
void RenderInterior(const ClipReader& clip, double start, double rate, double& cursor, float* __restrict out, int first,
                    int count, const GainRamp& gain) {
  const float* __restrict data = clip.data;
  FixedPosition pos = std::llround(start * kFixedOne);
  const FixedPosition step = std::llround(rate * kFixedOne);
  const Float2 from = {gain.from.left, gain.from.right}, slope = {gain.stepL, gain.stepR};
  int done = 0;
  if constexpr (L != Layout::Wide) done = RenderFours<L>(data, pos, step, cursor, rate, out, first, count, gain);
  float k = static_cast<float>(first + done + 1);  // whole numbers: exact in a float
  for (int i = first + done; i < first + count; ++i, pos += step, k += 1.0f, cursor += rate) {
    const std::ptrdiff_t index = static_cast<std::ptrdiff_t>(pos >> 32) - 1;
    const CubicWeights w(static_cast<float>(FractionBits(pos)) * kFractionScale);
    Float2 frame;
    if constexpr (L == Layout::Stereo) {
      // [L-1 R-1 L0 R0] and [L1 R1 L2 R2]: the sum of the two halves is [L R].
      const Float4 sum = Load4(data + 2 * index) * w.low + Load4(data + 2 * index + 4) * w.high;
      frame = Float2{sum[0], sum[1]} + Float2{sum[2], sum[3]};
    } else if constexpr (L == Layout::Mono) {
      const Float4 taps = Load4(data + index);
      const float s = w.low[0] * taps[0] + w.low[2] * taps[1] + w.high[0] * taps[2] + w.high[2] * taps[3];
      frame = Float2{s, s};
    } else {
      const int stride = clip.channels;
      const float* p = data + index * stride;
      for (int c = 0; c < 2; ++c) {
        frame[c] = w.low[0] * p[c] + w.low[2] * p[stride + c] + w.high[0] * p[2 * stride + c] + w.high[2] * p[3 * stride + c];
      }
    }
    Float2 mixed;
    std::memcpy(&mixed, out + 2 * i, sizeof mixed);
    mixed += frame * (from + slope * k);
    std::memcpy(out + 2 * i, &mixed, sizeof mixed);
  }
}

// At rate 1 the fraction never changes; on a whole position the samples are the output.
template <Layout L>
void RenderUnitRate(const ClipReader& clip, double start, double& cursor, float* out, int first, int count,
                    const GainRamp& gain) {
  const int index = static_cast<int>(std::floor(start));
  if (start != index) return RenderInterior<L>(clip, start, 1.0, cursor, out, first, count, gain);
  cursor += count;  // whole numbers: exact
  const int stride = L == Layout::Mono ? 1 : L == Layout::Stereo ? 2 : clip.channels;
  const int rc = L == Layout::Mono ? 0 : 1;
  const float* p = clip.data + static_cast<std::ptrdiff_t>(index) * stride;
  for (int i = first; i < first + count; ++i, p += stride) {
    out[2 * i] += p[0] * gain.Left(i);
    out[2 * i + 1] += p[rc] * gain.Right(i);
  }
}

template <Layout L>
void RenderRun(const ClipReader& clip, double start, double rate, double& cursor, float* out, int first, int count,
               const GainRamp& gain) {
  if (rate == 1.0) return RenderUnitRate<L>(clip, start, cursor, out, first, count, gain);
  RenderInterior<L>(clip, start, rate, cursor, out, first, count, gain);
}

// How many positions from `start` on, `rate` apart, stay where the interior loop may read
// (index - 1 >= 0 and index + 2 < frames), at most `limit`. One short of the exact count, so
// that rounding never takes the loop past the edge.
int InteriorRun(double start, double rate, int frames, int limit) {
  const double lo = 1.0, hi = frames - 2.0;  // positions in [lo, hi)
  if (!(start >= lo && start < hi)) return 0;
  const double room = rate > 0.0 ? (hi - start) / rate : (start - lo) / -rate;
  const double count = std::floor(room) - 1.0;
  return count <= 0.0 ? 0 : static_cast<int>(std::min(count, static_cast<double>(limit)));
}

// A cursor that went below 0 on a loop of n frames, brought back into [0, n).
double WrapBelow(double cursor, double n) {
  double c = std::fmod(cursor, n) + n;
  return c >= n ? 0.0 : c;
}

}  // namespace

bool RenderVoice(AudioVoiceState& voice, const AudioVoicePlan& plan, std::span<float> out, int frames,
                 StereoGain from, StereoGain to) {
  const int n = plan.frames;
  // No data yet (still loading, or unloaded under the source): hold the cursor, play silence.
  if (plan.samples == nullptr || n <= 0 || plan.samples->size() < static_cast<std::size_t>(n) * plan.channels) return true;
  const double rate = plan.rate;
  const bool loop = plan.loop;
  const double end = n;
  double& cursor = voice.cursor;
  if (rate == 0.0) return true;  // a stopped tape: cursor held, nothing heard

  if (out.empty()) {  // a voice too unimportant to be heard still moves on
    cursor += rate * frames;
    if (cursor >= end || cursor < 0.0) {
      if (!loop) return false;
      cursor = cursor >= end ? std::fmod(cursor, end) : WrapBelow(cursor, end);
    }
    return loop || rate >= 0.0 || cursor > 0.0;
  }

  const ClipReader reader{plan.samples->data(), n, plan.channels, loop};
  const GainRamp gain{from, (to.left - from.left) / static_cast<float>(frames),
                      (to.right - from.right) / static_cast<float>(frames)};
  const Layout layout = plan.channels == 1 ? Layout::Mono : plan.channels == 2 ? Layout::Stereo : Layout::Wide;
  int i = 0;
  while (i < frames) {
    // Backwards, a position is read after the step; forwards, before it.
    const double start = rate >= 0.0 ? cursor : cursor + rate;
    if (const int run = InteriorRun(start, rate, n, frames - i); run > 0) {
      switch (layout) {
        case Layout::Mono: RenderRun<Layout::Mono>(reader, start, rate, cursor, out.data(), i, run, gain); break;
        case Layout::Stereo: RenderRun<Layout::Stereo>(reader, start, rate, cursor, out.data(), i, run, gain); break;
        case Layout::Wide: RenderRun<Layout::Wide>(reader, start, rate, cursor, out.data(), i, run, gain); break;
      }
      i += run;
      continue;
    }
    double pos;
    if (rate >= 0.0) {
      if (cursor >= end) {
        if (!loop) return false;
        cursor = std::fmod(cursor, end);
      }
      pos = cursor;
      cursor += rate;
    } else {
      cursor += rate;
      if (cursor < 0.0) {
        if (!loop) return false;
        cursor = WrapBelow(cursor, end);
      }
      pos = cursor;
    }
    float left, right;
    reader.Read(pos, left, right);
    out[2 * static_cast<std::size_t>(i)] += left * gain.Left(i);
    out[2 * static_cast<std::size_t>(i) + 1] += right * gain.Right(i);
    ++i;
  }
  // The last sample went out in this block: the end is seen from the next frame on.
  return loop || (rate >= 0.0 ? cursor < end : cursor > 0.0);
}

}  // namespace engine
