#pragma once
// The kitchen and its corridor as rooms. The kitchen holds the references its node monsters and
// toys take at setup.
#include "core/game/room.h"
#include "rooms/kitchen/kitchen_corridor.h"

namespace zanthe {

class KitchenNodeMonsterManager;
class KitchenTentaclesManager;
class KitchenToysManager;

class Kitchen : public Room {
  ENGINE_OBJECT(Kitchen, Room)

 public:
  engine::Handle<KitchenNodeMonsterManager> nodeManager;
  engine::Handle<KitchenToysManager> toyManager;
  engine::Handle<KitchenTentaclesManager> tentaclesManager;

  template <class V>
  void Visit(V& v) {
    Room::Visit(v);
    v("nodeManager", nodeManager);
    v("toyManager", toyManager);
    v("tentaclesManager", tentaclesManager);
  }

  // Each visit numbers the node voices afresh, although the bank asset outlives the scene.
  void Init() override;

  // The current scene's kitchen; none outside it.
  static Kitchen* Current();
};

void RegisterKitchenTypes();

}  // namespace zanthe
