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

template <class T>
void Forget(std::vector<Handle<T>>& list, T* item) {
  std::erase_if(list, [item](const Handle<T>& h) { return h.Refers(item) || !h; });
}

}  // namespace

// ---- listener ---------------------------------------------------------------------------------

float AudioListener::volume() { return gListenerVolume; }

void AudioListener::SetVolume(float volume) {
  if (std::isfinite(volume)) gListenerVolume = std::clamp(volume, 0.0f, 1.0f);
}

void AudioListener::OnEnable() { AudioSystem::Instance().Register(this); }
void AudioListener::OnDisable() { AudioSystem::Unregister(this); }

// ---- the system -------------------------------------------------------------------------------

AudioSystem::AudioSystem() : output_(std::make_unique<HeadlessAudioOutput>()) {}

AudioSystem::~AudioSystem() {
  if (runtime_ != nullptr) runtime_->RemoveSystem(this);
  if (Slot() == this) Slot() = nullptr;
}

AudioSystem*& AudioSystem::Slot() {
  static AudioSystem* instance = nullptr;
  return instance;
}

AudioSystem& AudioSystem::Instance() {
  // Lives to the end of the process: sources may unregister during static teardown.
  static std::unique_ptr<AudioSystem> owner(Slot() = new AudioSystem());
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
  current.applicationQuitting.Add([this, &current] {
    current.RemoveSystem(this);
    if (runtime_ == &current) runtime_ = nullptr;
  });
}

void AudioSystem::SetOutput(std::unique_ptr<AudioOutput> output) {
  output_ = output != nullptr ? std::move(output) : std::make_unique<HeadlessAudioOutput>();
  appliedListenerVolume_ = -1.0f;  // a new output starts at the present volume, with no ramp
}

void AudioSystem::ResetOutput() {
  if (AudioSystem* s = Slot()) s->SetOutput(nullptr);
}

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
  if (listener == nullptr || blend <= 0.0f) return flat;
  const Vector3 offset = source.transform()->position() - listener->transform()->position();
  const float distance = offset.Magnitude();
  const float rolloff = source.RolloffGain(distance);
  float direction = 0.0f;
  if (distance > 1e-5f) {
    // Spread widens the sound: 0 degrees is a point, 180 everywhere, 360 mirrored.
    direction = listener->transform()->InverseTransformDirection(offset).x / distance *
                std::cos(source.spread() * Mathf::Deg2Rad * 0.5f);
  }
  StereoGain placed = BalancePan(direction);
  placed.left *= rolloff;
  placed.right *= rolloff;
  return Lerp(flat, placed, blend);
}

AudioSystem::Voice AudioSystem::MakeVoice(AudioSource& source, const AudioListener* listener) const {
  AudioMixerGroup* group = source.outputAudioMixerGroup();
  const AudioClip* clip = source.clip();
  const double groupPitch = group != nullptr ? group->effectivePitch() : 1.0;
  const double rate = source.pitch() * groupPitch * clip->frequency() / output_->sampleRate();
  StereoGain gain = SpatialGain(source, listener);
  const float volume = source.volume();
  gain.left *= volume;
  gain.right *= volume;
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
    v.heard = static_cast<int>(i) < maxVoices_;
    if (v.group != nullptr) TrackMixer(v.group->audioMixer());
    if (v.source->started_) v.source->PrepareBackwards(v.rate);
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

void AudioSystem::AudioSync(float dt) {
  int frames = output_->FramesFor(dt);
  if (frames <= 0) return;
  CollectVoices();
  std::erase_if(mixers_, [](const Handle<AudioMixer>& h) { return !h; });
  while (frames > 0) {
    const int n = std::min(frames, kBlockFrames);
    MixBlock(n);
    frames -= n;
  }
}

void AudioSystem::MixBlock(int frames) {
  const std::size_t size = static_cast<std::size_t>(frames) * AudioOutput::kChannels;
  master_.assign(size, 0.0f);
  for (const auto& h : mixers_) {
    if (AudioMixer* m = h.Get()) {
      for (AudioMixerGroup* g : m->groups()) g->bus_.assign(size, 0.0f);
    }
  }
  for (Voice& v : voices_) {
    AudioSource& s = *v.source;
    if (!s.playing_) continue;  // ended in an earlier block of this frame
    const StereoGain from = s.started_ ? v.gain : s.appliedGain_;
    std::vector<float>& bus = v.group != nullptr && IsAlive(v.group->audioMixer()) ? v.group->bus_ : master_;
    s.Render(v.heard ? std::span<float>(bus) : std::span<float>(), frames, v.rate, from, v.gain);
    s.appliedGain_ = v.gain;
    s.started_ = false;
  }
  const int rate = output_->sampleRate();
  for (const auto& h : mixers_) {
    AudioMixer* m = h.Get();
    if (m == nullptr) continue;
    const std::vector<AudioMixerGroup*> groups = m->groups();
    for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
      AudioMixerGroup& g = **it;
      g.Process(g.bus_, rate);
      std::vector<float>& into = g.parent() != nullptr ? g.parent()->bus_ : master_;
      for (std::size_t i = 0; i < size; ++i) into[i] += g.bus_[i];
    }
  }
  const float volume = gListenerVolume;
  ApplyGainRamp(master_, appliedListenerVolume_ < 0.0f ? volume : appliedListenerVolume_, volume);
  appliedListenerVolume_ = volume;
  output_->Write(master_);
  framesMixed_ += frames;
}

}  // namespace engine
