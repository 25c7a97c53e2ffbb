#include "rooms/kitchen/kitchen_big_monster.h"

#include <algorithm>

#include "rooms/kitchen/kitchen_node_monster.h"
#include "rooms/kitchen/kitchen_all.h"
#include "rooms/kitchen/kitchen_node_monster_manager.h"

namespace zanthe {

void KitchenBigMonster::DropDeadNodes() {
  std::erase_if(_nodes, [](const auto& n) { return !n; });
}

void KitchenBigMonster::Add(KitchenNodeMonster* node) {
  if (node == nullptr) return;
  DropDeadNodes();
  if (std::any_of(_nodes.begin(), _nodes.end(), [&](const auto& n) { return n.Get() == node; })) return;
  // Inside, the node lives on without physics, out of the play area.
  node->gameObject()->SetActive(true);
  node->DisablePhysics();
  node->ResetAtPosition(transform()->position(), true);
  _nodes.emplace_back(node);
}

KitchenNodeMonster* KitchenBigMonster::Get() {
  DropDeadNodes();
  if (_nodes.empty()) return nullptr;
  KitchenNodeMonster* node = _nodes.front().Get();
  _nodes.pop_front();
  if (KitchenNodeMonsterManager* manager = node->nodeManager()) manager->Add(node);
  return node;
}

bool KitchenBigMonster::HasNodes() {
  DropDeadNodes();
  return !_nodes.empty();
}

int KitchenBigMonster::NodeCount() {
  DropDeadNodes();
  return static_cast<int>(_nodes.size());
}

}  // namespace zanthe
