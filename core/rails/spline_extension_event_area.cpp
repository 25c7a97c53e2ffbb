/*
 * Turns the position of each agent that exists into enter, update and exit events by comparing it
 * with the flag kept from the last test. The test at start already raises enter for agents that
 * begin inside, and the test on each update then raises update or exit.
 */
#include "core/rails/spline_extension_event_area.h"

#include "engine/object/game_object.h"

namespace zanthe {

void SplineExtensionEventArea::Start() {
  _isInArea.assign(eventTriggerAgents.size(), false);
  TestAgents(false);
}

void SplineExtensionEventArea::Update() { TestAgents(true); }

void SplineExtensionEventArea::TestAgents(bool allowExit) {
  // Agents may be added after the start; they begin outside.
  if (_isInArea.size() < eventTriggerAgents.size()) _isInArea.resize(eventTriggerAgents.size(), false);
  for (std::size_t i = 0; i < eventTriggerAgents.size(); ++i) {
    engine::Transform* agent = eventTriggerAgents[i].Get();
    if (agent == nullptr) continue;
    const engine::Vector3 position = agent->position();
    const bool inside = IsWithinArea(position);
    const bool before = _isInArea[i];
    if (inside || (before && allowExit)) {
      const engine::MessageArg area = static_cast<engine::Object*>(gameObject());
      const engine::MessageArg value = Evaluate(position);
      if (!before && inside) onEnter.Invoke(area, value);
      else if (before && inside) onUpdate.Invoke(area, value);
      else onExit.Invoke(area, value);
    }
    // Stored even when no event is raised, so a suppressed exit is not raised later.
    _isInArea[i] = inside;
  }
}

}  // namespace zanthe
