// The voice of an AudioSource: moving its cursor through the clip at any rate, forwards or
// backwards, and resampling the clip into the mix.
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_source.h"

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
    if (i >= 1 && i + 2 < frames) {
      const float* p = data + static_cast<std::size_t>(i - 1) * channels;
      const int c = channels;
      left = Cubic(p[0], p[c], p[2 * c], p[3 * c], f);
      right = Cubic(p[rc], p[c + rc], p[2 * c + rc], p[3 * c + rc], f);
      return;
    }
    left = Cubic(At(i - 1, 0), At(i, 0), At(i + 1, 0), At(i + 2, 0), f);
    right = Cubic(At(i - 1, rc), At(i, rc), At(i + 1, rc), At(i + 2, rc), f);
  }
};

// A cursor that went below 0 on a loop of n frames, brought back into [0, n).
double WrapBelow(double cursor, double n) {
  double c = std::fmod(cursor, n) + n;
  return c >= n ? 0.0 : c;
}

}  // namespace

bool AudioSource::Render(std::span<float> out, int frames, double rate, StereoGain from, StereoGain to) {
  const AudioClip* c = clip();
  if (c == nullptr) return true;
  const std::span<const float> data = c->data();
  const int n = c->samples();
  // No data yet (still loading, or unloaded under the source): hold the cursor, play silence.
  if (n <= 0 || data.size() < static_cast<std::size_t>(n) * c->channels()) return true;
  const double end = n;
  if (rate == 0.0) return true;  // a stopped tape: cursor held, nothing heard

  if (out.empty()) {  // a voice too unimportant to be heard still moves on
    cursor_ += rate * frames;
    if (cursor_ >= end || cursor_ < 0.0) {
      if (!loop_) return FinishNaturally(), false;
      cursor_ = cursor_ >= end ? std::fmod(cursor_, end) : WrapBelow(cursor_, end);
    }
    if (!loop_ && rate < 0.0 && cursor_ <= 0.0) return FinishNaturally(), false;
    return true;
  }

  const ClipReader reader{data.data(), n, c->channels(), loop_};
  const float stepL = (to.left - from.left) / static_cast<float>(frames);
  const float stepR = (to.right - from.right) / static_cast<float>(frames);
  for (int i = 0; i < frames; ++i) {
    double pos;
    if (rate >= 0.0) {
      if (cursor_ >= end) {
        if (!loop_) return FinishNaturally(), false;
        cursor_ = std::fmod(cursor_, end);
      }
      pos = cursor_;
      cursor_ += rate;
    } else {
      cursor_ += rate;
      if (cursor_ < 0.0) {
        if (!loop_) return FinishNaturally(), false;
        cursor_ = WrapBelow(cursor_, end);
      }
      pos = cursor_;
    }
    float left, right;
    reader.Read(pos, left, right);
    const float k = static_cast<float>(i + 1);
    out[2 * static_cast<std::size_t>(i)] += left * (from.left + stepL * k);
    out[2 * static_cast<std::size_t>(i) + 1] += right * (from.right + stepR * k);
  }
  // The last sample went out in this block: the end is seen from the next frame on.
  if (!loop_ && (rate >= 0.0 ? cursor_ >= end : cursor_ <= 0.0)) return FinishNaturally(), false;
  return true;
}

}  // namespace engine
