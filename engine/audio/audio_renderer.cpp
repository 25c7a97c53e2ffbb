/*
 * Mixes voices and groups into interleaved stereo from plans passed between two threads by
 * pointer. Submit and Collect belong to the main thread, Render to the mixing thread; a plan
 * travels through the incoming ring, is used, and comes back through the retired ring to be freed.
 * Each block restarts voices whose generation changed, renders them into group buses or the
 * master, folds the groups together and ramps the listener volume.
 */
#include "engine/audio/audio_renderer.h"

#include <algorithm>

namespace engine {
namespace {

void Report(AudioVoiceState& v) {
  v.reportedCursor.store(v.cursor, std::memory_order_relaxed);
  v.reportedEnded.store(!v.playing, std::memory_order_relaxed);
  // Stored last with release order, so a reader that acquires this generation also sees the cursor
  // and end flag stored before it.
  v.reportedGeneration.store(v.generation, std::memory_order_release);
}

}  // namespace

AudioRenderer::~AudioRenderer() {
  // This empties both rings, including the side Render normally pops, so no thread may still be
  // rendering.
  Collect();
  while (AudioMixPlan* p = incoming_.Pop()) delete p;
  delete plan_;
}

bool AudioRenderer::Submit(std::unique_ptr<AudioMixPlan> plan) {
  Collect();
  // Ownership is released only after the push succeeds; on a full ring the unique_ptr still frees
  // the plan.
  if (!incoming_.Push(plan.get())) return false;
  plan.release();
  return true;
}

void AudioRenderer::Collect() {
  while (AudioMixPlan* p = retired_.Pop()) delete p;
}

void AudioRenderer::TakeLatestPlan() {
  // Drains the queue to the newest plan. Skipped ones are retired too, which leaves freeing them
  // to the main thread.
  while (AudioMixPlan* next = incoming_.Pop()) {
    // At most 4 queued and 1 in use are ever out, so the retired ring has room.
    if (plan_ != nullptr && !retired_.Push(plan_)) delete plan_;
    plan_ = next;
  }
}

void AudioRenderer::Render(std::span<float> stereo) {
  TakeLatestPlan();
  std::fill(stereo.begin(), stereo.end(), 0.0f);
  for (std::size_t done = 0; done < stereo.size();) {
    // Sizes here count samples, two per frame: a request for 2500 frames is mixed as 1024, 1024
    // and 452.
    const std::size_t n = std::min<std::size_t>(stereo.size() - done, kBlockFrames * 2);
    MixBlock(stereo.subspan(done, n));
    done += n;
  }
}

void AudioRenderer::MixBlock(std::span<float> master) {
  const std::size_t size = master.size();
  const int frames = static_cast<int>(size / 2);
  if (plan_ != nullptr) {
    for (AudioGroupPlan& g : plan_->groups) g.state->bus.assign(size, 0.0f);
    for (AudioVoicePlan& v : plan_->voices) {
      AudioVoiceState& s = *v.state;
      if (s.generation != v.generation) {  // played or moved since the last plan
        s.generation = v.generation;
        s.cursor = v.cursor;
        s.started = v.start;
        s.playing = true;
      }
      if (!s.playing) continue;  // ended in an earlier block
      // A fresh start begins at its target gain; otherwise the ramp runs from the gain the last
      // block ended on, which avoids a jump.
      const StereoGain from = s.started ? v.gain : s.applied;
      std::span<float> bus = v.group >= 0 ? std::span<float>(plan_->groups[static_cast<std::size_t>(v.group)].state->bus) : master;
      // An empty span keeps an unheard voice's cursor moving, so it is at the right place when
      // heard again.
      if (!RenderVoice(s, v, v.heard ? bus : std::span<float>(), frames, from, v.gain)) {
        s.playing = false;
        s.cursor = 0.0;
      }
      s.applied = v.gain;
      s.started = false;
      Report(s);
    }
    // Parents come before children in the plan, so walking backwards adds each child to its
    // parent's bus before that parent's effects and gain are applied.
    for (auto it = plan_->groups.rbegin(); it != plan_->groups.rend(); ++it) {
      std::span<float> into = it->parent >= 0 ? std::span<float>(plan_->groups[static_cast<std::size_t>(it->parent)].state->bus) : master;
      MixGroup(*it, into, size);
    }
  }
  const float volume = plan_ != nullptr ? plan_->listenerVolume : 1.0f;
  // A negative applied volume means none yet: the ramp then starts at the target and is flat.
  ApplyGainRamp(master, appliedListenerVolume_ < 0.0f ? volume : appliedListenerVolume_, volume);
  appliedListenerVolume_ = volume;
  framesMixed_.fetch_add(frames, std::memory_order_relaxed);
}

void AudioRenderer::MixGroup(AudioGroupPlan& group, std::span<float> into, std::size_t size) {
  AudioGroupState& g = *group.state;
  if (g.effects.size() != group.effects.size()) g.effects.resize(group.effects.size());
  // Field by field: the name stays behind, so the device's thread never allocates for it.
  for (std::size_t i = 0; i < g.effects.size(); ++i) g.effects[i].settings.CopyValuesFrom(group.effects[i]);
  const std::span<float> bus(g.bus.data(), size);
  ProcessEffects(g.effects, bus, rate_);
  ApplyGainRamp(bus, g.appliedGain < 0.0f ? group.gain : g.appliedGain, group.gain);
  g.appliedGain = group.gain;
  for (std::size_t i = 0; i < size; ++i) into[i] += bus[i];
}

}  // namespace engine
