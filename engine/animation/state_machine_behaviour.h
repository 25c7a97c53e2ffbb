#pragma once
// Code attached to animator states: told when its state is entered and left. Each animator gets
// its own instances, made from the controller's entries through factories registered by type name.
// Built in: "SetBool" {"parameter", "onEnter": bool, "onExit": bool} sets the animator bool on
// enter and on exit (each optional; by default true on enter and false on exit).
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/animation/animator_state_info.h"
#include "engine/platform/json_fwd.h"

namespace engine {

class Animator;

class StateMachineBehaviour {
 public:
  virtual ~StateMachineBehaviour() = default;

  // Entered: when a transition into the state starts (or the layer starts in it).
  virtual void OnStateEnter(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}
  // Left: when the transition out of it has finished.
  virtual void OnStateExit(Animator& /*animator*/, const AnimatorStateInfo& /*state*/, int /*layer*/) {}

  // Null with *error for bad settings.
  using Factory = std::function<std::unique_ptr<StateMachineBehaviour>(const Json& settings, std::string* error)>;
  static void Register(std::string typeName, Factory factory);
  // Null with *error for an unknown type or bad settings.
  static std::unique_ptr<StateMachineBehaviour> Create(std::string_view typeName, const Json& settings,
                                                       std::string* error);
};

}  // namespace engine
