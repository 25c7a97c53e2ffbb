#pragma once
// The arrangement of nodes, toys and tentacle holds in the kitchen, as records: taken when the
// player leaves and rebuilt on return, or rebuilt from an authored starting structure. Toy
// record i has index i; node record j has index T + j (T toy records); holds name their target
// by index only. A node of the scene is found again by its three traits.
#include <memory>
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "rooms/kitchen/kitchen_enums.h"

namespace zanthe {

class Kitchen;
class KitchenNodeMonster;

class SerializedKitchenNodeStructure {
 public:
  struct KitchenNodeStructureItem {
    int index = 0;
    engine::Vector3 position;
    engine::Quaternion rotation = engine::Quaternion::Identity();
    template <class V>
    void VisitItem(V& v) {
      v("index", index);
      v("position", position);
      v("rotation", rotation);
    }
    template <class V>
    void Visit(V& v) {
      VisitItem(v);
    }
  };
  struct KitchenNodeStructureToyInfo : KitchenNodeStructureItem {
    ToyShapeEnum toyShape = ToyShapeEnum::None;
    template <class V>
    void Visit(V& v) {
      VisitItem(v);
      v("toyShape", toyShape);
    }
  };
  struct KitchenNodeStructureNodeInfo : KitchenNodeStructureItem {
    NodeShapeEnum nodeShape = NodeShapeEnum::Sphere;
    NodePersonality nodePersonality = NodePersonality::Normal;
    bool isOnEyed = false;
    bool isMouthless = false;
    std::vector<KitchenNodeStructureItem> tentacleConnections;
    template <class V>
    void Visit(V& v) {
      VisitItem(v);
      v("nodeShape", nodeShape);
      v("nodePersonality", nodePersonality);
      v("isOnEyed", isOnEyed);
      v("isMouthless", isMouthless);
      v("tentacleConnections", tentacleConnections);
    }
  };
  struct KitchenNodeStructure {
    std::vector<KitchenNodeStructureNodeInfo> nodes;
    std::vector<KitchenNodeStructureToyInfo> toys;
    template <class V>
    void Visit(V& v) {
      v("nodes", nodes);
      v("toys", toys);
    }
  };

  KitchenNodeStructure nodeStructure;
  template <class V>
  void Visit(V& v) {
    v("nodeStructure", nodeStructure);
  }

  static std::shared_ptr<KitchenNodeStructure> Save(Kitchen& kitchen);
  static void Load(Kitchen& kitchen, const KitchenNodeStructure& structure);
  static int IndexOf(const std::vector<KitchenNodeMonster*>& candidates, const KitchenNodeStructureNodeInfo& nodeInfo);
};

}  // namespace zanthe
