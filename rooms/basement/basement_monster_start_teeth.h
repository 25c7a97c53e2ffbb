#pragma once
// The teeth the head shows while it sleeps: its wake-up plays their own animation, which swaps
// them for the playable teeth at the moment the animation calls for it.
#include "engine/animation/animator.h"
#include "framework/behaviour/master_behaviour.h"
#include "rooms/basement/teeth_player.h"

namespace zanthe {

class BasementMonsterStartTeeth : public MasterBehaviour {
  ENGINE_OBJECT(BasementMonsterStartTeeth, MasterBehaviour)

 public:
  engine::Handle<TeethPlayer> teethPlayer;

  template <class V>
  void Visit(V& v) {
    v("teethPlayer", teethPlayer);
  }

  void Setup() override;
  void WakeUp();
  // Called by the wake-up animation.
  void SwitchTeeth();

  static void DeclareMethods(engine::MethodTable<BasementMonsterStartTeeth>& t) {
    MasterBehaviour::DeclareMethods(t);
    t.Add("SwitchTeeth", &BasementMonsterStartTeeth::SwitchTeeth);
  }

 private:
  engine::Handle<engine::GameObject> _thisGO;
  engine::Handle<engine::Animator> _thisAnimator;
  int _wakeUpID = 0;
};

}  // namespace zanthe
