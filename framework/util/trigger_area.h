#pragma once
// Forwards the 3D physics' reports that another collider enters, leaves or stays in this
// object's trigger volume to three optional bound methods, each given that collider; a method
// whose object has gone is not called. The reports come after the physics step, also while the
// component is disabled (as every contact report).
#include "engine/base/delegate.h"
#include "engine/object/behaviour.h"
#include "engine/physics3d/collision.h"

namespace zanthe {

class TriggerArea : public engine::Behaviour, public engine::ITriggerHandler {
  ENGINE_OBJECT(TriggerArea, engine::Behaviour)

 public:
  // engine::Bind<&Listener::OnEnter>(listener)
  using Callback = engine::BoundMethod<void(engine::Collider* other)>;

  Callback onTriggerEnter;
  Callback onTriggerExit;
  Callback onTriggerStay;

  void OnTriggerEnter(engine::Collider* other) override { onTriggerEnter.Invoke(other); }
  void OnTriggerExit(engine::Collider* other) override { onTriggerExit.Invoke(other); }
  void OnTriggerStay(engine::Collider* other) override { onTriggerStay.Invoke(other); }
};

}  // namespace zanthe
