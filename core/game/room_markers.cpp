/*
 * Moves the player to a marker and answers geometric questions about a room's colliders. LateSetup
 * copies the collider bounds, and both queries read only that copy, so a collider that moves later
 * keeps its old box until LateSetup runs again.
 */
#include "core/game/room_markers.h"

#include <limits>

#include "core/game/game.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"

namespace zanthe {

void StartingPositionSetter::Awake() {
  StartingPosition* marker = startingPosition.Get();
  Game* game = Game::Instance();
  if (marker == nullptr || game == nullptr) return;
  if (engine::Component* player = game->character.Get()) player->transform()->SetPosition(marker->transform()->position());
}

void RoomCollidersController::LateSetup() {
  _bounds.clear();
  for (const auto& c : colliders) {
    if (const engine::Collider2D* collider = c.Get()) {
      engine::Bounds b = collider->bounds();
      // Extents are half sizes: a box centred at z = 2 then reaches from 1.5 to 2.5.
      b.extents.z = 0.5f;  // one unit deep
      _bounds.push_back(b);
    }
  }
}

engine::Vector3 RoomCollidersController::GetClosestPosition(const engine::Vector3& position) const {
  engine::Vector3 best = engine::Vector3::Zero();
  float bestDistance = std::numeric_limits<float>::infinity();
  for (const engine::Bounds& b : _bounds) {
    const engine::Vector3 p = b.ClosestPoint(position);
    // Squared lengths sort in the same order as lengths, so no square root is needed.
    const float d = (p - position).SqrMagnitude();
    if (d < bestDistance) {
      bestDistance = d;
      best = p;
    }
  }
  return best;
}

bool RoomCollidersController::Raycast(const engine::Ray& ray, engine::Vector3& hitPoint) const {
  // Zero can also be a real hit point, so a caller has to go by the return value.
  hitPoint = engine::Vector3::Zero();
  bool hit = false;
  float nearest = std::numeric_limits<float>::infinity();
  for (const engine::Bounds& b : _bounds) {
    float distance = 0.0f;
    if (!b.IntersectRay(ray, distance)) continue;
    const engine::Vector3 p = ray.GetPoint(distance);
    const float fromOrigin = (p - ray.origin).SqrMagnitude();
    if (fromOrigin < nearest) {
      nearest = fromOrigin;
      hitPoint = p;
    }
    hit = true;
  }
  return hit;
}

}  // namespace zanthe
