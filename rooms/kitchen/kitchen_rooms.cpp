#include "rooms/kitchen/kitchen_rooms.h"

#include "core/game/game.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/data_asset.h"
#include "engine/scene/data_asset_type.h"
#include "rooms/kitchen/kitchen_audio_controller.h"
#include "rooms/kitchen/kitchen_audio_hubs.h"
#include "rooms/kitchen/kitchen_monster_tentacle.h"
#include "rooms/kitchen/kitchen_node_monster.h"
#include "rooms/kitchen/kitchen_node_monster_manager.h"
#include "rooms/kitchen/kitchen_tentacles_manager.h"
#include "rooms/kitchen/kitchen_toy.h"
#include "rooms/kitchen/kitchen_toy_magnet.h"
#include "rooms/kitchen/kitchen_toys_manager.h"

namespace zanthe {

Kitchen* Kitchen::Current() {
  Game* game = Game::Instance();
  return game != nullptr ? game->kitchenRoom() : nullptr;
}

void Kitchen::Init() {
  Room::Init();
  if (auto* bank = dynamic_cast<KitchenAudioHub*>(audioHub.Get())) bank->ResetVoiceCounts();
}

void RegisterKitchenTypes() {
  engine::RegisterComponent<Kitchen>("Kitchen");
  engine::RegisterComponent<KitchenCorridor>("KitchenCorridor");
  engine::RegisterComponent<KitchenNodeMonster>("KitchenNodeMonster");
  engine::RegisterComponent<KitchenNodeMonsterManager>("KitchenNodeMonsterManager");
  engine::RegisterComponent<KitchenToy>("KitchenToy");
  engine::RegisterComponent<KitchenToysManager>("KitchenToysManager");
  engine::RegisterComponent<KitchenToyMagnet>("KitchenToyMagnet");
  engine::RegisterComponent<KitchenMonsterTentacle>("KitchenMonsterTentacle");
  engine::RegisterComponent<KitchenTentaclesManager>("KitchenTentaclesManager");
  engine::RegisterComponent<KitchenAudioController>("KitchenAudioController");
  engine::RegisterDataAsset<KitchenAudioHub>("KitchenAudioHub");
  engine::RegisterDataAsset<KitchenCorridorAudioHub>("KitchenCorridorAudioHub");
}

}  // namespace zanthe
