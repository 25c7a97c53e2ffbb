/*
 * Keeps the list of node monsters living inside the big monster and passes events on to its parts.
 * Init attaches the parts, Setup gathers those that want events, and LateSetup puts the first
 * residents in. Nodes are held by handles that can go empty, so the methods that use the list
 * clear out dead entries first. Additions and removals are both announced to the parts.
 */
#include "rooms/kitchen/kitchen_big_monster.h"

#include <algorithm>

#include "core/camera/camera_controller.h"
#include "engine/math/random.h"
#include "rooms/kitchen/kitchen_all.h"
#include "rooms/kitchen/kitchen_node_monster.h"
#include "rooms/kitchen/kitchen_node_monster_manager.h"
#include "rooms/kitchen/kitchen_rooms.h"

namespace zanthe {

using engine::Vector3;

void KitchenBigMonster::Init() {
  AttachSubComponent(touchController);
  AttachSubComponent(physics);
  AttachSubComponent(holdPoints);
  AttachSubComponent(eyes);
  AttachSubComponent(lookAt);
  AttachSubComponent(animator);
  AttachSubComponent(brain);
}

void KitchenBigMonster::Setup() {
  if (Kitchen* kitchen = Kitchen::Current()) {
    _cameraTarget = kitchen->cameraController;
    _nodesManager = kitchen->nodeManager;
  }
  // Both lists start empty so that a repeated Setup leaves no old nodes or doubled parts.
  _nodes.clear();
  _monsterSubComponents.clear();
  if (std::vector<SubComponent*>* subs = components()) {
    for (SubComponent* s : *subs) {
      // Only parts of this type receive node and touch events; other sub-components are passed
      // over.
      if (auto* part = dynamic_cast<KitchenBigMonsterSubComponent*>(s)) _monsterSubComponents.push_back(part);
    }
  }
}

// Has to come after Setup, which clears the node list and collects the parts that must hear of
// each addition.
void KitchenBigMonster::LateSetup() {
  for (const auto& node : initialResidents) Add(node.Get());
}

void KitchenBigMonster::Tick() {
  // A kitchen without camera screens shows the monster all the time.
  CameraController* camera = _cameraTarget.Get();
  // Hidden only while the camera is on the target it started from.
  isVisible = camera == nullptr || camera->GetCameraCurrentID() != camera->GetCameraStartTargetID();
}

void KitchenBigMonster::DropDeadNodes() {
  std::erase_if(_nodes, [](const auto& n) { return !n; });
}

void KitchenBigMonster::Add(KitchenNodeMonster* node) {
  if (node == nullptr) return;
  DropDeadNodes();
  // Adding a node that is already inside changes nothing: it is not moved and the parts are not
  // told again.
  if (std::any_of(_nodes.begin(), _nodes.end(), [&](const auto& n) { return n.Get() == node; })) return;
  _nodes.emplace_back(node);
  // Inside, the node lives on without physics, out of the play area.
  node->DisablePhysics();
  node->gameObject()->SetActive(true);
  const Vector3 d = Vector3{engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f),
                            engine::Random::Range(-1.0f, 1.0f)}
                        .Normalized();
  const float r = engine::Random::Range(1.0f, 2.0f);
  const Vector3 at = transform()->position();
  // The direction is random in 3D but its depth is dropped, so a node can land closer than r:
  // direction (0.6, 0, 0.8) with r 1.5 gives an offset of 0.9 in x.
  node->ResetAtPosition({at.x + d.x * r, at.y + d.y * r, at.z}, true);
  if (selectedShapeEnum != NodeShapeEnum::None && _nodesManager) {
    _nodesManager->ChangeShapeTo(node, selectedShapeEnum, -1.0f);
  }
  // Told last, when the node is already listed, placed and given the chosen shape.
  ForEachPart([&](KitchenBigMonsterSubComponent& p) { p.OnNodeAdd(node); });
}

// The index counts living nodes only: with a dead entry followed by A and B, index 0 removes A.
// Out-of-range values are ignored.
void KitchenBigMonster::RemoveNodeAt(int index) {
  DropDeadNodes();
  if (index < 0 || index >= static_cast<int>(_nodes.size())) return;
  // Taken before the erase, because the parts are told which node has left.
  KitchenNodeMonster* node = _nodes[static_cast<size_t>(index)].Get();
  _nodes.erase(_nodes.begin() + index);
  ForEachPart([&](KitchenBigMonsterSubComponent& p) { p.OnNodeRemove(node); });
}

void KitchenBigMonster::Remove(KitchenNodeMonster* node) {
  if (node == nullptr) return;
  DropDeadNodes();
  // Searched after the cleanup, so the index still fits when RemoveNodeAt cleans the list again.
  const auto it = std::find_if(_nodes.begin(), _nodes.end(), [&](const auto& n) { return n.Get() == node; });
  if (it != _nodes.end()) RemoveNodeAt(static_cast<int>(it - _nodes.begin()));
}

// Takes out the node that has been inside longest and returns null when there is none. The node
// leaves this list before its own manager takes it on.
KitchenNodeMonster* KitchenBigMonster::Get() {
  DropDeadNodes();
  if (_nodes.empty()) return nullptr;
  KitchenNodeMonster* node = _nodes.front().Get();
  RemoveNodeAt(0);
  if (KitchenNodeMonsterManager* manager = node->nodeManager()) manager->Add(node);
  return node;
}

// Not a plain query: it may shorten the list, as NodeCount may too.
bool KitchenBigMonster::HasNodes() {
  DropDeadNodes();
  return !_nodes.empty();
}

int KitchenBigMonster::NodeCount() {
  DropDeadNodes();
  return static_cast<int>(_nodes.size());
}

void KitchenBigMonster::ChangeInsideNodesTo(NodeShapeEnum nodeShape) {
  KitchenNodeMonsterManager* manager = _nodesManager.Get();
  if (manager == nullptr) return;
  DropDeadNodes();
  // Each node draws its own value from 0.5 to 1. The selected shape is left as it was, so nodes
  // added later still follow that.
  for (const auto& n : _nodes) manager->ChangeShapeTo(n.Get(), nodeShape, engine::Random::Range(0.5f, 1.0f));
}

// Every gathered part gets the touch, and each decides for itself whether to act; update and end
// work the same way.
void KitchenBigMonster::OnTouchStart(STTouch& touch) {
  ForEachPart([&](KitchenBigMonsterSubComponent& p) { p.OnTouchStart(touch); });
}

void KitchenBigMonster::OnTouchUpdate(STTouch& touch) {
  ForEachPart([&](KitchenBigMonsterSubComponent& p) { p.OnTouchUpdate(touch); });
}

void KitchenBigMonster::OnTouchEnd(STTouch& touch) {
  ForEachPart([&](KitchenBigMonsterSubComponent& p) { p.OnTouchEnd(touch); });
}

}  // namespace zanthe
