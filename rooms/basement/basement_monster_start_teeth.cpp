/*
 * Setup looks up the Animator and the trigger hash once; WakeUp only fires that trigger, and the
 * change of teeth waits until SwitchTeeth is called.
 */
#include "rooms/basement/basement_monster_start_teeth.h"

#include "engine/object/game_object.h"

namespace zanthe {

void BasementMonsterStartTeeth::Setup() {
  _thisGO = gameObject();
  _thisAnimator = gameObject()->GetComponent<engine::Animator>();
  _wakeUpID = engine::Animator::StringToHash("WakeUp");
}

void BasementMonsterStartTeeth::WakeUp() {
  if (engine::Animator* animator = _thisAnimator.Get()) animator->SetTrigger(_wakeUpID);
}

void BasementMonsterStartTeeth::SwitchTeeth() {
  TeethPlayer* player = teethPlayer.Get();
  // Without playable teeth this object stays on, so the sleeping teeth are not taken away with
  // nothing to replace them.
  if (player == nullptr) return;
  player->SwitchToPlayableTeeth();
  if (engine::GameObject* go = _thisGO.Get()) go->SetActive(false);
}

}  // namespace zanthe
