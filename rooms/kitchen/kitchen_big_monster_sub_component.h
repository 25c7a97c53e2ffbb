#pragma once
// The base of the big monster's parts: the monster tells every part, in attachment order, when a
// node enters or leaves it and when a touch that it accepted starts, is held or ends.
#include "effects/monster.h"

namespace zanthe {

class KitchenBigMonster;
class KitchenNodeMonster;
class STTouch;

class KitchenBigMonsterSubComponent : public MonsterSubComponent<KitchenBigMonster> {
 public:
  virtual void OnNodeAdd(KitchenNodeMonster*) {}
  virtual void OnNodeRemove(KitchenNodeMonster*) {}
  virtual void OnTouchStart(STTouch&) {}
  virtual void OnTouchUpdate(STTouch&) {}
  virtual void OnTouchEnd(STTouch&) {}
};

}  // namespace zanthe
