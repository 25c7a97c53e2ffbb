/*
 * Runs the effect chains of mixer groups and looks up groups, gains, pitches and exposed
 * parameters. ProcessEffects takes a block through a chain, and each effect compares its present
 * settings with its state from the last block to choose between running, passing the dry level or
 * crossfading. Parameter access goes from a name to a target and then to a pointer at the stored
 * float. Values are stored as given, so the code that uses them replaces non-finite numbers and
 * applies the limits.
 */
#include "engine/audio/audio_mixer.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_gain.h"
#include "engine/platform/files.h"
#include "engine/platform/json.h"

namespace engine {
namespace {

constexpr float kMaxGroupPitch = 10.0f;
constexpr float kMaxGroupVolume = 20.0f;  // dB

// Needed ahead of min and clamp, which do not reliably weed out NaN.
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }

}  // namespace

// The pointer leads into this object, so it must not be kept once the settings may move, as when
// their vector grows.
float* AudioEffectSettings::Field(std::string_view parameter) {
  switch (type) {
    case AudioEffectType::LowPass:
    case AudioEffectType::HighPass:
      if (parameter == "cutoff") return &cutoff;
      if (parameter == "resonance") return &resonance;
      return nullptr;
    case AudioEffectType::Reverb:
      if (parameter == "room") return &room;
      if (parameter == "dryLevel") return &dryLevel;
      if (parameter == "decayTime") return &decayTime;
      return nullptr;
    case AudioEffectType::Flanger:
      if (parameter == "depth") return &depth;
      if (parameter == "rate") return &rate;
      if (parameter == "dryMix") return &dryMix;
      if (parameter == "wetMix") return &wetMix;
      return nullptr;
  }
  return nullptr;
}

namespace {

// These match the default settings, so an untouched filter counts as at rest. The high-pass
// default of 10 Hz is set by the JSON builder.
constexpr float kRestResonance = 0.7071f;
constexpr float kRestLowPassCutoff = 22000.0f;
constexpr float kRestHighPassCutoff = 10.0f;

bool IsFilter(AudioEffectType type) { return type == AudioEffectType::LowPass || type == AudioEffectType::HighPass; }

}  // namespace

// Judges the present settings alone, not whether the effect was skipped last block. A filter needs
// both cut-off and resonance at their defaults: a resonance of 0.707 passes, being 0.0001 away,
// while 0.8 keeps a 22000 Hz low-pass running. A NaN cut-off fails the comparison and so does not
// rest.
bool AudioMixerEffect::AtRest() const {
  const AudioEffectSettings& s = settings;
  switch (s.type) {
    case AudioEffectType::LowPass:
      return s.cutoff >= kRestLowPassCutoff && std::fabs(s.resonance - kRestResonance) <= 1e-3f;
    case AudioEffectType::HighPass:
      return s.cutoff <= kRestHighPassCutoff && std::fabs(s.resonance - kRestResonance) <= 1e-3f;
    case AudioEffectType::Reverb:
      return MillibelsToGain(Finite(s.room, -10000.0f)) == 0.0f;
    case AudioEffectType::Flanger:
      return Finite(s.wetMix, 0.5f) == 0.0f;
  }
  return false;
}

// The flag speaks for the last block and AtRest for this one; if either is true, the effect is
// skipped or must crossfade, which is left to Process.
bool AudioMixerEffect::RunsAsFilter() const { return IsFilter(settings.type) && !resting && !AtRest(); }

// Does the bookkeeping and set-up that Run does for a filter, without processing, so both halves
// of a pair can be prepared first.
void AudioMixerEffect::ConfigureFilter(int sampleRate) {
  const AudioEffectSettings& s = settings;
  heard.CopyValuesFrom(s);  // a filter run in a pair fades out from here too
  ran = true;
  biquad.Configure(s.type == AudioEffectType::LowPass ? BiquadKind::LowPass : BiquadKind::HighPass, s.cutoff,
                   s.resonance, sampleRate);
}

// A new setting must be added here too, or a fade-out would run with an old value of it.
void AudioEffectSettings::CopyValuesFrom(const AudioEffectSettings& other) {
  type = other.type;
  cutoff = other.cutoff;
  resonance = other.resonance;
  room = other.room;
  dryLevel = other.dryLevel;
  decayTime = other.decayTime;
  depth = other.depth;
  rate = other.rate;
  dryMix = other.dryMix;
  wetMix = other.wetMix;
}

// The settings are a parameter because a fade-out passes in heard itself; copying heard onto
// itself is then harmless.
void AudioMixerEffect::Run(const AudioEffectSettings& s, std::span<float> stereo, int sampleRate) {
  heard.CopyValuesFrom(s);
  ran = true;
  switch (s.type) {
    case AudioEffectType::LowPass:
    case AudioEffectType::HighPass:
      biquad.Configure(s.type == AudioEffectType::LowPass ? BiquadKind::LowPass : BiquadKind::HighPass, s.cutoff,
                       s.resonance, sampleRate);
      biquad.Process(stereo);
      break;
    case AudioEffectType::Reverb:
      reverb.Configure(s.decayTime, sampleRate);
      reverb.Process(stereo, MillibelsToGain(Finite(s.dryLevel, 0.0f)), MillibelsToGain(Finite(s.room, -10000.0f)));
      break;
    case AudioEffectType::Flanger:
      flanger.Configure(sampleRate);
      flanger.Process(stereo, s.depth, s.rate, Finite(s.dryMix, 0.5f), Finite(s.wetMix, 0.5f));
      break;
  }
}

// Equal ends make the ramp a constant gain. Filters keep 1, which leaves the block untouched; a
// reverb with dryLevel at -600 mB scales by about 0.5.
void AudioMixerEffect::Rest(std::span<float> stereo) const {
  float gain = 1.0f;
  if (settings.type == AudioEffectType::Reverb) gain = MillibelsToGain(Finite(settings.dryLevel, 0.0f));
  if (settings.type == AudioEffectType::Flanger) gain = Finite(settings.dryMix, 0.5f);
  ApplyGainRamp(stereo, gain, gain);
}

void AudioMixerEffect::Reset() {
  biquad.Reset();
  reverb.Reset();
  flanger.Reset();
}

// Four cases: staying at rest, staying active, entering rest and leaving it. The first two return
// early; the others run the effect once more and blend it with the dry signal.
void AudioMixerEffect::Process(std::span<float> stereo, int sampleRate) {
  const bool rest = AtRest();
  if (rest && !ran) resting = true;  // at rest from the start: nothing to fade out
  if (rest == resting) {
    if (rest) return Rest(stereo);
    return Run(settings, stereo, sampleRate);
  }
  // Into or out of rest: the block fades between the dry signal and the effect, going out as it
  // was last heard, coming back from silence (a tail left from before the rest would be stale).
  dry.assign(stereo.begin(), stereo.end());
  Rest(dry);
  if (resting) {
    Reset();
    Run(settings, stereo, sampleRate);
  } else {
    Run(heard, stereo, sampleRate);
  }
  const std::size_t frames = stereo.size() / 2;
  for (std::size_t i = 0; i < frames; ++i) {
    // The weight reaches its end on the last frame: over 4 frames t is 0.25, 0.5, 0.75, 1, so
    // entering rest ends on the pure dry signal and the next block carries on without a step.
    const float t = static_cast<float>(i + 1) / static_cast<float>(frames);
    const float wet = rest ? 1.0f - t : t;
    for (std::size_t c = 2 * i; c < 2 * i + 2; ++c) stereo[c] = dry[c] + (stereo[c] - dry[c]) * wet;
  }
  // Updated last, as the choice above depends on the state of the previous block.
  resting = rest;
}

// Pairs are taken greedily from the front: of three running filters, the first two share a pass
// and the third goes through Process.
void ProcessEffects(std::vector<AudioMixerEffect>& effects, std::span<float> stereo, int sampleRate) {
  for (std::size_t i = 0; i < effects.size(); ++i) {
    AudioMixerEffect& effect = effects[i];
    if (i + 1 < effects.size() && effect.RunsAsFilter() && effects[i + 1].RunsAsFilter()) {
      effect.ConfigureFilter(sampleRate);
      effects[i + 1].ConfigureFilter(sampleRate);
      Biquad::ProcessCascade(effect.biquad, effects[i + 1].biquad, stereo);
      // Skips the partner, which has already been processed.
      ++i;
      continue;
    }
    effect.Process(stereo, sampleRate);
  }
}

// ---- groups -----------------------------------------------------------------------------------

AudioMixerGroup::AudioMixerGroup(std::string name, AudioMixer* mixer, AudioMixerGroup* parent)
    : Asset(std::move(name)), mixer_(mixer), parent_(parent) {}

AudioMixer* AudioMixerGroup::audioMixer() const { return mixer_.Get(); }

// The limit applies to each factor, not the product: two nested groups at 10 give 100, and one
// group at 0 gives 0.
float AudioMixerGroup::effectivePitch() const {
  float rate = 1.0f;
  for (const AudioMixerGroup* g = this; g != nullptr; g = g->parent()) {
    rate *= std::clamp(Finite(g->pitch_, 1.0f), 0.0f, kMaxGroupPitch);
  }
  return rate;
}

// Caps the top only; DecibelsToGain turns the low end into silence.
float AudioMixerGroup::gain() const { return DecibelsToGain(std::min(Finite(volume_, 0.0f), kMaxGroupVolume)); }

// ---- mixer ------------------------------------------------------------------------------------

AudioMixer::AudioMixer(std::string name) : Asset(std::move(name)) {}

AudioMixer::~AudioMixer() = default;

std::unique_ptr<AudioMixer> AudioMixer::Load(const std::string& path, std::string* error) {
  const auto text = Files::ReadText(path, 4u * 1024u * 1024u);
  if (!text) {
    if (error != nullptr) *error = "cannot read mixer file '" + path + "'";
    return nullptr;
  }
  std::string parseError;
  const auto json = ParseJson(*text, &parseError);
  if (!json) {
    if (error != nullptr) *error = "mixer file '" + path + "': " + parseError;
    return nullptr;
  }
  return FromJson(*json, error);
}

// Resolved afresh on each use, since a group can be freed while its name stays exposed; null then.
// For a group target, a parameter other than "pitch" means the volume, and the builder admits just
// those two.
float* AudioMixer::Resolve(const Target& target) {
  AudioMixerGroup* group = target.group.Get();
  if (group == nullptr) return nullptr;
  if (target.effect < 0) return target.parameter == "pitch" ? &group->pitch_ : &group->volume_;
  if (static_cast<std::size_t>(target.effect) >= group->effects_.size()) return nullptr;
  return group->effects_[static_cast<std::size_t>(target.effect)].settings.Field(target.parameter);
}

float* AudioMixer::Find(std::string_view name) const {
  for (std::size_t i = 0; i < exposed_.size(); ++i) {
    // exposed_ and targets_ run in parallel, so one index serves both.
    if (exposed_[i].name == name) return Resolve(targets_[i]);
  }
  return nullptr;
}

// Also false when the target's group is gone. The value is not limited here: 50 on a volume reads
// back as 50, while gain() uses 20 dB.
bool AudioMixer::SetFloat(std::string_view name, float value) {
  float* target = Find(name);
  if (target == nullptr || !std::isfinite(value)) return false;
  *target = value;
  return true;
}

// On failure, value keeps what the caller had in it.
bool AudioMixer::GetFloat(std::string_view name, float& value) const {
  const float* target = Find(name);
  if (target == nullptr) return false;
  value = *target;
  return true;
}

AudioMixerGroup* AudioMixer::FindGroup(std::string_view name) const {
  for (const auto& h : groups_) {
    if (AudioMixerGroup* g = h.Get(); g != nullptr && g->name() == name) return g;
  }
  return nullptr;
}

std::vector<AudioMixerGroup*> AudioMixer::groups() const {
  std::vector<AudioMixerGroup*> out;
  out.reserve(groups_.size());
  for (const auto& h : groups_) {
    if (AudioMixerGroup* g = h.Get()) out.push_back(g);
  }
  return out;
}

// The swap empties owned_, so a second call returns nothing. The handles in groups_ stay, and
// lookups work for as long as the new owner keeps the groups.
std::vector<std::unique_ptr<AudioMixerGroup>> AudioMixer::ReleaseGroups() {
  std::vector<std::unique_ptr<AudioMixerGroup>> out;
  out.swap(owned_);
  return out;
}

}  // namespace engine
