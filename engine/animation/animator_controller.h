#pragma once
// The state machine an Animator runs, as data: parameters, layers of states with clips, and
// transitions guarded by conditions and exit times. Read from JSON; shared by every animator
// that uses it (each keeps its own parameter values and state).
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/base/object.h"
#include "engine/base/text.h"
#include "engine/platform/json_fwd.h"
#include "engine/scene/asset.h"

namespace engine {

enum class AnimatorControllerParameterType { Float = 1, Int = 3, Bool = 4, Trigger = 9 };
ENGINE_ENUM_NAMES(AnimatorControllerParameterType, {AnimatorControllerParameterType::Float, "Float"},
                  {AnimatorControllerParameterType::Int, "Int"}, {AnimatorControllerParameterType::Bool, "Bool"},
                  {AnimatorControllerParameterType::Trigger, "Trigger"})

struct AnimatorControllerParameter {
  std::string name;
  AnimatorControllerParameterType type = AnimatorControllerParameterType::Float;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
  bool defaultBool = false;

  template <class V>
  void Visit(V& v) {
    v("name", name);
    v("type", type);
    v("defaultFloat", defaultFloat);
    v("defaultInt", defaultInt);
    v("defaultBool", defaultBool);
  }
};

// If / IfNot: a bool is true / false, a trigger is pending / not. Greater / Less: a float or int
// against threshold. Equals / NotEqual: an int against threshold.
enum class AnimatorConditionMode { If = 1, IfNot = 2, Greater = 3, Less = 4, Equals = 6, NotEqual = 7 };
ENGINE_ENUM_NAMES(AnimatorConditionMode, {AnimatorConditionMode::If, "If"}, {AnimatorConditionMode::IfNot, "IfNot"},
                  {AnimatorConditionMode::Greater, "Greater"}, {AnimatorConditionMode::Less, "Less"},
                  {AnimatorConditionMode::Equals, "Equals"}, {AnimatorConditionMode::NotEqual, "NotEqual"})

struct AnimatorCondition {
  AnimatorConditionMode mode = AnimatorConditionMode::If;
  std::string parameter;
  float threshold = 0.0f;
  int parameterIndex = -1;  // resolved

  template <class V>
  void Visit(V& v) {
    v("mode", mode);
    v("parameter", parameter);
    v("threshold", threshold);
  }
};

// Taken when every condition holds and, with an exit time, in the frame the source's normalised
// time passes exitTime (below 1: once per loop). Triggers among the conditions are consumed.
struct AnimatorStateTransition {
  std::string destination;
  std::vector<AnimatorCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;         // normalised
  float duration = 0.0f;         // seconds of cross-fade
  float offset = 0.0f;           // normalised start time in the destination
  bool canTransitionToSelf = true;  // any-state transitions only
  int destinationIndex = -1;     // resolved

  template <class V>
  void Visit(V& v) {
    v("destination", destination);
    v("conditions", conditions);
    v("hasExitTime", hasExitTime);
    v("exitTime", exitTime);
    v("duration", duration);
    v("offset", offset);
    v("canTransitionToSelf", canTransitionToSelf);
  }
};

// A state behaviour by registered type name, with its settings as JSON text.
struct StateBehaviourEntry {
  std::string type;
  std::string settings = "{}";

  template <class V>
  void Visit(V& v) {
    v("type", type);
    v("settings", settings);
  }
};

struct AnimatorState {
  std::string name;
  std::string tag;
  std::string clipPath;  // how the clip was named, for resolving later
  Handle<AnimationClip> clip;
  float speed = 1.0f;
  int loop = -1;  // -1: as the clip's wrap mode says; 0: once; 1: loops
  std::vector<AnimatorStateTransition> transitions;
  std::vector<StateBehaviourEntry> behaviours;

  template <class V>
  void Visit(V& v) {
    v("name", name);
    v("tag", tag);
    v("clipPath", clipPath);
    v("speed", speed);
    v("loop", loop);
    v("transitions", transitions);
    v("behaviours", behaviours);
  }
};

enum class AnimatorLayerBlendingMode { Override = 0, Additive = 1 };
ENGINE_ENUM_NAMES(AnimatorLayerBlendingMode, {AnimatorLayerBlendingMode::Override, "Override"},
                  {AnimatorLayerBlendingMode::Additive, "Additive"})

struct AnimatorControllerLayer {
  std::string name;
  float defaultWeight = 1.0f;  // the base layer always counts as 1
  AnimatorLayerBlendingMode blendingMode = AnimatorLayerBlendingMode::Override;
  std::vector<std::string> mask;  // paths below the animated object, each with its subtree
  std::string defaultState;       // empty: the first state
  std::vector<AnimatorState> states;
  std::vector<AnimatorStateTransition> anyStateTransitions;
  int defaultStateIndex = -1;  // resolved

  template <class V>
  void Visit(V& v) {
    v("name", name);
    v("defaultWeight", defaultWeight);
    v("blendingMode", blendingMode);
    v("mask", mask);
    v("defaultState", defaultState);
    v("states", states);
    v("anyStateTransitions", anyStateTransitions);
  }
};

class AnimatorController final : public Asset {
  ENGINE_OBJECT(AnimatorController, Asset)

 public:
  // Finds a clip by the name or path a state gives; null when there is none.
  using ClipResolver = std::function<AnimationClip*(std::string_view path)>;

  explicit AnimatorController(std::string name = {});
  ~AnimatorController() override;

  std::vector<AnimatorControllerParameter> parameters;
  std::vector<AnimatorControllerLayer> layers;

  template <class V>
  void Visit(V& v) {
    v("parameters", parameters);
    v("layers", layers);
  }

  // Checks names and kinds and resolves every name to an index; false with *error on the first
  // fault. Run after editing the data by hand.
  bool Validate(std::string* error);
  // Fills the clips of states that name one; false with *error for a name nothing resolves.
  bool ResolveClips(const ClipResolver& resolver, std::string* error);

  int FindParameter(std::string_view name) const;
  int FindParameter(int nameHash) const;

  // {"name", "parameters": [{"name", "type": "Float|Int|Bool|Trigger", "default"}],
  //  "layers": [{"name", "weight", "blending": "Override|Additive", "mask": [paths],
  //  "defaultState", "states": [{"name", "tag", "clip": path or an inline clip, "speed", "loop",
  //  "behaviours": [{"type", ...settings}], "transitions": [transition]}],
  //  "anyStateTransitions": [transition]}]}, transition = {"destination", "conditions":
  //  [{"parameter", "mode", "threshold"}], "exitTime", "hasExitTime", "duration", "offset",
  //  "canTransitionToSelf"}. Clips named by path go through resolver; without one they stay
  //  unresolved for ResolveClips.
  static std::unique_ptr<AnimatorController> FromJson(const Json& json, std::string* error,
                                                      const ClipResolver& resolver = {});

 private:
  std::vector<std::unique_ptr<AnimationClip>> ownedClips_;  // clips written inline
};

}  // namespace engine
