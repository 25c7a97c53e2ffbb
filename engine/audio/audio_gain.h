#pragma once
// Gain helpers shared by the mixer stages. A gain that changes between two mixes is ramped
// linearly over the next block, so volume and pan moves never click.
#include <algorithm>
#include <span>

namespace engine {

struct StereoGain {
  float left = 1.0f;
  float right = 1.0f;
};

// Balance pan law: the centre leaves both sides at full level; -1 silences the right side,
// +1 the left.
inline StereoGain BalancePan(float pan) {
  pan = std::clamp(pan, -1.0f, 1.0f);
  return {pan > 0.0f ? 1.0f - pan : 1.0f, pan < 0.0f ? 1.0f + pan : 1.0f};
}

// Scales interleaved stereo frames by a gain moving from `from` to `to` across the block.
inline void ApplyGainRamp(std::span<float> stereo, float from, float to) {
  const std::size_t frames = stereo.size() / 2;
  if (frames == 0) return;
  if (from == to) {
    if (to == 1.0f) return;
    for (float& s : stereo) s *= to;
    return;
  }
  const float step = (to - from) / static_cast<float>(frames);
  for (std::size_t i = 0; i < frames; ++i) {
    const float g = from + step * static_cast<float>(i + 1);
    stereo[2 * i] *= g;
    stereo[2 * i + 1] *= g;
  }
}

}  // namespace engine
