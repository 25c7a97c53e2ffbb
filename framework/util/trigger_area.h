#pragma once
// Forwards the reports that another collider enters, leaves or stays in this object's trigger
// volume to three optional functions, each given that collider. The 3D physics layer delivers
// the reports through the three On... calls.
#include <functional>

#include "engine/object/behaviour.h"

namespace zanthe {

class TriggerArea : public engine::Behaviour {
  ENGINE_OBJECT(TriggerArea, engine::Behaviour)

 public:
  using Callback = std::function<void(engine::Component* other)>;

  Callback onTriggerEnter;
  Callback onTriggerExit;
  Callback onTriggerStay;

  void OnTriggerEnter(engine::Component* other) { Forward(onTriggerEnter, other); }
  void OnTriggerExit(engine::Component* other) { Forward(onTriggerExit, other); }
  void OnTriggerStay(engine::Component* other) { Forward(onTriggerStay, other); }

 private:
  static void Forward(const Callback& callback, engine::Component* other) {
    if (callback) callback(other);
  }
};

}  // namespace zanthe
