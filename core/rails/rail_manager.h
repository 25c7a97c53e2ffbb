#pragma once
// The scene's rails: finds the rail nearest the player at the first step and is the entry point
// of every movement step.
#include <vector>

#include "core/rails/rail_movement_info.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "framework/behaviour/single_behaviour.h"

namespace zanthe {

class Rail;

class RailManager : public SingleBehaviour<RailManager> {
  ENGINE_OBJECT(RailManager, engine::Behaviour)

 public:
  template <class V>
  void Visit(V&) {}

  // With no rail yet, the closest rail takes the player (time unknown, loop flag from it).
  RailMovementInfo ResolveRailMovement(RailMovementInfo info, const engine::Vector2& movementDirection,
                                       const engine::Vector3& forward);
  // Ties keep the earlier rail; none when the scene has no usable rail.
  Rail* ClosestRailToPosition(const engine::Vector3& position);
  const std::vector<engine::Handle<Rail>>& rails();

 protected:
  void Start() override { CollectRails(); }

 private:
  void CollectRails();
  bool IsListed(const Rail* rail);
  std::vector<engine::Handle<Rail>> _rails;
  bool collected_ = false;
};

}  // namespace zanthe
