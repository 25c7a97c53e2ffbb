#include "kits/interactibles/sub_state_monitor.h"

#include <string>

#include "engine/animation/state_machine_behaviour.h"
#include "engine/platform/json.h"

namespace zanthe {

// The engine's bool setter does exactly this; the monitor is that under its own field name.
void RegisterSubStateMonitor() {
  engine::StateMachineBehaviour::Register("SubStateMonitor", [](const engine::Json& settings, std::string* error) {
    const engine::Json* name = engine::FindIgnoreCase(settings, "boolName");
    if (name == nullptr || !name->is_string()) {
      if (error != nullptr) *error = "SubStateMonitor: needs a \"boolName\"";
      return std::unique_ptr<engine::StateMachineBehaviour>();
    }
    const engine::Json forward = {{"parameter", *name}, {"onEnter", true}, {"onExit", false}};
    return engine::StateMachineBehaviour::Create("SetBool", forward, error);
  });
}

}  // namespace zanthe
