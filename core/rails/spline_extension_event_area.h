#pragma once
// Raises enter, update and exit events as agents move into, within and out of a trigger area.
#include <vector>

#include "core/rails/spline_extension_trigger_area.h"
#include "engine/object/transform.h"
#include "engine/scene/bound_event.h"

namespace zanthe {

// Bound in scene files. A dynamic call receives two arguments, the area's own object and its
// progress (Evaluate of the agent's position), so that one handler can serve several areas;
// code listeners get the same two.
using SplineExtensionEventAreaEvent = engine::BoundEvent;

class SplineExtensionEventArea : public SplineExtensionTriggerArea {
  ENGINE_OBJECT(SplineExtensionEventArea, SplineExtensionTriggerArea)

 public:
  std::vector<engine::Handle<engine::Transform>> eventTriggerAgents;
  SplineExtensionEventAreaEvent onEnter;
  SplineExtensionEventAreaEvent onUpdate;
  SplineExtensionEventAreaEvent onExit;
  std::vector<bool> _isInArea;  // per agent

  template <class V>
  void Visit(V& v) {
    SplineExtensionTriggerArea::Visit(v);
    v("eventTriggerAgents", eventTriggerAgents);
    v("onEnter", onEnter);
    v("onUpdate", onUpdate);
    v("onExit", onExit);
  }

  // One test of every agent; exits are raised only when `allowExit` is set.
  void TestAgents(bool allowExit);

 protected:
  void Start() override;
  void Update() override;
};

}  // namespace zanthe
