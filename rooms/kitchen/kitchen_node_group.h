#pragma once
// One connected structure of node monsters. Groups are plain records shared by the nodes and
// toys that belong to them; the node manager keeps the list of live groups.
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/base/object.h"

namespace zanthe {

class KitchenNodeMonster;

class KitchenNodeMonsterGroup : public std::enable_shared_from_this<KitchenNodeMonsterGroup> {
 public:
  std::vector<engine::Handle<KitchenNodeMonster>> monsterNodes;
  float liftingWeight = 0.0f;
  std::int32_t highlightedNodeID = -1;

  // Makes the group the node's (through the node, so its toys follow) and adds the node's mass
  // when its gravity scale is above 0.
  void Add(KitchenNodeMonster* node);
  void Remove(KitchenNodeMonster* node);
  bool Contains(const KitchenNodeMonster* node) const;
  bool HasTouch() const;
  bool ShouldHaveHighlight(const KitchenNodeMonster* node) const;
};

using GroupRef = std::shared_ptr<KitchenNodeMonsterGroup>;

}  // namespace zanthe
