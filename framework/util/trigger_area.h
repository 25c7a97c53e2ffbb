#pragma once
// Forwards the reports that another collider enters, leaves or stays in this object's trigger
// volume to three optional bound methods, each given that collider; a method whose object has
// gone is not called. The 3D physics layer delivers the reports through the three On... calls.
#include "engine/base/delegate.h"
#include "engine/object/behaviour.h"

namespace zanthe {

class TriggerArea : public engine::Behaviour {
  ENGINE_OBJECT(TriggerArea, engine::Behaviour)

 public:
  // engine::Bind<&Listener::OnEnter>(listener)
  using Callback = engine::BoundMethod<void(engine::Component* other)>;

  Callback onTriggerEnter;
  Callback onTriggerExit;
  Callback onTriggerStay;

  void OnTriggerEnter(engine::Component* other) { onTriggerEnter.Invoke(other); }
  void OnTriggerExit(engine::Component* other) { onTriggerExit.Invoke(other); }
  void OnTriggerStay(engine::Component* other) { onTriggerStay.Invoke(other); }
};

}  // namespace zanthe
