#pragma once
// The base of the node's presentation parts: the node sends its suction, pull, reset and grab
// events to every part derived from this, in attachment order.
#include "effects/monster.h"
#include "rooms/kitchen/kitchen_pull_info.h"

namespace zanthe {

class KitchenNodeMonster;
class KitchenToy;

class KitchenMonsterSubComponent : public MonsterSubComponent<KitchenNodeMonster> {
 public:
  virtual void OnSuctionStart(const SuctionInfo&) {}
  virtual void OnSuctionUpdate(const SuctionInfo&) {}
  virtual void OnSuctionEnd(const SuctionInfo&) {}
  virtual void OnPullStart(const PulledInfo&) {}
  virtual void OnPullUpdate(const PulledInfo&) {}
  virtual void OnPullEnd(const PulledInfo&) {}
  virtual void Reset(bool /*atBigMonster*/) {}
  virtual void OnGrabStart(KitchenToy*) {}
  virtual void OnGrabUpdate(KitchenToy*) {}
  virtual void OnGrabEnd(KitchenToy*) {}
};

}  // namespace zanthe
