/*
 * Keeps one process-wide table from type name to factory and makes state behaviours from JSON
 * settings through it. Register replaces or appends an entry, and Create searches the table in
 * order and passes the settings to the matching factory. The table has no lock, so registering
 * must not overlap with other use of it.
 */
#include "engine/animation/state_machine_behaviour.h"

#include <vector>

#include "engine/animation/animator.h"
#include "engine/platform/json.h"

namespace engine {
namespace {

// Hashes the parameter name once at construction, so entering and leaving a state need no string
// work.
class SetBoolBehaviour final : public StateMachineBehaviour {
 public:
  SetBoolBehaviour(std::string parameter, bool onEnter, bool onExit)
      : hash_(AnimatorStringToHash(parameter)), onEnter_(onEnter), onExit_(onExit) {}

  void OnStateEnter(Animator& animator, const AnimatorStateInfo&, int) override { animator.SetBool(hash_, onEnter_); }
  void OnStateExit(Animator& animator, const AnimatorStateInfo&, int) override { animator.SetBool(hash_, onExit_); }

 private:
  int hash_;
  bool onEnter_, onExit_;
};

// Checks all settings before building, so a wrongly typed value gives a null result and a message.
std::unique_ptr<StateMachineBehaviour> MakeSetBool(const Json& settings, std::string* error) {
  auto fail = [&](const char* why) -> std::unique_ptr<StateMachineBehaviour> {
    if (error != nullptr) *error = std::string("SetBool: ") + why;
    return nullptr;
  };
  const Json* p = FindIgnoreCase(settings, "parameter");
  if (p == nullptr || !p->is_string() || p->get_ref<const std::string&>().empty()) {
    return fail("needs a \"parameter\" name");
  }
  const Json* enter = FindIgnoreCase(settings, "onEnter");
  const Json* exit = FindIgnoreCase(settings, "onExit");
  if ((enter != nullptr && !enter->is_boolean()) || (exit != nullptr && !exit->is_boolean())) {
    return fail("\"onEnter\" and \"onExit\" must be true or false");
  }
  // The null tests come first, so an absent key takes its default without being dereferenced.
  return std::make_unique<SetBoolBehaviour>(p->get<std::string>(), enter == nullptr || enter->get<bool>(),
                                            exit != nullptr && exit->get<bool>());
}

struct Entry {
  std::string type;
  StateMachineBehaviour::Factory factory;
};

// Built on first call, so Register also works during another file's static initialisation.
std::vector<Entry>& Factories() {
  static std::vector<Entry> entries{{"SetBool", MakeSetBool}};
  return entries;
}

}  // namespace

// Names compare exactly, case included. Registering "SetBool" again replaces the built-in factory.
void StateMachineBehaviour::Register(std::string typeName, Factory factory) {
  for (Entry& e : Factories()) {
    if (e.type == typeName) {
      e.factory = std::move(factory);
      return;
    }
  }
  Factories().push_back({std::move(typeName), std::move(factory)});
}

std::unique_ptr<StateMachineBehaviour> StateMachineBehaviour::Create(std::string_view typeName, const Json& settings,
                                                                     std::string* error) {
  for (const Entry& e : Factories()) {
    if (e.type == typeName) {
      // The factory gets a local string, so it can report a reason even when the caller passed no
      // error pointer.
      std::string why;
      auto made = e.factory(settings, &why);
      if (!made && error != nullptr) *error = why.empty() ? "state behaviour '" + e.type + "' failed" : why;
      return made;
    }
  }
  if (error != nullptr) *error = "unknown state behaviour type '" + std::string(typeName) + "'";
  return nullptr;
}

}  // namespace engine
