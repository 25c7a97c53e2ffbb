/*
 * Runs the kitchen room's life: sets physics and device limits on entry, rebuilds the nodes and
 * toys shortly after, and records them on exit. LateSetup starts a countdown that Tick ends by
 * calling LoadNodeStructure, which takes the static snapshot left by OnRoomExit or, without one, a
 * shuffled authored structure. The snapshot and the shuffle order are static, so they outlast the
 * Kitchen object, while a lobby visit makes Tick discard the snapshot. RegisterKitchenTypes lists
 * the kitchen's components and data assets for the engine.
 */
#include "rooms/kitchen/kitchen_rooms.h"


#include "core/device/zanthe_lock_filter_manager.h"
#include "core/game/game.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/math/random.h"
#include "engine/physics2d/physics2d.h"
#include "engine/platform/application.h"
#include "kits/audio/music_player.h"
#include "rooms/frontend/lobby.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/data_asset.h"
#include "engine/scene/data_asset_type.h"
#include "rooms/kitchen/kitchen_audio_controller.h"
#include "rooms/kitchen/kitchen_audio_hubs.h"
#include "rooms/kitchen/kitchen_big_monster.h"
#include "rooms/kitchen/kitchen_aspect_asset_group.h"
#include "rooms/kitchen/kitchen_slime_animation_events.h"
#include "rooms/kitchen/slime_cheap_rendering.h"
#include "rooms/kitchen/kitchen_drawer.h"
#include "rooms/kitchen/kitchen_floor_indicator.h"
#include "rooms/kitchen/kitchen_monster_tentacle.h"
#include "rooms/kitchen/kitchen_node_monster.h"
#include "rooms/kitchen/kitchen_node_monster_manager.h"
#include "rooms/kitchen/kitchen_tentacles_manager.h"
#include "rooms/kitchen/kitchen_toy.h"
#include "rooms/kitchen/sticky_on_shuriken_collision.h"
#include "rooms/kitchen/kitchen_toy_dispenser.h"
#include "rooms/kitchen/kitchen_toy_magnet.h"
#include "rooms/kitchen/kitchen_toys_manager.h"
#include "rooms/kitchen/kitchen_vacuum.h"
#include "rooms/kitchen/sticky_particles.h"

namespace zanthe {

// Null while no game exists; callers must also expect null whenever the game has no kitchen room.
Kitchen* Kitchen::Current() {
  Game* game = Game::Instance();
  return game != nullptr ? game->kitchenRoom() : nullptr;
}

void Kitchen::Init() {
  Room::Init();
  if (auto* bank = dynamic_cast<KitchenAudioHub*>(audioHub.Get())) bank->ResetVoiceCounts();
  // Before any other kitchen part's setup, so the dispenser copies the low-end toy limit on the
  // first visit too.
  if (!engine::Application::isPlaying()) return;
  // A missing manager or filter counts as a normal device, since the low-end limits apply only
  // when a filter exists and passes.
  ZantheLockFilterManager* filters = ZantheLockFilterManager::Instance();
  ApplyPhysicsSettings(filters != nullptr && filters->kitchenLowEnd && filters->kitchenLowEnd->Passed());
}

// The normal fixed step is written first and then replaced on a low-end device: 1/30 s instead of
// 1/120 s means a quarter of the physics steps per second.
void Kitchen::ApplyPhysicsSettings(bool lowEnd) {
  engine::Physics2D::SetGravity(engine::Vector2(0.0f, 1.0f) * -49.05f);
  engine::Physics2D::SetVelocityThreshold(2.0f);
  engine::Physics2D::SetMaxRotationSpeed(15.0f);
  engine::Time::SetFixedDeltaTime(1.0f / 120.0f);
  if (!lowEnd) return;
  KitchenToysManager::shadowsEnabled = false;
  engine::Time::SetFixedDeltaTime(1.0f / 30.0f);
  KitchenToyDispenser::MAX_TOYS_IN_SCENE = 15;
}

void Kitchen::Setup() {
  Room::Setup();
  if (MusicPlayer* music = MusicPlayer::Instance()) music->SetAudioMarkerData(kitchenMusicAudioMarkerData.Get());
}

void Kitchen::LateSetup() { _restoreFrames = 2; }

void Kitchen::Tick() {
  // With the 2 set by LateSetup, the first Tick leaves 1 and returns, and the second reaches 0 and
  // loads. A negative count means nothing is waiting; the test stops there, so the count does not
  // run on downwards.
  if (_restoreFrames < 0 || --_restoreFrames > 0) return;
  _restoreFrames = -1;
  // The flag is consumed here, before the load, so a visit to the lobby makes this entry use an
  // authored structure and the next direct return can use a snapshot again.
  if (Lobby::hasVisitedLobby) {
    Lobby::hasVisitedLobby = false;
    playerSavedNodeStructure.reset();
  }
  LoadNodeStructure();
}

void Kitchen::OnRoomExit() {
  Room::OnRoomExit();
  playerSavedNodeStructure = SerializedKitchenNodeStructure::Save(*this);
  engine::Debug::Log("kitchen: saved a structure of " + std::to_string(playerSavedNodeStructure->nodes.size()) +
                     " nodes and " + std::to_string(playerSavedNodeStructure->toys.size()) + " toys");
}

void Kitchen::LoadNodeStructure() {
  const bool snapshot = playerSavedNodeStructure != nullptr;
  // Loading does not use the snapshot up: it stays in the static pointer.
  const auto* structure = snapshot ? playerSavedNodeStructure.get() : startingNodeStructures.Get();
  if (structure == nullptr) return;
  const auto keep = playerSavedNodeStructure;  // the record outlives the rebuild
  // Both areas are emptied before Load, since otherwise the rebuilt nodes and toys would be added
  // to those already in the scene.
  if (nodeManager) nodeManager->CleanPlayArea();
  if (toyDispenser) toyDispenser->CleanPlayArea();
  SerializedKitchenNodeStructure::Load(*this, *structure);
  engine::Debug::Log(std::string("kitchen: built the ") + (snapshot ? "saved" : "starting") + " structure; groups " +
                     (nodeManager ? nodeManager->Describe() : std::string()));
}

const SerializedKitchenNodeStructure::KitchenNodeStructure* Kitchen::StartingNodeStructures::Get() const {
  // Built once per run; the authored list is the same asset in every kitchen scene, and a
  // different list (another scene's) gets its own order.
  if (!_shuffled || _randomStartingNodesIndices.size() != structures.size()) {
    _shuffled = true;
    _randomStartingNodesIndices.clear();
    for (int i = 0; i < static_cast<int>(structures.size()); ++i) _randomStartingNodesIndices.push_back(i);
    // Fisher-Yates shuffle from the back: slot i is swapped with a random slot from 0 to i, the
    // upper bound of Range being exclusive. With three structures, slot 2 swaps with 0, 1 or 2,
    // then slot 1 with 0 or 1.
    for (int i = static_cast<int>(_randomStartingNodesIndices.size()) - 1; i > 0; --i) {
      std::swap(_randomStartingNodesIndices[static_cast<size_t>(i)],
                _randomStartingNodesIndices[static_cast<size_t>(engine::Random::Range(0, i + 1))]);
    }
  }
  // An empty authored list ends here with null, and LoadNodeStructure then leaves the play area as
  // it is.
  if (_randomStartingNodesIndices.empty() || _randomStructureIndex >= static_cast<int>(_randomStartingNodesIndices.size())) {
    return nullptr;
  }
  const int index = _randomStartingNodesIndices[static_cast<size_t>(_randomStructureIndex)];
  if (index >= static_cast<int>(structures.size())) return nullptr;
  // The pointer refers into the authored list, so it is valid only while that list is unchanged.
  return &structures[static_cast<size_t>(index)].nodeStructure;
}

void RegisterKitchenTypes() {
  engine::RegisterComponent<Kitchen>("Kitchen");
  RegisterKitchenVacuumTypes();
  engine::RegisterComponent<KitchenCorridor>("KitchenCorridor");
  engine::RegisterComponent<KitchenCorridorAudioController>("KitchenCorridorAudioController");
  engine::RegisterComponent<KitchenDrawer>("KitchenDrawer");
  engine::RegisterComponent<KitchenDrawerManager>("KitchenDrawerManager");
  engine::RegisterComponent<KitchenFloorIndicator>("KitchenFloorIndicator");
  engine::RegisterComponent<KitchenNodeMonster>("KitchenNodeMonster");
  engine::RegisterComponent<KitchenNodeMonsterManager>("KitchenNodeMonsterManager");
  engine::RegisterComponent<KitchenToy>("KitchenToy");
  engine::RegisterComponent<KitchenToyDispenser>("KitchenToyDispenser");
  engine::RegisterComponent<StickyParticles>("StickyParticles");
  engine::RegisterComponent<StickyOnShurikenCollision>("StickyOnShurikenCollision");
  engine::RegisterComponent<KitchenAspectAssetGroup>("KitchenAspectAssetGroup");
  engine::RegisterComponent<SlimeCheapRendering>("SlimeCheapRendering");
  engine::RegisterComponent<KitchenSlimeAnimationEvents>("KitchenSlimeAnimationEvents");
  engine::RegisterComponent<KitchenToysManager>("KitchenToysManager");
  engine::RegisterComponent<KitchenToyMagnet>("KitchenToyMagnet");
  engine::RegisterComponent<KitchenMonsterTentacle>("KitchenMonsterTentacle");
  engine::RegisterComponent<KitchenTentaclesManager>("KitchenTentaclesManager");
  engine::RegisterComponent<KitchenAudioController>("KitchenAudioController");
  engine::RegisterDataAsset<KitchenAudioHub>("KitchenAudioHub");
  engine::RegisterDataAsset<KitchenCorridorAudioHub>("KitchenCorridorAudioHub");
}

}  // namespace zanthe
