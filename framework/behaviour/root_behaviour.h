#pragma once
// The scene root: wakes first, starts a new master list, and ticks every registered master in
// each frame, late and fixed pass. `Instance` is the recorded root when it is a T.
#include "engine/loop/routine.h"
#include "framework/behaviour/master_behaviour.h"
#include "framework/behaviour/root.h"

namespace zanthe {

class RootBehaviourBase : public MasterBehaviour {
  ENGINE_OBJECT(RootBehaviourBase, MasterBehaviour)

 public:
  // Late setup of the root, then of every master registered by now.
  void _LateSetup() override;
  void _Tick() override;
  void _LateTick() override;
  void _FixedTick() override;
  // The fixed pass, only while the game is playing (nothing in the game calls it).
  void CustomFixedTick();

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;
  void LateUpdate() override;
  void FixedUpdate() override;

 private:
  template <std::uint8_t Pass, void (MasterBehaviour::*Driver)(), void (MasterBehaviour::*Own)(), void (SubComponent::*Sub)()>
  void TickMasters();
  engine::Routine LateSetupNextFrame();
};

template <class T>
class RootBehaviour : public RootBehaviourBase {
 public:
  static T* Instance() { return dynamic_cast<T*>(Root::root()); }
};

}  // namespace zanthe
