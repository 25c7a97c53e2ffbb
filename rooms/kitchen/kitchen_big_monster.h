#pragma once
// The big monster that the hoses feed: it keeps the swallowed nodes inside it, oldest first, without
// physics, and gives them back one at a time for the blower to shoot out.
#include <deque>

#include "framework/behaviour/master_behaviour.h"

namespace zanthe {

class KitchenNodeMonster;

class KitchenBigMonster : public MasterBehaviour {
  ENGINE_OBJECT(KitchenBigMonster, MasterBehaviour)

 public:
  template <class V>
  void Visit(V&) {}

  // Takes a swallowed node in; a node already inside is not added twice.
  void Add(KitchenNodeMonster* node);
  // The oldest node inside, handed back to the node manager; none when empty.
  KitchenNodeMonster* Get();
  bool HasNodes();
  int NodeCount();

 private:
  void DropDeadNodes();

  std::deque<engine::Handle<KitchenNodeMonster>> _nodes;
};

}  // namespace zanthe
