// Building a mixer from its JSON description. Every problem is reported with the place it was
// found; nothing half-built escapes.
#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/audio/audio_mixer.h"
#include "engine/platform/json.h"

namespace engine {

// Builds one mixer, then is done with. The mixer under construction sits in mixer_ and is handed
// out only when every part has been accepted; the first problem destroys it.
class AudioMixerBuilder {
 public:
  explicit AudioMixerBuilder(std::string* error) : error_(error) {}

  std::unique_ptr<AudioMixer> Build(const Json& json) {
    if (!json.is_object()) return Fail("a mixer description must be a JSON object");
    // The type may be left out, but if given it must match exactly.
    if (const Json* type = FindIgnoreCase(json, "type"); type != nullptr && *type != "AudioMixer") {
      return Fail("not an AudioMixer description");
    }
    std::string name = "AudioMixer";
    if (!ReadString(json, "name", name, "mixer")) return nullptr;
    mixer_.reset(new AudioMixer(name));
    const Json* groups = FindIgnoreCase(json, "groups");
    if (groups == nullptr || !groups->is_array() || groups->empty()) return Fail("'groups' must list at least one group");
    if (groups->size() > AudioMixer::kMaxGroups) return Fail("too many groups");
    // List order matters: a group looks for its parent among those already added.
    for (const Json& g : *groups) {
      if (!AddGroup(g)) return nullptr;
    }
    // Comes after the groups, because exposed names are bound to finished groups and effects.
    if (const Json* exposed = FindIgnoreCase(json, "exposedParameters"); exposed != nullptr) {
      if (!exposed->is_array()) return Fail("'exposedParameters' must be a list");
      if (exposed->size() > AudioMixer::kMaxExposedParameters) return Fail("too many exposed parameters");
      for (const Json& p : *exposed) {
        if (!AddExposed(p)) return nullptr;
      }
    }
    // A member is not moved implicitly on return, and a unique_ptr cannot be copied.
    return std::move(mixer_);
  }

 private:
  // The null result becomes an empty unique_ptr in Build, while bool helpers follow the call with
  // a comma and false. Since mixer_ is null afterwards, callers must return at once without using
  // it.
  std::nullptr_t Fail(const std::string& why) {
    if (error_ != nullptr) *error_ = "AudioMixer: " + why;
    mixer_.reset();
    return nullptr;
  }

  // A missing key is no error: out keeps the default the caller put there.
  bool ReadString(const Json& object, const char* key, std::string& out, const std::string& where) {
    const Json* v = FindIgnoreCase(object, key);
    if (v == nullptr) return true;
    if (!v->is_string()) return Fail(where + ": '" + key + "' must be text"), false;
    out = v->get<std::string>();
    return true;
  }

  bool ReadNumber(const Json& object, const char* key, float& out, const std::string& where) {
    const Json* v = FindIgnoreCase(object, key);
    if (v == nullptr) return true;
    // A value of the wrong type becomes NaN, so a single test below rejects it together with
    // numbers out of range.
    const double d = v->is_number() ? v->get<double>() : std::nan("");
    // Tested as a double before narrowing: 1e39 is a finite double but exceeds the float maximum
    // of about 3.4e38.
    if (!std::isfinite(d) || std::fabs(d) > std::numeric_limits<float>::max()) {
      return Fail(where + ": '" + key + "' must be a number"), false;
    }
    out = static_cast<float>(d);
    return true;
  }

  bool AddGroup(const Json& g) {
    if (!g.is_object()) return Fail("every group must be an object"), false;
    std::string name, parentName;
    // The name is read first, so the message about a bad parent can already quote it.
    if (!ReadString(g, "name", name, "group") || !ReadString(g, "parent", parentName, "group '" + name + "'")) return false;
    const std::string where = "group '" + name + "'";
    if (name.empty()) return Fail("every group needs a name"), false;
    // In asset references '#' separates the file from the group name.
    if (name.find('#') != std::string::npos) return Fail(where + ": '#' cannot be part of a group name"), false;
    if (mixer_->FindGroup(name) != nullptr) return Fail("two groups are named '" + name + "'"), false;
    AudioMixerGroup* parent = nullptr;
    if (mixer_->owned_.empty()) {
      if (!parentName.empty()) return Fail(where + ": the first group is the root and has no parent"), false;
    } else {
      // The new group is not registered yet, so it cannot be its own parent. With parents always
      // listed earlier no cycle can form, and walks up the tree come to an end. A group that names
      // no parent fails here too, as no stored group has an empty name.
      parent = mixer_->FindGroup(parentName);
      if (parent == nullptr) return Fail(where + ": its parent must be a group listed before it"), false;
    }
    std::unique_ptr<AudioMixerGroup> group(new AudioMixerGroup(name, mixer_.get(), parent));
    if (!ReadNumber(g, "volume", group->volume_, where) || !ReadNumber(g, "pitch", group->pitch_, where)) return false;
    if (const Json* effects = FindIgnoreCase(g, "effects"); effects != nullptr) {
      if (!effects->is_array()) return Fail(where + ": 'effects' must be a list"), false;
      if (effects->size() > AudioMixer::kMaxEffectsPerGroup) return Fail(where + ": too many effects"), false;
      for (const Json& e : *effects) {
        if (!AddEffect(*group, e, where)) return false;
      }
    }
    // The handle is taken before the move, which leaves group null.
    mixer_->groups_.emplace_back(group.get());
    mixer_->owned_.push_back(std::move(group));
    return true;
  }

  bool AddEffect(AudioMixerGroup& group, const Json& e, const std::string& where) {
    if (!e.is_object()) return Fail(where + ": every effect must be an object"), false;
    std::string typeName;
    if (!ReadString(e, "type", typeName, where)) return false;
    const auto type = EnumFromString<AudioEffectType>(typeName, true);
    if (!type) return Fail(where + ": unknown effect type '" + typeName + "'"), false;
    AudioMixerEffect effect;
    AudioEffectSettings& s = effect.settings;
    s.type = *type;
    // The default name is set before reading, so two low-passes without names clash below; at
    // least one must be given its own.
    s.name = EnumToString(*type);
    // The general default of 22000 Hz would make a high-pass remove nearly everything.
    if (*type == AudioEffectType::HighPass) s.cutoff = 10.0f;
    const std::string at = where + " effect '" + typeName + "'";
    if (!ReadString(e, "name", s.name, at)) return false;
    // Going through the settings of all types catches one on the wrong type, such as "room" on a
    // LowPass. Keys outside this list are not looked at.
    for (const char* key : {"cutoff", "resonance", "room", "dryLevel", "decayTime", "depth", "rate", "dryMix", "wetMix"}) {
      if (FindIgnoreCase(e, key) == nullptr) continue;
      float* field = s.Field(key);
      if (field == nullptr) return Fail(at + ": a " + EnumToString(*type) + " has no '" + key + "'"), false;
      if (!ReadNumber(e, key, *field, at)) return false;
    }
    for (const AudioMixerEffect& other : group.effects_) {
      if (other.settings.name == s.name) return Fail(where + ": two effects are named '" + s.name + "'"), false;
    }
    group.effects_.push_back(std::move(effect));
    return true;
  }

  // Checks that the whole path exists, so that Resolve finds a setting for each stored target
  // while its group lives.
  bool ResolveTarget(const AudioMixerExposedParameter& p, const std::string& where, AudioMixer::Target& target) {
    AudioMixerGroup* group = mixer_->FindGroup(p.group);
    if (group == nullptr) return Fail(where + ": no group '" + p.group + "'"), false;
    target = {group, -1, p.parameter};
    if (p.effect.empty()) {
      if (p.parameter == "volume" || p.parameter == "pitch") return true;
      return Fail(where + ": a group has only 'volume' and 'pitch'"), false;
    }
    for (std::size_t i = 0; i < group->effects_.size(); ++i) {
      if (group->effects_[i].settings.name != p.effect) continue;
      // An index is kept rather than a pointer, so effects_ must not be reordered or shortened
      // afterwards.
      target.effect = static_cast<int>(i);
      if (group->effects_[i].settings.Field(p.parameter) != nullptr) return true;
      return Fail(where + ": effect '" + p.effect + "' has no '" + p.parameter + "'"), false;
    }
    return Fail(where + ": group '" + p.group + "' has no effect '" + p.effect + "'"), false;
  }

  bool AddExposed(const Json& j) {
    if (!j.is_object()) return Fail("every exposed parameter must be an object"), false;
    AudioMixerExposedParameter p;
    if (!ReadString(j, "name", p.name, "exposed parameter")) return false;
    const std::string where = "exposed parameter '" + p.name + "'";
    if (!ReadString(j, "group", p.group, where) || !ReadString(j, "effect", p.effect, where) ||
        !ReadString(j, "parameter", p.parameter, where)) {
      return false;
    }
    if (p.name.empty()) return Fail("every exposed parameter needs a name"), false;
    // Find can stand for a duplicate test because each target stored so far resolves while the
    // builder holds the groups.
    if (mixer_->Find(p.name) != nullptr) return Fail("two exposed parameters are named '" + p.name + "'"), false;
    AudioMixer::Target target;
    if (!ResolveTarget(p, where, target)) return false;
    float* value = AudioMixer::Resolve(target);
    // Two names on one setting would break reading back the value set by each name.
    for (const AudioMixer::Target& other : mixer_->targets_) {
      // Comparing addresses finds the same setting whichever way it was named. The addresses hold
      // still because no group or effect is added at this stage.
      if (AudioMixer::Resolve(other) == value) return Fail(where + ": its setting is already exposed under another name"), false;
    }
    // The default is whatever the group or effect was built with: 22000 for a low-pass cut-off not
    // given in the file.
    p.defaultValue = *value;
    // Both lists must grow together, as Find uses one index for the two.
    mixer_->exposed_.push_back(std::move(p));
    mixer_->targets_.push_back(std::move(target));
    return true;
  }

  std::string* error_;
  // Null until the name has been read, and again after a failure or a finished build.
  std::unique_ptr<AudioMixer> mixer_;
};

std::unique_ptr<AudioMixer> AudioMixer::FromJson(const Json& json, std::string* error) {
  return AudioMixerBuilder(error).Build(json);
}

}  // namespace engine
