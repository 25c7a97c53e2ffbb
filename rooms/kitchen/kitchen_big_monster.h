#pragma once
// The big monster that the hoses feed: it keeps the swallowed nodes inside it, oldest first,
// without physics, and is the one way in and out of its body. Its parts hear of every node that
// enters or leaves and of every touch that it accepts, in attachment order.
#include <vector>

#include "effects/monster.h"
#include "kits/touch/simply_touch.h"
#include "rooms/kitchen/kitchen_big_monster_animator.h"
#include "rooms/kitchen/kitchen_big_monster_brain.h"
#include "rooms/kitchen/kitchen_big_monster_eyes.h"
#include "rooms/kitchen/kitchen_big_monster_hold_points.h"
#include "rooms/kitchen/kitchen_big_monster_look_at.h"
#include "rooms/kitchen/kitchen_big_monster_physics.h"
#include "rooms/kitchen/kitchen_big_monster_touch_controller.h"
#include "rooms/kitchen/kitchen_enums.h"

namespace zanthe {

class CameraController;
class KitchenNodeMonster;
class KitchenNodeMonsterManager;

class KitchenBigMonster : public Monster {
  ENGINE_OBJECT(KitchenBigMonster, Monster)

 public:
  KitchenBigMonsterTouchController touchController;
  KitchenBigMonsterPhysics physics;
  KithchenBigMonsterHoldPoints holdPoints;
  KitchenBigMonsterEyes eyes;
  KitchenBigMonsterLookAt lookAt;
  KitchenBigMonsterAnimator animator;
  KitchenBigMonsterBrain brain;
  std::vector<engine::Handle<KitchenNodeMonster>> initialResidents;
  // True while the kitchen camera is off its start screen, and always in a kitchen of one screen.
  bool isVisible = false;
  // Given to every node that comes in, unless None.
  NodeShapeEnum selectedShapeEnum = NodeShapeEnum::None;

  template <class V>
  void Visit(V& v) {
    v("physics", physics);
    v("holdPoints", holdPoints);
    v("eyes", eyes);
    v("lookAt", lookAt);
    v("animator", animator);
    v("brain", brain);
    v("initialResidents", initialResidents);
    v("selectedShapeEnum", selectedShapeEnum);
  }

  void Init() override;
  void Setup() override;
  void LateSetup() override;
  void Tick() override;

  // Takes a swallowed node in; a node already inside is not added twice.
  void Add(KitchenNodeMonster* node);
  // Takes the node out if it is inside; the caller places it and gives it its physics back.
  void Remove(KitchenNodeMonster* node);
  void RemoveNodeAt(int index);
  // The oldest node inside, handed back to the node manager; none when empty.
  KitchenNodeMonster* Get();
  bool HasNodes();
  int NodeCount();
  // The flow inside the body runs (a hose, or a poked eye with a shape).
  bool IsFlowRunning() const { return physics.IsSuctionActive() || physics.IsBlowActive(); }
  // Every node inside turns into the shape, each after its own short delay.
  void ChangeInsideNodesTo(NodeShapeEnum nodeShape);

  void OnTouch(SimplyTouch::TouchList& list) { touchController.OnTouch(list); }
  void OnTouchStart(STTouch& touch);
  void OnTouchUpdate(STTouch& touch);
  void OnTouchEnd(STTouch& touch);

  const std::vector<engine::Handle<KitchenNodeMonster>>& nodes() const { return _nodes; }

 private:
  void DropDeadNodes();
  template <class F>
  void ForEachPart(F f) {
    for (KitchenBigMonsterSubComponent* part : _monsterSubComponents) f(*part);
  }

  engine::Handle<CameraController> _cameraTarget;
  engine::Handle<KitchenNodeMonsterManager> _nodesManager;
  std::vector<engine::Handle<KitchenNodeMonster>> _nodes;
  std::vector<KitchenBigMonsterSubComponent*> _monsterSubComponents;
};

}  // namespace zanthe
