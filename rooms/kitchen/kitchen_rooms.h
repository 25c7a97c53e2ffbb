#pragma once
// The kitchen and its corridor as rooms. The kitchen holds the references its node monsters and
// toys take at setup.
#include <memory>
#include <vector>

#include "core/game/room.h"
#include "engine/particles/particle_system.h"
#include "engine/physics2d/area_effector2d.h"
#include "kits/audio/audio_marker_data.h"
#include "rooms/kitchen/kitchen_corridor.h"
#include "rooms/kitchen/kitchen_node_structure.h"

namespace zanthe {

class KitchenAspectAssetGroup;
class KitchenBigMonster;
class KitchenNodeMonsterManager;
class KitchenTentaclesManager;
class KitchenToyDispenser;
class KitchenToysManager;
class KitchenVacuum;
class StickyParticles;

class Kitchen : public Room {
  ENGINE_OBJECT(Kitchen, Room)

 public:
  engine::Handle<KitchenNodeMonsterManager> nodeManager;
  engine::Handle<KitchenToysManager> toyManager;
  engine::Handle<KitchenTentaclesManager> tentaclesManager;
  engine::Handle<KitchenToyDispenser> toyDispenser;
  engine::Handle<StickyParticles> stickyParticles;
  // Slime splashes off a node's hard impact or a particle hit.
  engine::Handle<engine::ParticleSystem> slimeSplatParticles;
  engine::Handle<AudioMarkerData> kitchenMusicAudioMarkerData;
  // Filled in by the group itself when the scene starts.
  engine::Handle<KitchenAspectAssetGroup> aspectAssetGroup;
  // The two hoses, the big monster they feed and the areas the blower drives.
  engine::Handle<KitchenVacuum> suctioningVacuum, blowingVacuum;
  engine::Handle<KitchenBigMonster> bigMonster;
  std::vector<engine::Handle<engine::AreaEffector2D>> blowAreaEffectors;

  // The authored structures; one of them, chosen at random once per run, is built on every
  // entry without a snapshot.
  struct StartingNodeStructures {
    std::vector<SerializedKitchenNodeStructure> structures;
    template <class V>
    void Visit(V& v) {
      v("structures", structures);
    }
    const SerializedKitchenNodeStructure::KitchenNodeStructure* Get() const;
    static inline std::vector<int> _randomStartingNodesIndices;
    static inline bool _shuffled = false;
    static inline int _randomStructureIndex = 0;
  };
  StartingNodeStructures startingNodeStructures;

  template <class V>
  void Visit(V& v) {
    Room::Visit(v);
    v("nodeManager", nodeManager);
    v("toyManager", toyManager);
    v("tentaclesManager", tentaclesManager);
    v("toyDispenser", toyDispenser);
    v("stickyParticles", stickyParticles);
    v("slimeSplatParticles", slimeSplatParticles);
    v("kitchenMusicAudioMarkerData", kitchenMusicAudioMarkerData);
    v("startingNodeStructures", startingNodeStructures);
    v("suctioningVacuum", suctioningVacuum);
    v("blowingVacuum", blowingVacuum);
    v("bigMonster", bigMonster);
    v("blowAreaEffectors", blowAreaEffectors);
  }

  // Kept in memory across scene changes only: the structure the player left behind.
  static inline std::shared_ptr<SerializedKitchenNodeStructure::KitchenNodeStructure> playerSavedNodeStructure;

  // Each visit numbers the node voices afresh, although the bank asset outlives the scene.
  void Init() override;
  void Setup() override;
  void LateSetup() override;
  void Tick() override;
  void OnRoomExit() override;
  void LoadNodeStructure();
  // The process-wide settings of a low-end device, applied before any kitchen part's setup.
  static void ApplyPhysicsSettings(bool lowEnd);

  // The current scene's kitchen; none outside it.
  static Kitchen* Current();

 private:
  int _restoreFrames = -1;
};

void RegisterKitchenTypes();
// The hoses, the big monster and their parts.
void RegisterKitchenVacuumTypes();

}  // namespace zanthe
