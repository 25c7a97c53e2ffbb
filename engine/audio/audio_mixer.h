#pragma once
// Mixer assets: a tree of groups that sources route to. Each group sums what reaches it, runs
// its effects in order, scales by its volume and passes the result to its parent; the root
// group goes to the output. A group's pitch multiplies the playback rate of every source routed
// to it or to a group below it. Named "exposed" parameters let game code set one group volume,
// pitch or effect setting by name. Described in JSON (see AudioMixer::FromJson).
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio_dsp.h"
#include "engine/base/text.h"
#include "engine/platform/json_fwd.h"
#include "engine/scene/asset.h"

namespace engine {

class AudioMixer;

enum class AudioEffectType { LowPass = 0, HighPass = 1, Reverb = 2, Flanger = 3 };
ENGINE_ENUM_NAMES(AudioEffectType, {AudioEffectType::LowPass, "LowPass"}, {AudioEffectType::HighPass, "HighPass"},
                  {AudioEffectType::Reverb, "Reverb"}, {AudioEffectType::Flanger, "Flanger"})

// The stored settings of one effect; each type reads only its own fields.
struct AudioEffectSettings {
  AudioEffectType type = AudioEffectType::LowPass;
  std::string name;              // unique in its group; the type's name when not given
  float cutoff = 22000.0f;       // LowPass, HighPass: Hz (a high-pass defaults to 10)
  float resonance = 0.7071f;     // LowPass, HighPass: Q; 0.707 has no peak
  float room = -10000.0f;        // Reverb: level of the tail in millibels, -10000 (off) .. 2000
  float dryLevel = 0.0f;         // Reverb: level of the dry signal in millibels
  float decayTime = 1.5f;        // Reverb: seconds for the tail to fall by 60 dB
  float depth = 0.0f;            // Flanger: 0 .. 1
  float rate = 0.5f;             // Flanger: sweeps per second
  float dryMix = 0.5f;           // Flanger
  float wetMix = 0.5f;           // Flanger

  template <class V>
  void Visit(V& v) {
    v("type", type);
    v("name", name);
    v("cutoff", cutoff);
    v("resonance", resonance);
    v("room", room);
    v("dryLevel", dryLevel);
    v("decayTime", decayTime);
    v("depth", depth);
    v("rate", rate);
    v("dryMix", dryMix);
    v("wetMix", wetMix);
  }

  // The field a parameter name stands for, or null when this type has no such field.
  float* Field(std::string_view parameter);
  // Every setting but the name (which would allocate).
  void CopyValuesFrom(const AudioEffectSettings& other);
};

// One effect of a group: its settings and its signal state. An effect that changes nothing
// audible (a filter at its defaults, a reverb or flanger whose wet level is 0) is skipped; going
// in or out of that rest takes one block's crossfade, and it comes back from silence.
struct AudioMixerEffect {
  AudioEffectSettings settings;
  Biquad biquad;
  Reverb reverb;
  Flanger flanger;
  bool resting = false;    // skipped since the last block
  std::vector<float> dry;  // the block before the effect, while crossfading
  AudioEffectSettings heard;  // the last settings it ran with, to fade out from
  bool ran = false;           // heard holds something

  template <class V>
  void Visit(V& v) {
    settings.Visit(v);
  }
  void Process(std::span<float> stereo, int sampleRate);
  // A filter that runs in full this block: neither resting nor crossfading.
  bool RunsAsFilter() const;
  // Sets the filter up for this block's settings, before it runs in a pair.
  void ConfigureFilter(int sampleRate);

 private:
  bool AtRest() const;
  void Run(const AudioEffectSettings& s, std::span<float> stereo, int sampleRate);
  // What the effect at rest makes of the signal: the dry level alone.
  void Rest(std::span<float> stereo) const;
  void Reset();
};

// Runs a group's effects in order over its block, two filters in a row in one pass.
void ProcessEffects(std::vector<AudioMixerEffect>& effects, std::span<float> stereo, int sampleRate);

struct AudioGroupState;

// A name bound to a group's "volume" (dB) or "pitch", or to a field of one of its effects.
struct AudioMixerExposedParameter {
  std::string name;
  std::string group;
  std::string effect;     // empty for the group's own volume or pitch
  std::string parameter;  // "volume", "pitch", or an effect field ("cutoff", "room", "depth"...)
  float defaultValue = 0.0f;

  template <class V>
  void Visit(V& v) {
    v("name", name);
    v("group", group);
    v("effect", effect);
    v("parameter", parameter);
    v("defaultValue", defaultValue);
  }
};

class AudioMixerGroup final : public Asset {
  ENGINE_OBJECT(AudioMixerGroup, Asset)

 public:
  AudioMixer* audioMixer() const;
  AudioMixerGroup* parent() const { return parent_.Get(); }
  float volume() const { return volume_; }  // dB
  float pitch() const { return pitch_; }
  // The playback-rate multiplier for sources routed here: this group's pitch times its
  // ancestors', each kept inside [0, 10].
  float effectivePitch() const;
  const std::vector<AudioMixerEffect>& effects() const { return effects_; }
  // The volume as a gain, kept at or below +20 dB.
  float gain() const;

  template <class V>
  void Visit(V& v) {
    v("volume", volume_);
    v("pitch", pitch_);
    v("effects", effects_);
  }

 private:
  friend class AudioMixer;
  friend class AudioMixerBuilder;
  friend class AudioSystem;
  AudioMixerGroup(std::string name, AudioMixer* mixer, AudioMixerGroup* parent);

  Handle<AudioMixer> mixer_;
  Handle<AudioMixerGroup> parent_;
  float volume_ = 0.0f;
  float pitch_ = 1.0f;
  std::vector<AudioMixerEffect> effects_;  // the settings; the mix keeps its own signal state
  std::shared_ptr<AudioGroupState> renderState_;
};

class AudioMixer final : public Asset {
  ENGINE_OBJECT(AudioMixer, Asset)

 public:
  // Limits on a description, so a hostile file cannot make an unbounded mixer.
  static constexpr std::size_t kMaxGroups = 256;
  static constexpr std::size_t kMaxEffectsPerGroup = 16;
  static constexpr std::size_t kMaxExposedParameters = 256;

  // A mixer from its JSON description; null with a reason in *error when it is not valid:
  //   {"type": "AudioMixer", "name": "Music",
  //    "groups": [{"name": "Master", "volume": 0, "pitch": 1,
  //                "effects": [{"type": "LowPass", "name": "Lowpass", "cutoff": 22000}]},
  //               {"name": "Music", "parent": "Master"}],
  //    "exposedParameters": [{"name": "lowpassfreq", "group": "Master", "effect": "Lowpass",
  //                           "parameter": "cutoff"}]}
  // The first group is the root; every other group names a parent listed before it.
  static std::unique_ptr<AudioMixer> FromJson(const Json& json, std::string* error);
  // Reads and parses the file, then FromJson.
  static std::unique_ptr<AudioMixer> Load(const std::string& path, std::string* error);
  ~AudioMixer() override;

  // Sets an exposed parameter; false for an unknown name or a value that is not finite.
  // Values are stored as given and kept inside the target's range where they are used.
  bool SetFloat(std::string_view name, float value);
  // The last value set by name, else the asset's value. False for an unknown name.
  bool GetFloat(std::string_view name, float& value) const;

  // The root group, or null once it is gone.
  AudioMixerGroup* masterGroup() const { return groups_.empty() ? nullptr : groups_.front().Get(); }
  // The first group with this name, or null.
  AudioMixerGroup* FindGroup(std::string_view name) const;
  // Parents before children.
  std::vector<AudioMixerGroup*> groups() const;
  // Hands the groups to another owner: the asset database keeps them as sub-assets named after
  // the groups, so references such as "music.mixer.json#Music" find them. The mixer goes on
  // using them; a group that is freed early is simply left out of the mix.
  std::vector<std::unique_ptr<AudioMixerGroup>> ReleaseGroups();
  const std::vector<AudioMixerExposedParameter>& exposedParameters() const { return exposed_; }

  template <class V>
  void Visit(V& v) {
    v("exposedParameters", exposed_);
  }

 private:
  friend class AudioMixerBuilder;
  // Where an exposed parameter's value lives: a group's volume or pitch (effect < 0), or an
  // effect's field.
  struct Target {
    Handle<AudioMixerGroup> group;
    int effect = -1;
    std::string parameter;
  };

  explicit AudioMixer(std::string name);
  static float* Resolve(const Target& target);
  float* Find(std::string_view name) const;

  std::vector<Handle<AudioMixerGroup>> groups_;
  std::vector<std::unique_ptr<AudioMixerGroup>> owned_;  // until ReleaseGroups
  std::vector<AudioMixerExposedParameter> exposed_;
  std::vector<Target> targets_;  // one per exposed parameter
};

}  // namespace engine
