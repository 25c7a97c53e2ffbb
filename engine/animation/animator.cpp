/*
 * Runs a controller's state machine on one object, layer by layer. Parameter and layer calls go
 * through Ready, which builds the layers and parameter values when a controller is first seen or
 * has changed. AnimationUpdate advances the layers and queues the stretches of time played as
 * jobs, then fires the clip events in them, and only then writes the pose. Hooks and event
 * handlers run in the middle of this and may disable or destroy the animator, so a disable during
 * the update only marks a reset, and Live tells whether to go on.
 */
#include "engine/animation/animator.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "engine/animation/clip_playback.h"
#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/platform/json.h"

namespace engine {

using Type = AnimatorControllerParameterType;

// 32-bit FNV-1a over the raw bytes, so case matters. The arithmetic is unsigned so that it may
// wrap, and unsigned char keeps bytes above 127 from being sign-extended. The result can be
// negative.
int AnimatorStringToHash(std::string_view name) {
  std::uint32_t h = 2166136261u;
  for (unsigned char c : name) {
    h ^= c;
    h *= 16777619u;
  }
  return static_cast<int>(h);
}

// ---- lifecycle and binding ------------------------------------------------------------------

void Animator::Awake() { mixer_.SetRoot(gameObject()); }

void Animator::OnEnable() { AnimationSystem::Instance().Join(this); }

void Animator::OnDisable() {
  AnimationSystem::Instance().Leave(this);
  // A hook or event handler in the running update may have caused this, and Reset would free the
  // layers it is still using. AnimationUpdate does the reset at its end.
  if (updating_) {
    resetPending_ = true;
  } else {
    Reset();
  }
}

// Back to unbound: the next Ready starts over with default parameters and default states, so these
// do not survive disabling. The mixer is left alone, as Initialise rebinds it.
void Animator::Reset() {
  resetPending_ = false;
  bound_.Reset();
  layers_.clear();
  values_.clear();
  hashes_.clear();
}

// Returns the bound controller or null. Because it compares against the controller bound last, a
// newly assigned one takes effect at the next call, and one that is gone drops the old layers.
AnimatorController* Animator::Ready() {
  if (resetPending_ && !updating_) Reset();
  AnimatorController* c = controller.Get();
  if (c == nullptr) {
    if (bound_) Reset();
    return nullptr;
  }
  if (!bound_.Refers(c)) Initialise(*c);
  return c;
}

void Animator::Initialise(AnimatorController& c) {
  Reset();
  bound_ = Handle<AnimatorController>(&c);
  mixer_.SetRoot(gameObject());
  mixer_.Rebind();
  // values_ and hashes_ run parallel to the controller's parameters, so one index serves all
  // three.
  for (const auto& p : c.parameters) {
    Value v;
    v.f = p.defaultFloat;
    v.i = p.defaultInt;
    // A trigger starts unset even if its definition carries a default.
    v.b = p.type == Type::Bool && p.defaultBool;
    values_.push_back(v);
    hashes_.push_back(AnimatorStringToHash(p.name));
  }
  layers_.resize(c.layers.size());
  for (std::size_t i = 0; i < c.layers.size(); ++i) {
    const auto& def = c.layers[i];
    Layer& l = layers_[i];
    l.weight = i == 0 ? 1.0f : Mathf::Clamp01(def.defaultWeight);
    l.behaviours.resize(def.states.size());
    for (std::size_t s = 0; s < def.states.size(); ++s) {
      for (const auto& b : def.states[s].behaviours) {
        std::string error;
        std::optional<Json> settings = ParseJson(b.settings, &error);
        auto made = settings ? StateMachineBehaviour::Create(b.type, *settings, &error) : nullptr;
        if (made) {
          l.behaviours[s].push_back(std::move(made));
        } else {
          Debug::LogError("Animator on '" + gameObject()->name() + "': " + error);
        }
      }
    }
  }
  ResolveMasks();
  // Enter hooks may write parameters, so every layer exists before the first one runs.
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    Playing& p = layers_[i].current;
    Enter(static_cast<int>(i), c.layers[i].defaultStateIndex, 0.0f, p);
    p.fresh = true;
    if (!bound_.Refers(&c)) return;  // a hook replaced the controller
  }
}

void Animator::ResolveMasks() {
  AnimatorController* c = bound_.Get();
  if (c == nullptr) return;
  for (std::size_t i = 0; i < layers_.size(); ++i) {
    Layer& l = layers_[i];
    l.mask = TransformMask();
    for (const std::string& path : c->layers[i].mask) {
      Transform* t = transform()->Find(path);
      if (t == nullptr) {
        Debug::LogWarning("Animator on '" + gameObject()->name() + "': no '" + path + "' for the mask of layer '" +
                          c->layers[i].name + "'");
        // A mask whose every path is missing masks everything out rather than nothing.
        l.mask.Add(nullptr);
        continue;
      }
      l.mask.Add(t, true);
    }
    // Follows the definition, not what was found, so missing paths still leave the layer masked.
    // With no paths at all WritePose passes a null mask.
    l.masked = !c->layers[i].mask.empty();
  }
}

void Animator::Rebind() {
  // Looks the targets up again for a changed tree but keeps states, times and parameters.
  mixer_.Rebind();
  ResolveMasks();
}

// ---- parameters -----------------------------------------------------------------------------

void Animator::Warn(std::string_view label, std::string_view what) {
  // One warning per label, kept across Reset, so code that misuses a parameter every frame does
  // not flood the log. A name and its hash are different labels.
  if (std::find(warned_.begin(), warned_.end(), label) != warned_.end()) return;
  warned_.emplace_back(label);
  const std::string subject = label.empty() ? "parameters" : "parameter '" + std::string(label) + "'";
  Debug::LogWarning("Animator on '" + gameObject()->name() + "': " + subject + " " + std::string(what));
}

// Gives the index back when the type fits, else warns and returns -1. With triggerAsBool a trigger
// passes for a bool but not the reverse: SetBool works on a trigger, SetTrigger on a bool does
// not.
int Animator::CheckKind(int index, std::string_view label, Type want, bool triggerAsBool) {
  const Type type = bound_->parameters[index].type;
  if (type == want || (triggerAsBool && want == Type::Bool && type == Type::Trigger)) return index;
  Warn(label, "is a " + EnumToString(type) + ", not a " + EnumToString(want));
  return -1;
}

int Animator::Param(std::string_view name, Type want, bool triggerAsBool) {
  AnimatorController* c = Ready();
  if (c == nullptr) {
    Warn("", "cannot be used without a controller");
    return -1;
  }
  const int index = c->FindParameter(name);
  if (index < 0) {
    Warn(name, "does not exist");
    return -1;
  }
  return CheckKind(index, name, want, triggerAsBool);
}

// Scans the hashes computed in Initialise; should two names share a hash, the first parameter is
// taken. The label is the number, since the caller gave no name.
int Animator::Param(int hash, Type want, bool triggerAsBool) {
  if (Ready() == nullptr) {
    Warn("", "cannot be used without a controller");
    return -1;
  }
  const std::string label = "#" + std::to_string(hash);
  for (std::size_t i = 0; i < hashes_.size(); ++i) {
    if (hashes_[i] == hash) return CheckKind(static_cast<int>(i), label, want, triggerAsBool);
  }
  Warn(label, "does not exist");
  return -1;
}

void Animator::SetFloat(std::string_view name, float value) {
  if (int i = Param(name, Type::Float); i >= 0) values_[i].f = value;
}
void Animator::SetFloat(int hash, float value) {
  if (int i = Param(hash, Type::Float); i >= 0) values_[i].f = value;
}
float Animator::GetFloat(std::string_view name) {
  const int i = Param(name, Type::Float);
  return i >= 0 ? values_[i].f : 0.0f;
}
float Animator::GetFloat(int hash) {
  const int i = Param(hash, Type::Float);
  return i >= 0 ? values_[i].f : 0.0f;
}
void Animator::SetInteger(std::string_view name, int value) {
  if (int i = Param(name, Type::Int); i >= 0) values_[i].i = value;
}
void Animator::SetInteger(int hash, int value) {
  if (int i = Param(hash, Type::Int); i >= 0) values_[i].i = value;
}
int Animator::GetInteger(std::string_view name) {
  const int i = Param(name, Type::Int);
  return i >= 0 ? values_[i].i : 0;
}
int Animator::GetInteger(int hash) {
  const int i = Param(hash, Type::Int);
  return i >= 0 ? values_[i].i : 0;
}
void Animator::SetBool(std::string_view name, bool value) {
  if (int i = Param(name, Type::Bool, true); i >= 0) values_[i].b = value;
}
void Animator::SetBool(int hash, bool value) {
  if (int i = Param(hash, Type::Bool, true); i >= 0) values_[i].b = value;
}
bool Animator::GetBool(std::string_view name) {
  const int i = Param(name, Type::Bool, true);
  return i >= 0 && values_[i].b;
}
bool Animator::GetBool(int hash) {
  const int i = Param(hash, Type::Bool, true);
  return i >= 0 && values_[i].b;
}
// Stays set across frames until TakeTransition uses it up or it is cleared, so a trigger set early
// waits for its transition.
void Animator::SetTrigger(std::string_view name) {
  if (int i = Param(name, Type::Trigger); i >= 0) values_[i].b = true;
}
void Animator::SetTrigger(int hash) {
  if (int i = Param(hash, Type::Trigger); i >= 0) values_[i].b = true;
}
void Animator::ResetTrigger(std::string_view name) {
  if (int i = Param(name, Type::Trigger); i >= 0) values_[i].b = false;
}
void Animator::ResetTrigger(int hash) {
  if (int i = Param(hash, Type::Trigger); i >= 0) values_[i].b = false;
}
int Animator::parameterCount() {
  AnimatorController* c = Ready();
  return c != nullptr ? static_cast<int>(c->parameters.size()) : 0;
}

// ---- layers and state info ------------------------------------------------------------------

int Animator::layerCount() {
  Ready();
  return static_cast<int>(layers_.size());
}

std::string Animator::GetLayerName(int layer) {
  AnimatorController* c = Ready();
  return c != nullptr && layer >= 0 && layer < static_cast<int>(c->layers.size()) ? c->layers[layer].name : "";
}

int Animator::GetLayerIndex(std::string_view name) {
  AnimatorController* c = Ready();
  if (c == nullptr) return -1;
  for (std::size_t i = 0; i < c->layers.size(); ++i) {
    if (c->layers[i].name == name) return static_cast<int>(i);
  }
  return -1;
}

float Animator::GetLayerWeight(int layer) {
  Ready();
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return 0.0f;
  return layers_[layer].weight;
}

void Animator::SetLayerWeight(int layer, float weight) {
  Ready();
  // Layer 0 is refused because StepLayer and WritePose give it full weight in any case.
  if (layer <= 0 || layer >= static_cast<int>(layers_.size())) return;
  layers_[layer].weight = std::isfinite(weight) ? Mathf::Clamp01(weight) : 0.0f;
}

// Unchecked: needs a bound controller and valid indices, so a state of -1 must be ruled out first.
const AnimatorState& Animator::StateOf(int layer, int state) const { return bound_->layers[layer].states[state]; }

// A state without a clip, or with an empty one, lasts a second.
float Animator::LengthOf(const AnimatorState& s) const {
  const AnimationClip* c = s.clip.Get();
  const float l = c != nullptr ? c->length() : 0.0f;
  // Kept above 0 because Info and ExitTimeReached divide by it.
  return l > 0.0f ? l : 1.0f;
}

bool Animator::Loops(const AnimatorState& s) const {
  // The state's own setting wins: 1 loops, 0 does not, and a negative value leaves it to the clip.
  if (s.loop >= 0) return s.loop == 1;
  const AnimationClip* c = s.clip.Get();
  return c != nullptr && c->isLooping();
}

WrapMode Animator::ModeOf(const AnimatorState& s) const {
  if (!Loops(s)) return WrapMode::ClampForever;
  const AnimationClip* c = s.clip.Get();
  // Looping forced on a clip that would play once gives Loop; only a ping-pong clip keeps its own
  // mode.
  return c != nullptr && c->wrapMode == WrapMode::PingPong ? WrapMode::PingPong : WrapMode::Loop;
}

AnimatorStateInfo Animator::Info(int layer, const Playing& p) const {
  AnimatorStateInfo info;
  if (p.state < 0 || !bound_) return info;
  const AnimatorState& s = StateOf(layer, p.state);
  info.name = s.name;
  info.layerName = bound_->layers[layer].name;
  info.tag = s.tag;
  info.shortNameHash = AnimatorStringToHash(s.name);
  info.fullPathHash = AnimatorStringToHash(info.layerName + "." + s.name);
  info.tagHash = AnimatorStringToHash(s.tag);
  info.length = LengthOf(s);
  // Not wrapped: 3 seconds into a looping state of 2 seconds gives 1.5, one and a half passes.
  info.normalizedTime = p.time / info.length;
  info.speed = s.speed;
  info.loop = Loops(s);
  return info;
}

AnimatorStateInfo Animator::GetCurrentAnimatorStateInfo(int layer) {
  Ready();
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return {};
  return Info(layer, layers_[layer].current);
}

AnimatorStateInfo Animator::GetNextAnimatorStateInfo(int layer) {
  Ready();
  if (layer < 0 || layer >= static_cast<int>(layers_.size()) || !layers_[layer].inTransition) return {};
  return Info(layer, layers_[layer].next);
}

bool Animator::IsInTransition(int layer) {
  Ready();
  return layer >= 0 && layer < static_cast<int>(layers_.size()) && layers_[layer].inTransition;
}

// ---- state machine --------------------------------------------------------------------------

void Animator::CallBehaviours(int layer, const Playing& p, bool enter) {
  if (p.state < 0 || layer >= static_cast<int>(layers_.size())) return;
  auto& list = layers_[layer].behaviours[p.state];
  if (list.empty()) return;
  const AnimatorStateInfo info = Info(layer, p);
  // Raw pointers: a hook may not free its own list (resets wait for the update to end).
  std::vector<StateMachineBehaviour*> hooks;
  for (auto& b : list) hooks.push_back(b.get());
  for (StateMachineBehaviour* b : hooks) {
    if (enter) {
      b->OnStateEnter(*this, info, layer);
    } else {
      b->OnStateExit(*this, info, layer);
    }
  }
}

// Starts a state in the given slot. The offset is a share of the length: 0.25 of a 2-second state
// starts at 0.5 seconds. The slot is filled before the hooks run, so they find the new state in
// it.
void Animator::Enter(int layer, int state, float normalizedOffset, Playing& into) {
  const AnimatorState& s = StateOf(layer, state);
  into.state = state;
  into.time = normalizedOffset * LengthOf(s);
  into.fresh = false;
  into.includeStart = true;
  CallBehaviours(layer, into, true);
}

void Animator::Advance(int layer, Playing& p, float dt, float weight) {
  if (p.state < 0) return;
  const AnimatorState& s = StateOf(layer, p.state);
  const float from = p.time;
  // The first step after binding shows the state at its start instead of skipping dt ahead.
  if (p.fresh) {
    p.fresh = false;
  } else {
    p.time += dt * s.speed * speed;
  }
  // Events are only queued here; firing them now would let handlers run while later layers are
  // still at the old time.
  jobs_.push_back({layer, p.state, from, p.time, p.includeStart, weight});
  p.lastFrom = from;
  p.lastIncluded = p.includeStart;
  // FireJobs drops jobs without weight, so the start counts as played only once a job with weight
  // has carried it.
  if (weight > 0.0f) p.includeStart = false;
}

bool Animator::ConditionsHold(const AnimatorStateTransition& t) const {
  // All conditions must hold. With none the result is true, and only an exit time can hold the
  // transition back.
  for (const AnimatorCondition& c : t.conditions) {
    const Value& v = values_[c.parameterIndex];
    const Type type = bound_->parameters[c.parameterIndex].type;
    const float number = type == Type::Float ? v.f : static_cast<float>(v.i);
    bool ok = false;
    switch (c.mode) {
      case AnimatorConditionMode::If: ok = v.b; break;
      case AnimatorConditionMode::IfNot: ok = !v.b; break;
      case AnimatorConditionMode::Greater: ok = number > c.threshold; break;
      case AnimatorConditionMode::Less: ok = number < c.threshold; break;
      // Whole numbers are compared, with the threshold rounded: 2.6 matches 3.
      case AnimatorConditionMode::Equals: ok = v.i == static_cast<int>(std::lround(c.threshold)); break;
      case AnimatorConditionMode::NotEqual: ok = v.i != static_cast<int>(std::lround(c.threshold)); break;
    }
    if (!ok) return false;
  }
  return true;
}

// Below 1 the exit time comes round once per loop; from 1 on it holds once reached.
bool Animator::ExitTimeReached(int layer, const Playing& p, const AnimatorStateTransition& t) const {
  const float length = LengthOf(StateOf(layer, p.state));
  const double from = p.lastFrom / length, to = p.time / length;
  const double e = t.exitTime;
  if (e >= 1.0) return to >= e;
  const double lo = std::min(from, to), hi = std::max(from, to);
  // Looks for a mark k + e in the stretch just played. From 1.6 to 1.8 with exit time 0.75, k
  // starts at 0: 0.75 lies before the stretch, then 1.75 lies inside it. The low end is left out,
  // so that a mark on the border of two frames is not met twice, unless the state has just begun
  // there.
  for (double k = std::max(0.0, std::floor(lo - e)); k + e <= hi; k += 1.0) {
    const double mark = k + e;
    if ((mark > lo && mark <= hi) || (mark == lo && p.lastIncluded)) return true;
  }
  return false;
}

const AnimatorStateTransition* Animator::ChooseTransition(int layer) {
  const AnimatorControllerLayer& def = bound_->layers[layer];
  const Playing& p = layers_[layer].current;
  // Transitions from any state are asked before the state's own, and in each list the first that
  // fits wins.
  for (const auto& t : def.anyStateTransitions) {
    // Without this, a condition that stays true would keep restarting the state it has just led
    // to.
    if (!t.canTransitionToSelf && t.destinationIndex == p.state) continue;
    if ((!t.hasExitTime || ExitTimeReached(layer, p, t)) && ConditionsHold(t)) return &t;
  }
  for (const auto& t : def.states[p.state].transitions) {
    if ((!t.hasExitTime || ExitTimeReached(layer, p, t)) && ConditionsHold(t)) return &t;
  }
  return nullptr;
}

void Animator::TakeTransition(int layer, const AnimatorStateTransition& t) {
  // Uses up the triggers this transition tested, and no others. Done before Enter, so that a hook
  // may set one again for a later transition.
  for (const AnimatorCondition& c : t.conditions) {
    if (bound_->parameters[c.parameterIndex].type == Type::Trigger) values_[c.parameterIndex].b = false;
  }
  Layer& l = layers_[layer];
  l.inTransition = true;
  l.transitionTime = 0.0f;
  l.transitionDuration = t.duration;
  Enter(layer, t.destinationIndex, t.offset, l.next);
  if (!(t.duration > 0.0f) && Live()) {
    // Shown in this frame at full weight: its start is due now.
    Playing& n = layers_[layer].next;
    // A stretch of no length with its start included covers only events exactly at the entry time;
    // the next frame's stretch then leaves them out.
    jobs_.push_back({layer, n.state, n.time, n.time, true, layers_[layer].weight});
    n.includeStart = !(layers_[layer].weight > 0.0f);
    FinishTransition(layer);
  }
}

void Animator::FinishTransition(int layer) {
  // Copied before current is overwritten, for the exit hooks. They run last, so they already find
  // the new state as current; its enter hooks ran when the transition began.
  const Playing old = layers_[layer].current;
  Layer& l = layers_[layer];
  l.current = l.next;
  l.next = Playing();
  l.inTransition = false;
  CallBehaviours(layer, old, false);
}

float Animator::NextWeight(const Layer& l) const {
  if (!l.inTransition) return 0.0f;
  // 0.1 seconds into a transition of 0.4 gives 0.25, and the current state gets the remaining
  // 0.75.
  return l.transitionDuration > 0.0f ? Mathf::Clamp01(l.transitionTime / l.transitionDuration) : 1.0f;
}

bool Animator::Live() const {
  Handle<Animator> self(const_cast<Animator*>(this));
  return self && isActiveAndEnabled() && !resetPending_;
}

// ---- frame ----------------------------------------------------------------------------------

bool Animator::StepLayer(int layer, float dt) {
  Layer& l = layers_[layer];
  if (l.current.state < 0) return true;
  const float lw = layer == 0 ? 1.0f : l.weight;
  if (l.inTransition) l.transitionTime += dt;
  const float nw = NextWeight(l);
  // Both states keep moving during a transition. In its last frame the old state's weight is 0, so
  // its events no longer fire.
  Advance(layer, l.current, dt, lw * (1.0f - nw));
  if (l.inTransition) {
    Advance(layer, l.next, dt, lw * nw);
    if (l.transitionTime >= l.transitionDuration) FinishTransition(layer);
    return Live();
  }
  // Reached only outside a transition, so the controller's own transitions do not interrupt a
  // running one. The new state first advances in the next frame.
  if (const AnimatorStateTransition* t = ChooseTransition(layer)) TakeTransition(layer, *t);
  return Live();
}

bool Animator::FireJobs() {
  Handle<Animator> self(this);
  auto alive = [this, &self] { return self && Live(); };
  const std::vector<Job> jobs = jobs_;
  jobs_.clear();
  GameObject* target = gameObject();
  for (const Job& job : jobs) {
    if (!(job.weight > 0.0f)) continue;
    const AnimatorState& s = StateOf(job.layer, job.state);
    const AnimationClip* c = s.clip.Get();
    if (c == nullptr) continue;
    clip_playback::CollectEvents(*c, ModeOf(s), job.from, job.to, job.included, eventScratch_);
    if (eventScratch_.empty()) continue;
    // Handlers get copies, since one of them could edit the clip while the remaining events still
    // wait.
    std::vector<AnimationEvent> events;
    for (const AnimationEvent* e : eventScratch_) events.push_back(*e);
    if (!clip_playback::FireEvents(target, events, alive) || !alive()) return false;
  }
  return true;
}

void Animator::WritePose() {
  mixer_.BeginFrame();
  for (int i = static_cast<int>(layers_.size()) - 1; i >= 0; --i) {
    const Layer& l = layers_[i];
    const float lw = i == 0 ? 1.0f : l.weight;
    const float nw = NextWeight(l);
    const bool additive = bound_->layers[i].blendingMode == AnimatorLayerBlendingMode::Additive;
    const TransformMask* mask = l.masked ? &l.mask : nullptr;
    mixer_.BeginLayer();
    for (const Playing* p : {&l.current, &l.next}) {
      if (p->state < 0) continue;
      // With layer weight 0.5 and a quarter of the transition done, the two states get 0.375 and
      // 0.125.
      const float w = lw * (p == &l.current ? 1.0f - nw : nw);
      const AnimatorState& s = StateOf(i, p->state);
      const ClipBinding* b = mixer_.Bind(s.clip.Get());
      if (b == nullptr || !(w > 0.0f)) continue;
      // The playback time grows without bound in a looping state; here it is folded into the clip
      // by the state's wrap mode.
      const float t = clip_playback::LocalTime(p->time, LengthOf(s), ModeOf(s));
      if (additive) {
        mixer_.AddAdditive(*b, t, w, mask);
      } else {
        mixer_.Add(*b, t, w, mask);
      }
    }
    mixer_.EndLayer();
  }
  mixer_.Apply();
}

void Animator::AnimationUpdate(float dt) {
  AnimatorController* c = Ready();
  if (c == nullptr || layers_.empty()) return;
  Handle<Animator> self(this);
  // From here on OnDisable only marks a reset instead of freeing the layers.
  updating_ = true;
  jobs_.clear();
  bool live = true;
  for (int i = 0; i < static_cast<int>(layers_.size()) && live; ++i) live = StepLayer(i, dt);
  if (live) live = FireJobs();
  if (!self) return;  // destroyed by a hook or an event handler
  if (live && bound_.Refers(c)) WritePose();
  updating_ = false;
  if (resetPending_) Reset();
}

}  // namespace engine
