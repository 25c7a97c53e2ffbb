/*
 * Turns a JSON description of a layered state machine into an AnimatorController in two passes.
 * The read helpers first copy the document into plain structs, where transitions and conditions
 * still refer to states and parameters by name. Validate then checks the whole graph and writes
 * the indexes those names stand for, so it has to run after reading and again after an edit that
 * moves states or parameters. ResolveClips comes last and turns clip paths into handles through a
 * callback. The first failure stops the work, and its message carries the path to the bad element,
 * such as the layer, state and transition number.
 */
#include "engine/animation/animator_controller.h"

#include <cmath>

#include "engine/animation/animation_json.h"
#include "engine/animation/animator_state_info.h"
#include "engine/animation/state_machine_behaviour.h"

namespace engine {
namespace aj = animation_json;

namespace {

using Type = AnimatorControllerParameterType;
using Mode = AnimatorConditionMode;

// An absent key counts as success and leaves out as it was, so callers preset the default. A value
// that is not a string is reported just like an unknown enum name.
template <class E>
bool ReadEnum(const Json& object, std::string_view key, E& out, std::string_view where, std::string& error) {
  const Json* v = FindIgnoreCase(object, key);
  if (v == nullptr) return true;
  std::optional<E> e = v->is_string() ? EnumFromString<E>(v->get_ref<const std::string&>(), true) : std::nullopt;
  if (!e) return aj::Fail(error, where, "bad \"" + std::string(key) + "\"");
  out = *e;
  return true;
}

bool ReadParameter(const Json& j, AnimatorControllerParameter& p, const std::string& where, std::string& error) {
  if (!j.is_object()) return aj::Fail(error, where, "a parameter must be an object");
  if (!aj::OptionalString(j, "name", p.name, where, error) || !ReadEnum(j, "type", p.type, where, error)) return false;
  // ReadEnum accepts a missing key, so the requirement for a type is enforced here; otherwise the
  // parameter would silently keep the type it was constructed with.
  if (FindIgnoreCase(j, "type") == nullptr) return aj::Fail(error, where, "a parameter needs a \"type\"");
  switch (p.type) {
    case Type::Float: return aj::OptionalFloat(j, "default", p.defaultFloat, where, error);
    case Type::Int: return aj::OptionalInt(j, "default", p.defaultInt, where, error);
    case Type::Bool: return aj::OptionalBool(j, "default", p.defaultBool, where, error);
    // A trigger has no starting value to read, so a "default" key on it is ignored rather than
    // rejected.
    case Type::Trigger: return true;
  }
  return true;
}

bool ReadTransition(const Json& j, AnimatorStateTransition& t, const std::string& where, std::string& error) {
  if (!j.is_object()) return aj::Fail(error, where, "a transition must be an object");
  // Writing an exit time implies using it. This must precede the read of "hasExitTime", which can
  // override it: {"exitTime": 0.9} gives true, while adding "hasExitTime": false gives false and
  // still stores 0.9.
  t.hasExitTime = FindIgnoreCase(j, "exitTime") != nullptr;
  if (!aj::OptionalString(j, "destination", t.destination, where, error) ||
      !aj::OptionalBool(j, "hasExitTime", t.hasExitTime, where, error) ||
      !aj::OptionalFloat(j, "exitTime", t.exitTime, where, error) ||
      !aj::OptionalFloat(j, "duration", t.duration, where, error) ||
      !aj::OptionalFloat(j, "offset", t.offset, where, error) ||
      !aj::OptionalBool(j, "canTransitionToSelf", t.canTransitionToSelf, where, error)) {
    return false;
  }
  const Json* conditions = FindIgnoreCase(j, "conditions");
  // No conditions is accepted at this stage; CheckTransition later rejects the transition if it
  // has no exit time either.
  if (conditions == nullptr) return true;
  if (!conditions->is_array()) return aj::Fail(error, where, "\"conditions\" must be an array");
  for (std::size_t i = 0; i < conditions->size(); ++i) {
    const Json& c = (*conditions)[i];
    const std::string at = where + " condition " + std::to_string(i);
    if (!c.is_object()) return aj::Fail(error, at, "a condition must be an object");
    AnimatorCondition cond;
    if (!aj::OptionalString(c, "parameter", cond.parameter, at, error) || !ReadEnum(c, "mode", cond.mode, at, error) ||
        !aj::OptionalFloat(c, "threshold", cond.threshold, at, error)) {
      return false;
    }
    t.conditions.push_back(std::move(cond));
  }
  return true;
}

// Appends in document order. The order matters at run time, because the animator takes the first
// transition whose conditions hold.
bool ReadTransitions(const Json& j, std::string_view key, std::vector<AnimatorStateTransition>& out,
                     const std::string& where, std::string& error) {
  const Json* list = FindIgnoreCase(j, key);
  if (list == nullptr) return true;
  if (!list->is_array()) return aj::Fail(error, where, "\"" + std::string(key) + "\" must be an array");
  for (std::size_t i = 0; i < list->size(); ++i) {
    AnimatorStateTransition t;
    if (!ReadTransition((*list)[i], t, where + " transition " + std::to_string(i), error)) return false;
    out.push_back(std::move(t));
  }
  return true;
}

// Keeps each behaviour as a type name plus its remaining settings as JSON text. No behaviour
// object is built here; Validate parses the text again and tries to create one.
bool ReadBehaviours(const Json& j, AnimatorState& s, const std::string& where, std::string& error) {
  const Json* list = FindIgnoreCase(j, "behaviours");
  if (list == nullptr) return true;
  if (!list->is_array()) return aj::Fail(error, where, "\"behaviours\" must be an array");
  for (std::size_t i = 0; i < list->size(); ++i) {
    const Json& b = (*list)[i];
    const std::string at = where + " behaviour " + std::to_string(i);
    if (!b.is_object()) return aj::Fail(error, at, "a behaviour must be an object");
    StateBehaviourEntry def;
    if (!aj::OptionalString(b, "type", def.type, at, error)) return false;
    // The entry is const, so the type key is removed from a copy; what is left is what the
    // behaviour receives as settings.
    Json settings = b;
    settings.erase("type");
    def.settings = DumpJson(settings);
    s.behaviours.push_back(std::move(def));
  }
  return true;
}

}  // namespace

AnimatorController::AnimatorController(std::string name) : Asset(std::move(name)) {}
AnimatorController::~AnimatorController() = default;

// Returns the first exact, case-sensitive match, or -1. Validate relies on getting the first match
// to detect duplicate names.
int AnimatorController::FindParameter(std::string_view name) const {
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

// Hashes the parameter names anew on every call, so the cost grows with their number and length.
// If two names share a hash, the earlier parameter is returned.
int AnimatorController::FindParameter(int nameHash) const {
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (AnimatorStringToHash(parameters[i].name) == nameHash) return static_cast<int>(i);
  }
  return -1;
}

namespace {

// Binds the condition to its parameter by index and checks that the mode suits the type. The index
// stays valid only while the parameter list keeps its order.
bool CheckCondition(const AnimatorController& c, AnimatorCondition& cond, const std::string& where,
                    std::string& error) {
  cond.parameterIndex = c.FindParameter(cond.parameter);
  if (cond.parameterIndex < 0) return aj::Fail(error, where, "unknown parameter '" + cond.parameter + "'");
  const Type type = c.parameters[cond.parameterIndex].type;
  const bool switchMode = cond.mode == Mode::If || cond.mode == Mode::IfNot;
  const bool switchType = type == Type::Bool || type == Type::Trigger;
  const bool compare = cond.mode == Mode::Greater || cond.mode == Mode::Less;
  // Bool and Trigger take only If and IfNot. Int takes every mode except those two, and Float only
  // Greater or Less. So a Float with Greater gives !switchMode true and compare true and passes,
  // while a Bool with Greater fails because switchMode is false.
  const bool fits = switchType ? switchMode : (!switchMode && (type == Type::Int || compare));
  if (!fits) {
    return aj::Fail(error, where,
                    "mode " + EnumToString(cond.mode) + " does not apply to the " + EnumToString(type) + " '" +
                        cond.parameter + "'");
  }
  return true;
}

// Binds a transition to a state of its own layer, so a destination in another layer counts as
// unknown. Validate must have checked the state names first.
bool CheckTransition(const AnimatorController& c, const AnimatorControllerLayer& layer, AnimatorStateTransition& t,
                     const std::string& where, std::string& error) {
  t.destinationIndex = -1;
  // The loop does not stop at a match, so a later state of the same name would win; Validate has
  // already ruled out duplicates. It has also ruled out empty names, which makes a missing
  // destination fail below.
  for (std::size_t i = 0; i < layer.states.size(); ++i) {
    if (layer.states[i].name == t.destination) t.destinationIndex = static_cast<int>(i);
  }
  if (t.destinationIndex < 0) return aj::Fail(error, where, "unknown destination state '" + t.destination + "'");
  // With neither an exit time nor conditions there would be nothing to decide when the transition
  // is taken.
  if (!t.hasExitTime && t.conditions.empty()) {
    return aj::Fail(error, where, "a transition needs conditions or an exit time");
  }
  // NaN compares false with 0, so the sign tests alone would let it through; isfinite catches it.
  // The exit time is checked even when hasExitTime is false. A duration of 0 is allowed.
  if (!std::isfinite(t.exitTime) || t.exitTime < 0.0f || t.duration < 0.0f || !std::isfinite(t.duration)) {
    return aj::Fail(error, where, "exit time and duration must not be negative");
  }
  for (std::size_t i = 0; i < t.conditions.size(); ++i) {
    if (!CheckCondition(c, t.conditions[i], where + " condition " + std::to_string(i), error)) return false;
  }
  return true;
}

}  // namespace

// Besides checking, this writes defaultStateIndex, destinationIndex and parameterIndex. It returns
// at the first problem, so after a failure some indexes may be new and others stale. The caller's
// error string is written only on failure and may be null.
bool AnimatorController::Validate(std::string* error) {
  std::string err;
  // Used after a comma: aj::Fail writes err first, then fail() copies it to the caller and
  // supplies the return value.
  auto fail = [&] {
    if (error != nullptr) *error = err;
    return false;
  };
  const std::string where = "controller '" + name() + "'";
  for (std::size_t i = 0; i < parameters.size(); ++i) {
    if (parameters[i].name.empty()) return aj::Fail(err, where, "parameter " + std::to_string(i) + " has no name"), fail();
    // FindParameter returns the first match, so a repeated name shows up as a different index: if
    // entries 0 and 2 are both "speed", the lookup for 2 returns 0.
    if (FindParameter(parameters[i].name) != static_cast<int>(i)) {
      return aj::Fail(err, where, "parameter '" + parameters[i].name + "' is declared twice"), fail();
    }
  }
  if (layers.empty()) return aj::Fail(err, where, "needs at least one layer"), fail();
  for (auto& layer : layers) {
    const std::string at = where + " layer '" + layer.name + "'";
    if (layer.states.empty()) return aj::Fail(err, at, "has no states"), fail();
    // No default state named means the first state. Otherwise -1 marks the name as not found until
    // the loop below meets it.
    layer.defaultStateIndex = layer.defaultState.empty() ? 0 : -1;
    // This loop has to finish before any transition is checked, because a transition may lead to a
    // state listed later and its lookup depends on unique names.
    for (std::size_t i = 0; i < layer.states.size(); ++i) {
      const auto& s = layer.states[i];
      if (s.name.empty()) return aj::Fail(err, at, "state " + std::to_string(i) + " has no name"), fail();
      for (std::size_t k = 0; k < i; ++k) {
        if (layer.states[k].name == s.name) return aj::Fail(err, at, "state '" + s.name + "' is declared twice"), fail();
      }
      if (s.name == layer.defaultState) layer.defaultStateIndex = static_cast<int>(i);
    }
    if (layer.defaultStateIndex < 0) return aj::Fail(err, at, "unknown default state '" + layer.defaultState + "'"), fail();
    for (auto& s : layer.states) {
      // Zero and negative speeds pass; only infinities and NaN are refused.
      if (!std::isfinite(s.speed)) return aj::Fail(err, at + " state '" + s.name + "'", "bad speed"), fail();
      for (std::size_t i = 0; i < s.transitions.size(); ++i) {
        const std::string tat = at + " state '" + s.name + "' transition " + std::to_string(i);
        if (!CheckTransition(*this, layer, s.transitions[i], tat, err)) return fail();
      }
      for (const auto& b : s.behaviours) {
        std::optional<Json> settings = ParseJson(b.settings, &err);
        // Creates the behaviour as a trial and drops it at once, so an unknown type or bad
        // settings are reported while loading instead of when an animator starts. The settings are
        // dereferenced only if they parsed.
        if (!settings || !StateMachineBehaviour::Create(b.type, *settings, &err)) {
          return aj::Fail(err, at + " state '" + s.name + "'", err), fail();
        }
      }
    }
    for (std::size_t i = 0; i < layer.anyStateTransitions.size(); ++i) {
      if (!CheckTransition(*this, layer, layer.anyStateTransitions[i], at + " any-state transition " + std::to_string(i),
                           err)) {
        return fail();
      }
    }
  }
  return true;
}

// Fills in clips for states that have a path but no clip yet, so it can be called again after a
// failure and will look up only the ones still missing. States resolved before the failure keep
// their clips.
bool AnimatorController::ResolveClips(const ClipResolver& resolver, std::string* error) {
  for (auto& layer : layers) {
    for (auto& s : layer.states) {
      if (s.clipPath.empty() || s.clip) continue;
      // An empty resolver yields no clip, so it fails as soon as one state still needs a lookup
      // and succeeds if none does.
      AnimationClip* c = resolver ? resolver(s.clipPath) : nullptr;
      if (c == nullptr) {
        if (error != nullptr) *error = "controller '" + name() + "' state '" + s.name + "': no clip '" + s.clipPath + "'";
        return false;
      }
      // Only a handle is stored and the clip is not added to ownedClips_, so this controller does
      // not take over its lifetime.
      s.clip = Handle<AnimationClip>(c);
    }
  }
  return true;
}

// Returns null on failure, and the half-built controller is destroyed with its inline clips.
// Parameters are optional, but a layers array is required.
std::unique_ptr<AnimatorController> AnimatorController::FromJson(const Json& json, std::string* error,
                                                                 const ClipResolver& resolver) {
  std::string err;
  auto fail = [&]() -> std::unique_ptr<AnimatorController> {
    if (error != nullptr) *error = err;
    return nullptr;
  };
  if (!json.is_object()) return aj::Fail(err, "controller", "must be an object"), fail();
  auto c = std::make_unique<AnimatorController>(GetOr(json, "name", ""));
  const std::string where = "controller '" + c->name() + "'";
  if (const Json* params = FindIgnoreCase(json, "parameters"); params != nullptr) {
    if (!params->is_array()) return aj::Fail(err, where, "\"parameters\" must be an array"), fail();
    for (std::size_t i = 0; i < params->size(); ++i) {
      AnimatorControllerParameter p;
      if (!ReadParameter((*params)[i], p, where + " parameter " + std::to_string(i), err)) return fail();
      c->parameters.push_back(std::move(p));
    }
  }
  const Json* layers = FindIgnoreCase(json, "layers");
  // An empty array gets past this test and is rejected by Validate.
  if (layers == nullptr || !layers->is_array()) return aj::Fail(err, where, "needs a \"layers\" array"), fail();
  for (std::size_t li = 0; li < layers->size(); ++li) {
    const Json& lj = (*layers)[li];
    const std::string at = where + " layer " + std::to_string(li);
    if (!lj.is_object()) return aj::Fail(err, at, "a layer must be an object"), fail();
    AnimatorControllerLayer layer;
    // Set before reading so that a given name replaces it. Unnamed layers become "Base Layer",
    // "Layer 1", "Layer 2" and so on.
    layer.name = li == 0 ? "Base Layer" : "Layer " + std::to_string(li);
    if (!aj::OptionalString(lj, "name", layer.name, at, err) ||
        !aj::OptionalFloat(lj, "weight", layer.defaultWeight, at, err) ||
        !ReadEnum(lj, "blending", layer.blendingMode, at, err) ||
        !aj::OptionalString(lj, "defaultState", layer.defaultState, at, err) ||
        !ReadTransitions(lj, "anyStateTransitions", layer.anyStateTransitions, at, err)) {
      return fail();
    }
    if (const Json* mask = FindIgnoreCase(lj, "mask"); mask != nullptr) {
      if (!mask->is_array()) return aj::Fail(err, at, "\"mask\" must be an array of paths"), fail();
      for (const Json& m : *mask) {
        if (!m.is_string()) return aj::Fail(err, at, "\"mask\" must be an array of paths"), fail();
        layer.mask.push_back(m.get<std::string>());
      }
    }
    const Json* states = FindIgnoreCase(lj, "states");
    if (states == nullptr || !states->is_array()) return aj::Fail(err, at, "needs a \"states\" array"), fail();
    for (std::size_t si = 0; si < states->size(); ++si) {
      const Json& sj = (*states)[si];
      const std::string sat = at + " state " + std::to_string(si);
      if (!sj.is_object()) return aj::Fail(err, sat, "a state must be an object"), fail();
      AnimatorState s;
      bool loop = false;
      if (!aj::OptionalString(sj, "name", s.name, sat, err) || !aj::OptionalString(sj, "tag", s.tag, sat, err) ||
          !aj::OptionalFloat(sj, "speed", s.speed, sat, err) || !aj::OptionalBool(sj, "loop", loop, sat, err) ||
          !ReadTransitions(sj, "transitions", s.transitions, sat, err) || !ReadBehaviours(sj, s, sat, err)) {
        return fail();
      }
      // The state's loop setting has more than two cases: 1 or 0 when the key is written,
      // otherwise its initial value. The separate bool alone could not tell an absent key from
      // false.
      if (FindIgnoreCase(sj, "loop") != nullptr) s.loop = loop ? 1 : 0;
      // An object is an inline clip built now; a string is a path left for ResolveClips. A state
      // without a clip is accepted too.
      if (const Json* clip = FindIgnoreCase(sj, "clip"); clip != nullptr) {
        if (clip->is_object()) {
          auto inlineClip = AnimationClip::FromJson(*clip, &err);
          if (!inlineClip) return aj::Fail(err, sat, err), fail();
          // An unnamed inline clip takes the state's name, which has already been read above.
          if (inlineClip->name().empty()) inlineClip->SetName(s.name);
          // The handle must be taken before the move, which leaves inlineClip null. The clip
          // itself stays at the same address, now owned by the controller.
          s.clip = Handle<AnimationClip>(inlineClip.get());
          c->ownedClips_.push_back(std::move(inlineClip));
        } else if (clip->is_string()) {
          s.clipPath = clip->get<std::string>();
        } else {
          return aj::Fail(err, sat, "\"clip\" must be a path or a clip"), fail();
        }
      }
      layer.states.push_back(std::move(s));
    }
    c->layers.push_back(std::move(layer));
  }
  // Validation comes first so that the resolver is not asked to find clips for a broken
  // controller.
  if (!c->Validate(&err)) return fail();
  // Without a resolver the paths stay unresolved and loading still succeeds; ResolveClips can then
  // be called later.
  if (resolver && !c->ResolveClips(resolver, &err)) return fail();
  return c;
}

}  // namespace engine
