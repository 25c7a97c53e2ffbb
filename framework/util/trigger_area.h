#pragma once
// Forwards the 3D physics' reports that another collider enters, leaves or stays in this
// object's trigger volume to three optional functions, each given that collider. The reports
// come after the physics step, also while the component is disabled (as every contact report).
#include <functional>

#include "engine/object/behaviour.h"
#include "engine/physics3d/collision.h"

namespace zanthe {

class TriggerArea : public engine::Behaviour, public engine::ITriggerHandler {
  ENGINE_OBJECT(TriggerArea, engine::Behaviour)

 public:
  using Callback = std::function<void(engine::Collider* other)>;

  Callback onTriggerEnter;
  Callback onTriggerExit;
  Callback onTriggerStay;

  void OnTriggerEnter(engine::Collider* other) override { Forward(onTriggerEnter, other); }
  void OnTriggerExit(engine::Collider* other) override { Forward(onTriggerExit, other); }
  void OnTriggerStay(engine::Collider* other) override { Forward(onTriggerStay, other); }

 private:
  static void Forward(const Callback& callback, engine::Collider* other) {
    if (callback) callback(other);
  }
};

}  // namespace zanthe
