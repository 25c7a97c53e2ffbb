/*
 * Turns the toys and nodes in play into plain records and rebuilds the same arrangement from them.
 * Save writes toys first and nodes after them in one shared numbering, so a single index can name
 * either a toy or the toy that belongs to a node. Connections are written in a second pass, once
 * every record exists. Load binds records to existing toys and nodes, keeps an empty slot for each
 * one it cannot bind, and only then reattaches the tentacles through those indices.
 */
#include "rooms/kitchen/kitchen_node_structure.h"

#include <algorithm>
#include <string>

#include "engine/base/log.h"

#include "rooms/kitchen/kitchen_monster_tentacle.h"
#include "rooms/kitchen/kitchen_node_monster.h"
#include "rooms/kitchen/kitchen_node_monster_manager.h"
#include "rooms/kitchen/kitchen_rooms.h"
#include "rooms/kitchen/kitchen_shape_changer.h"
#include "rooms/kitchen/kitchen_toy.h"
#include "rooms/kitchen/kitchen_toy_dispenser.h"

namespace zanthe {

using Structure = SerializedKitchenNodeStructure::KitchenNodeStructure;

namespace {

template <class Item>
void TakePose(Item& item, const engine::Transform* t) {
  item.position = t->position();
  item.rotation = t->rotation();
}

// Expects combined to hold all toys followed by the toys of the saved nodes, in the order of the
// records. With 3 toys, a held toy at position 1 refers to s.toys[1], and one at position 4 to
// s.nodes[1].
void SaveConnections(const KitchenNodeMonster& node, const std::vector<KitchenToy*>& combined, const Structure& s,
                     SerializedKitchenNodeStructure::KitchenNodeStructureNodeInfo& record) {
  const size_t toyCount = s.toys.size();
  for (const auto& tentacle : node.tentacles) {
    KitchenToy* held = tentacle ? tentacle->GetGrabbedToy() : nullptr;
    if (held == nullptr) continue;
    const auto at = std::find(combined.begin(), combined.end(), held);
    if (at == combined.end()) continue;  // the toy of a node inside the big monster
    const auto a = static_cast<size_t>(at - combined.begin());
    // The cast to the base item gives both branches a common type; Load needs only the index from
    // the stored connection.
    record.tentacleConnections.push_back(a < toyCount ? static_cast<const SerializedKitchenNodeStructure::KitchenNodeStructureItem&>(s.toys[a])
                                                      : s.nodes[a - toyCount]);
  }
}

}  // namespace

std::shared_ptr<Structure> SerializedKitchenNodeStructure::Save(Kitchen& kitchen) {
  auto s = std::make_shared<Structure>();
  std::vector<KitchenToy*> combined;
  if (kitchen.toyDispenser) {
    for (const auto& toy : kitchen.toyDispenser->GetActiveToys()) {
      if (!toy) continue;
      KitchenNodeStructureToyInfo& r = s->toys.emplace_back();
      // The record is already in the list, hence the minus one: the first toy gets index 0.
      r.index = static_cast<int>(s->toys.size()) - 1;
      r.toyShape = toy->toyShape;
      TakePose(r, toy->transform());
      combined.push_back(toy.Get());
    }
  }
  std::vector<KitchenNodeMonster*> saved;
  if (kitchen.nodeManager) {
    for (const auto& node : kitchen.nodeManager->nodes) {
      if (!node || node->IsAtBigMonster()) continue;
      KitchenNodeStructureNodeInfo& r = s->nodes.emplace_back();
      // Continues after the toys, which must therefore all be recorded first: with 3 toys the
      // first node gets index 3.
      r.index = static_cast<int>(s->toys.size() + s->nodes.size()) - 1;
      r.nodeShape = node->nodeShape;
      r.nodePersonality = node->nodePersonality;
      r.isOnEyed = node->isOneEyed;
      r.isMouthless = node->isMouthless;
      TakePose(r, node->transform());
      // Pushed even if null, so that positions in combined keep matching the record indices.
      combined.push_back(node->GetToy());
      saved.push_back(node.Get());
    }
  }
  // A separate pass, because a node may hold the toy of a node that comes later in the list. Entry
  // j of saved and of s->nodes describe the same node.
  for (size_t j = 0; j < saved.size(); ++j) SaveConnections(*saved[j], combined, *s, s->nodes[j]);
  return s;
}

// Returns the first candidate whose personality and both traits match, or -1. Shape is left out of
// the comparison because Load changes the node to the recorded shape afterwards.
int SerializedKitchenNodeStructure::IndexOf(const std::vector<KitchenNodeMonster*>& candidates,
                                            const KitchenNodeStructureNodeInfo& nodeInfo) {
  for (size_t i = 0; i < candidates.size(); ++i) {
    const KitchenNodeMonster* n = candidates[i];
    if (n != nullptr && n->nodePersonality == nodeInfo.nodePersonality && n->isOneEyed == nodeInfo.isOnEyed &&
        n->isMouthless == nodeInfo.isMouthless) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

// Without a manager nothing is loaded. Without a dispenser every toy slot stays empty, but nodes
// are still placed and can hold each other's toys.
void SerializedKitchenNodeStructure::Load(Kitchen& kitchen, const Structure& structure) {
  KitchenNodeMonsterManager* manager = kitchen.nodeManager.Get();
  KitchenToyDispenser* dispenser = kitchen.toyDispenser.Get();
  if (manager == nullptr) return;
  std::vector<KitchenNodeMonster*> candidates;
  for (const auto& n : manager->nodes) candidates.push_back(n.Get());
  std::vector<KitchenNodeMonster*> boundNodes;
  for (const KitchenNodeStructureNodeInfo& r : structure.nodes) {
    const int at = IndexOf(candidates, r);
    KitchenNodeMonster* node = at >= 0 ? candidates[static_cast<size_t>(at)] : nullptr;
    if (node != nullptr) {
      // A bound node leaves the candidates, so two records with equal traits bind two different
      // nodes.
      candidates.erase(candidates.begin() + at);
      if (node->shapeChanger != nullptr) node->shapeChanger->ChangeShapeTo(r.nodeShape);
      manager->PrepareForPlayArea(node, r.position, r.rotation);
    } else {
      // Nodes are matched by their traits: a record whose traits no node has leaves a slot empty,
      // and a node no record matches stays inside the big monster.
      engine::Debug::LogWarning("kitchen: no node is " + engine::EnumToString(r.nodePersonality) +
                                (r.isOnEyed ? ", one-eyed" : "") + (r.isMouthless ? ", mouthless" : "") +
                                " for the structure's node " + std::to_string(r.index));
    }
    // An unmatched record still takes its slot, since connections find nodes by position.
    boundNodes.push_back(node);
  }
  // Each toy is bound once, so two records of one shape restore two toys.
  std::vector<KitchenToy*> boundToys;
  for (const KitchenNodeStructureToyInfo& r : structure.toys) {
    KitchenToy* toy = dispenser != nullptr ? dispenser->GetToy(r.toyShape, boundToys) : nullptr;
    if (toy != nullptr) {
      toy->transform()->SetPosition(r.position);
      toy->transform()->SetRotation(r.rotation);
      // The body is moved together with the transform, taking only x, y and the z angle, as it is
      // two-dimensional.
      if (toy->rigidbody() != nullptr) {
        toy->rigidbody()->SetPosition({r.position.x, r.position.y});
        toy->rigidbody()->SetRotation(r.rotation.EulerAngles().z);
      }
    }
    boundToys.push_back(toy);
  }
  const size_t toyCount = structure.toys.size();
  // Reverses the shared numbering: with 3 toys, index 1 is the second toy and index 4 is the toy
  // of the second node. A negative index is refused before the cast, which would turn it into a
  // huge number. Empty slots and indices past the end give null, so the connection is skipped.
  auto target = [&](int k) -> KitchenToy* {
    if (k < 0) return nullptr;
    const auto u = static_cast<size_t>(k);
    if (u < toyCount) return boundToys[u];
    if (u - toyCount < boundNodes.size() && boundNodes[u - toyCount] != nullptr) return boundNodes[u - toyCount]->GetToy();
    return nullptr;
  };
  // Runs after all toys and nodes are bound, because a connection can point to any of them.
  for (size_t j = 0; j < structure.nodes.size(); ++j) {
    KitchenNodeMonster* node = boundNodes[j];
    if (node == nullptr) continue;
    for (const KitchenNodeStructureItem& c : structure.nodes[j].tentacleConnections) {
      KitchenToy* toy = target(c.index);
      // The second test keeps a node from grabbing its own toy.
      if (toy != nullptr && toy != node->GetToy()) node->LoadTentacleTo(toy);
    }
  }
}

}  // namespace zanthe
