#pragma once
// Turns a node into another shape by copying that shape's template node: its physics, body
// mesh, collider and colours, at once or after a delay.
#include "effects/monster.h"
#include "rooms/kitchen/kitchen_node_monster_manager.h"

namespace zanthe {

class KitchenNodeMonsterShapeChanger : public MonsterSubComponent<KitchenNodeMonster> {
 public:
  static constexpr int NOTE_COUNT = 9;
  static inline int _notePitch = 0;

  void Tick() override;
  // A delayed change; ignored while one is pending or for the node's own shape. A timer of 0
  // or less changes the shape at once.
  void ChangeShapeTo(const KitchenNodeMonsterManager::KitchenNodeTypeInfo* info, float timer);
  void ChangeShapeTo(NodeShapeEnum shape);
  void ChangeShape(const KitchenNodeMonsterManager::KitchenNodeTypeInfo* info);
  void ForceShapeChange();
  bool IsPending() const { return _changeShapeTimer >= 0.0f; }

 private:
  void ApplyTimed();
  void CopyCollider(const KitchenNodeMonster& from, KitchenNodeMonster& to);
  void PlayChangeSound();

  const KitchenNodeMonsterManager::KitchenNodeTypeInfo* _nodeTypeInfoTarget = nullptr;
  float _changeShapeTimer = -1.0f;
};

}  // namespace zanthe
