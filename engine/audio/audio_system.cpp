/*
 * Keeps handles to the registered sources and listeners, and on each AudioSync turns the playable
 * sources into a sorted voice list and that list into a plan for the renderer. Results flow the
 * other way through ReadBack, which copies reported cursors and ends into the sources before the
 * next plan is built from them. With a pulling output the renderer runs in the output's callback;
 * otherwise AudioSync renders and writes the blocks itself. Slot() holds the bare instance
 * pointer, so Unregister and ResetOutput can reach the system without creating one.
 */
#include "engine/audio/audio_system.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_listener.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/loop/runtime.h"
#include "engine/object/transform.h"

namespace engine {
namespace {

float gListenerVolume = 1.0f;

StereoGain Lerp(StereoGain a, StereoGain b, float t) {
  return {a.left + (b.left - a.left) * t, a.right + (b.right - a.right) * t};
}

// Dead handles go in the same pass. Register calls this before adding, so registering twice leaves
// one entry, moved to the end of the list.
template <class T>
void Forget(std::vector<Handle<T>>& list, T* item) {
  std::erase_if(list, [item](const Handle<T>& h) { return h.Refers(item) || !h; });
}

}  // namespace

// ---- listener ---------------------------------------------------------------------------------

float AudioListener::volume() { return gListenerVolume; }

void AudioListener::SetVolume(float volume) {
  // A NaN would pass through clamp unchanged, so non-finite values are turned away first and the
  // old volume stays.
  if (std::isfinite(volume)) gListenerVolume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioListener::OnEnable() { AudioSystem::Instance().Register(this); }
void AudioListener::OnDisable() { AudioSystem::Unregister(this); }

// ---- the system -------------------------------------------------------------------------------

AudioSystem::AudioSystem() : output_(std::make_unique<HeadlessAudioOutput>()) {
  renderer_.SetSampleRate(output_->sampleRate());
}

AudioSystem::~AudioSystem() {
  if (runtime_ != nullptr) runtime_->RemoveSystem(this);
  // With the slot cleared, a later static Unregister finds null and does nothing.
  if (Slot() == this) Slot() = nullptr;
}

AudioSystem*& AudioSystem::Slot() {
  static AudioSystem* instance = nullptr;
  return instance;
}

AudioSystem& AudioSystem::Instance() {
  // Lives to the end of the process: sources may unregister during static teardown.
  static std::unique_ptr<AudioSystem> owner(Slot() = new AudioSystem());
  // Checked on every call, so the system moves over when another Runtime has become current.
  owner->JoinCurrentRuntime();
  return *owner;
}

void AudioSystem::JoinCurrentRuntime() {
  if (!Runtime::Exists()) return;
  Runtime& current = Runtime::Current();
  if (&current == runtime_ || current.isShutDown()) return;
  if (runtime_ != nullptr) runtime_->RemoveSystem(this);
  current.AddSystem(this);
  runtime_ = &current;
  // By the time this Runtime quits, the system may have joined another one; runtime_ is cleared
  // only if it still points at the one quitting.
  current.applicationQuitting.Add([this, &current] {
    current.RemoveSystem(this);
    if (runtime_ == &current) runtime_ = nullptr;
  });
}

void AudioSystem::SetOutput(std::unique_ptr<AudioOutput> output) {
  // The old output's callback renders through renderer_, so pulling stops before the rate and the
  // ramp are changed, and the new output starts only once both are set.
  output_->StopPulling();
  output_ = output != nullptr ? std::move(output) : std::make_unique<HeadlessAudioOutput>();
  renderer_.SetSampleRate(output_->sampleRate());
  renderer_.ResetListenerRamp();  // a new output starts at the present volume, with no ramp
  output_->StartPulling([this](std::span<float> stereo) { renderer_.Render(stereo); });
}

void AudioSystem::ResetOutput() {
  if (AudioSystem* s = Slot()) s->SetOutput(nullptr);
}

// A negative count becomes 0, which leaves every voice unheard.
void AudioSystem::SetMaxVoices(int count) { maxVoices_ = std::max(0, count); }

void AudioSystem::Register(AudioSource* source) {
  if (source == nullptr) return;
  Forget(sources_, source);
  sources_.emplace_back(source);
}

void AudioSystem::Register(AudioListener* listener) {
  if (listener == nullptr) return;
  Forget(listeners_, listener);
  listeners_.emplace_back(listener);
}

void AudioSystem::Unregister(AudioSource* source) {
  if (AudioSystem* s = Slot()) Forget(s->sources_, source);
}

void AudioSystem::Unregister(AudioListener* listener) {
  if (AudioSystem* s = Slot()) Forget(s->listeners_, listener);
}

AudioListener* AudioSystem::listener() const {
  for (const auto& h : listeners_) {
    if (AudioListener* l = h.Get(); l != nullptr && l->isActiveAndEnabled()) return l;
  }
  return nullptr;
}

// ---- voices -----------------------------------------------------------------------------------

StereoGain AudioSystem::SpatialGain(const AudioSource& source, const AudioListener* listener) const {
  const StereoGain flat = BalancePan(source.panStereo());
  const float blend = source.spatialBlend();
  // Without a listener, or with a blend of 0, only the stereo pan applies and distance has no
  // effect.
  if (listener == nullptr || blend <= 0.0f) return flat;
  const Vector3 offset = source.transform()->position() - listener->transform()->position();
  const float distance = offset.Magnitude();
  const float rolloff = source.RolloffGain(distance);
  float direction = 0.0f;
  // At the listener's own position there is no direction to divide out, so it stays 0. Elsewhere
  // it is the sideways share of the offset: a listener-space offset of (3, 0, 4) at distance 5
  // gives 0.6, which a spread of 120 degrees halves to 0.3.
  if (distance > 1e-5f) {
    // Spread widens the sound: 0 degrees is a point, 180 everywhere, 360 mirrored.
    direction = listener->transform()->InverseTransformDirection(offset).x / distance *
                std::cos(source.spread() * Mathf::Deg2Rad * 0.5f);
  }
  StereoGain placed = BalancePan(direction);
  placed.left *= rolloff;
  placed.right *= rolloff;
  // Rolloff weakens only the placed part: with a rolloff of 0 and a blend of 0.25, three quarters
  // of the flat gain remain.
  return Lerp(flat, placed, blend);
}

// The source must have a clip, which is read here without a check; CollectVoices skips sources
// that have none.
AudioSystem::Voice AudioSystem::MakeVoice(AudioSource& source, const AudioListener* listener) const {
  AudioMixerGroup* group = source.outputAudioMixerGroup();
  const AudioClip* clip = source.clip();
  const double groupPitch = group != nullptr ? group->effectivePitch() : 1.0;
  // A 44100 Hz clip at pitch 2 with no group, on a 48000 Hz output, advances 1.8375 clip frames
  // per output frame. A negative pitch makes the rate negative, and the clip runs backwards.
  const double rate = source.pitch() * groupPitch * clip->frequency() / output_->sampleRate();
  StereoGain gain = SpatialGain(source, listener);
  const float volume = source.volume();
  gain.left *= volume;
  gain.right *= volume;
  // Loudness is the stronger side after volume, pan and rolloff; the group's gain is not part of
  // it.
  return {&source, group, rate, gain, std::max(gain.left, gain.right), false};
}

void AudioSystem::CollectVoices() {
  voices_.clear();
  std::erase_if(sources_, [](const Handle<AudioSource>& h) { return !h; });
  const AudioListener* ears = listener();
  for (const auto& h : sources_) {
    AudioSource* s = h.Get();
    if (s == nullptr || !s->isPlaying() || s->clip() == nullptr || !s->isActiveAndEnabled()) continue;
    if (s->clip()->loadState() == AudioDataLoadState::Failed) {
      s->Stop();  // it was waiting for data that will never come
      continue;
    }
    voices_.push_back(MakeVoice(*s, ears));
  }
  // Most important first; among equals the loudest, then the earliest registered.
  std::stable_sort(voices_.begin(), voices_.end(), [](const Voice& a, const Voice& b) {
    if (a.source->priority() != b.source->priority()) return a.source->priority() < b.source->priority();
    return a.loudness > b.loudness;
  });
  for (std::size_t i = 0; i < voices_.size(); ++i) {
    Voice& v = voices_[i];
    // With a limit of 2, sources of priority 5, 1, 5 and loudness 0.3, 0.1, 0.9 leave the first
    // unheard. Unheard voices stay in the list, so the plan still carries them.
    v.heard = static_cast<int>(i) < maxVoices_;
    if (v.group != nullptr) TrackMixer(v.group->audioMixer());
    // Must come before MakePlan, which copies cursor_ and clears started_.
    if (v.source->started_) v.source->PrepareBackwards(v.rate);
  }
}

void AudioSystem::ReadBack() {
  for (const auto& h : sources_) {
    AudioSource* s = h.Get();
    if (s == nullptr || s->voice_ == nullptr || !s->playing_ || s->paused_) continue;
    const AudioVoiceState& v = *s->voice_;
    // A report from an earlier start would overwrite the new play's cursor or end it at once. The
    // acquire load comes first so that the relaxed loads below see what was written before that
    // generation was published.
    if (v.reportedGeneration.load(std::memory_order_acquire) != s->generation_) continue;  // started anew since
    s->cursor_ = v.reportedCursor.load(std::memory_order_relaxed);
    if (v.reportedEnded.load(std::memory_order_relaxed)) s->FinishNaturally();
  }
}

void AudioSystem::TrackMixer(AudioMixer* mixer) {
  if (mixer == nullptr) return;
  for (const auto& h : mixers_) {
    if (h.Refers(mixer)) return;
  }
  mixers_.emplace_back(mixer);
}

// ---- mixing -----------------------------------------------------------------------------------

std::unique_ptr<AudioMixPlan> AudioSystem::MakePlan() {
  auto plan = std::make_unique<AudioMixPlan>();
  plan->listenerVolume = AudioListener::volume();
  std::vector<std::pair<const AudioMixerGroup*, int>> index;  // group, its place in the plan
  auto find = [&index](const AudioMixerGroup* g) {
    for (const auto& [group, at] : index) {
      if (group == g) return at;
    }
    return -1;
  };
  for (const auto& h : mixers_) {
    AudioMixer* m = h.Get();
    if (m == nullptr) continue;
    for (AudioMixerGroup* g : m->groups()) {
      // The group and the plans share this state, so it carries over from plan to plan and
      // outlives the group while a plan still holds it.
      if (g->renderState_ == nullptr) g->renderState_ = std::make_shared<AudioGroupState>();
      AudioGroupPlan& p = plan->groups.emplace_back();
      p.state = g->renderState_;
      // Only groups already added can be found, so this relies on groups() listing a parent before
      // its children. No parent gives -1.
      p.parent = find(g->parent());
      p.gain = g->gain();
      p.effects.reserve(g->effects().size());
      for (const AudioMixerEffect& e : g->effects()) p.effects.push_back(e.settings);
      index.emplace_back(g, static_cast<int>(plan->groups.size()) - 1);
    }
  }
  plan->voices.reserve(voices_.size());
  for (const Voice& v : voices_) {
    AudioSource& s = *v.source;
    if (s.voice_ == nullptr) s.voice_ = std::make_shared<AudioVoiceState>();
    const AudioClip& clip = *s.clip();
    AudioVoicePlan& p = plan->voices.emplace_back();
    p.state = s.voice_;
    // While this is null or too short, RenderVoice holds the cursor and plays silence.
    p.samples = clip.sharedData();
    p.frames = clip.samples();
    p.channels = clip.channels();
    p.loop = s.loop_;
    p.heard = v.heard;
    p.rate = v.rate;
    p.gain = v.gain;
    p.generation = s.generation_;
    p.cursor = s.cursor_;
    p.start = s.started_;
    p.group = v.group != nullptr ? find(v.group) : -1;
    // One plan alone carries the start flag; later plans continue the same play.
    s.started_ = false;
  }
  return plan;
}

void AudioSystem::AudioSync(float dt) {
  ReadBack();
  const bool pulled = output_->pulls();
  const int frames = pulled ? 0 : output_->FramesFor(dt);
  // With no frames to mix, no plan is made, so started_ stays set for a later call.
  if (!pulled && frames <= 0) return;
  CollectVoices();
  std::erase_if(mixers_, [](const Handle<AudioMixer>& h) { return !h; });
  renderer_.Submit(MakePlan());
  if (pulled) return;  // the device's thread mixes
  master_.resize(static_cast<std::size_t>(frames) * AudioOutput::kChannels);
  // Each block reuses the front of master_; a span of two and a half blocks is written as two full
  // blocks and one half.
  for (int done = 0; done < frames; done += kBlockFrames) {
    const std::size_t n = static_cast<std::size_t>(std::min(frames - done, kBlockFrames)) * AudioOutput::kChannels;
    const std::span<float> block(master_.data(), n);
    renderer_.Render(block);
    output_->Write(block);
  }
  // These frames are already mixed, so cursors and natural ends reach the sources within the same
  // call; a pulled output's reports wait for the next one.
  ReadBack();
}

}  // namespace engine
