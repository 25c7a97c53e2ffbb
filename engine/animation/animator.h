#pragma once
// The state-machine animator: runs an AnimatorController on this object's tree, once per frame
// in the animation phase, so parameters written during update are seen by that frame.
//
// Per frame and layer: the current state (and, in a transition, the next one) advances; a
// finished transition hands over; otherwise the first transition whose conditions hold is
// taken (any-state transitions first), consuming its triggers; events of every state whose
// weight is above 0 fire; the pose is written with higher layers over lower ones by weight.
// A state entered this frame is shown at its start time. Switching the animator off resets it:
// it starts again from the default states with the default parameter values.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_system.h"
#include "engine/animation/animator_controller.h"
#include "engine/animation/animator_state_info.h"
#include "engine/animation/pose_mixer.h"
#include "engine/animation/state_machine_behaviour.h"
#include "engine/object/behaviour.h"

namespace engine {

class Animator final : public Behaviour, public AnimationPlayer {
  ENGINE_OBJECT(Animator, Behaviour)

 public:
  Handle<AnimatorController> controller;
  float speed = 1.0f;  // multiplies every state's speed

  template <class V>
  void Visit(V& v) {
    v("controller", controller);
    v("speed", speed);
  }

  static int StringToHash(std::string_view name) { return AnimatorStringToHash(name); }

  // Parameters by name or hash. An unknown name, or a kind that does not fit, is warned about
  // (once per name) and ignored; reads then give 0 / false.
  void SetFloat(std::string_view name, float value);
  void SetFloat(int hash, float value);
  float GetFloat(std::string_view name);
  float GetFloat(int hash);
  void SetInteger(std::string_view name, int value);
  void SetInteger(int hash, int value);
  int GetInteger(std::string_view name);
  int GetInteger(int hash);
  // On a trigger: sets or clears it. GetBool of a trigger is true while it is pending.
  void SetBool(std::string_view name, bool value);
  void SetBool(int hash, bool value);
  bool GetBool(std::string_view name);
  bool GetBool(int hash);
  // Pending until a transition that tests it is taken, or it is reset.
  void SetTrigger(std::string_view name);
  void SetTrigger(int hash);
  void ResetTrigger(std::string_view name);
  void ResetTrigger(int hash);
  int parameterCount();

  int layerCount();
  std::string GetLayerName(int layer);
  int GetLayerIndex(std::string_view name);
  float GetLayerWeight(int layer);
  // Clamped to [0, 1]; the base layer always counts as 1.
  void SetLayerWeight(int layer, float weight);

  // An empty info (IsName false) for a bad layer or, for the next state, outside a transition.
  AnimatorStateInfo GetCurrentAnimatorStateInfo(int layer);
  AnimatorStateInfo GetNextAnimatorStateInfo(int layer);
  bool IsInTransition(int layer);

  // Resolves the tree again (after it changed below this object).
  void Rebind();

  void AnimationUpdate(float dt) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  struct Value {
    float f = 0.0f;
    int i = 0;
    bool b = false;
  };
  struct Playing {
    int state = -1;
    float time = 0.0f;          // seconds
    bool fresh = false;         // not advanced at its next step
    bool includeStart = false;  // the events at its start time are still owed
    float lastFrom = 0.0f;      // where the last step began
    bool lastIncluded = false;
  };
  struct Layer {
    float weight = 1.0f;
    Playing current, next;
    float transitionTime = 0.0f, transitionDuration = 0.0f;
    bool inTransition = false;
    bool masked = false;
    TransformMask mask;
    std::vector<std::vector<std::unique_ptr<StateMachineBehaviour>>> behaviours;  // per state
  };
  // A stretch of playback whose events are due this frame.
  struct Job {
    int layer, state;
    float from, to;
    bool included;
    float weight;
  };

  AnimatorController* Ready();
  void Initialise(AnimatorController& c);
  void Reset();
  void ResolveMasks();
  bool Live() const;
  int Param(std::string_view name, AnimatorControllerParameterType want, bool triggerAsBool = false);
  int Param(int hash, AnimatorControllerParameterType want, bool triggerAsBool = false);
  int CheckKind(int index, std::string_view label, AnimatorControllerParameterType want, bool triggerAsBool);
  void Warn(std::string_view label, std::string_view what);

  const AnimatorState& StateOf(int layer, int state) const;
  float LengthOf(const AnimatorState& s) const;
  bool Loops(const AnimatorState& s) const;
  WrapMode ModeOf(const AnimatorState& s) const;
  AnimatorStateInfo Info(int layer, const Playing& p) const;
  void Enter(int layer, int state, float normalizedOffset, Playing& into);
  void CallBehaviours(int layer, const Playing& p, bool enter);
  void Advance(int layer, Playing& p, float dt, float weight);
  bool ConditionsHold(const AnimatorStateTransition& t) const;
  bool ExitTimeReached(int layer, const Playing& p, const AnimatorStateTransition& t) const;
  const AnimatorStateTransition* ChooseTransition(int layer);
  void TakeTransition(int layer, const AnimatorStateTransition& t);
  void FinishTransition(int layer);
  float NextWeight(const Layer& l) const;
  bool StepLayer(int layer, float dt);
  bool FireJobs();
  void WritePose();

  PoseMixer mixer_;
  Handle<AnimatorController> bound_;
  std::vector<Value> values_;
  std::vector<int> hashes_;
  std::vector<Layer> layers_;
  std::vector<Job> jobs_;
  bool updating_ = false;
  bool resetPending_ = false;
  std::vector<std::string> warned_;
  std::vector<const AnimationEvent*> eventScratch_;
};

}  // namespace engine
