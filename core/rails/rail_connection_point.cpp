/*
 * Sets up a meeting point between rails and answers which rail comes next. Start scales the drag
 * multiplier by the distance between the listed rail points and registers the point with each live
 * rail, which is how Rail finds it during movement. OnDestroy undoes that registration.
 */
#include "core/rails/rail_connection_point.h"

#include "core/rails/rail.h"
#include "engine/base/log.h"
#include "engine/object/game_object.h"

namespace zanthe {

engine::Vector3 RailConnectionPoint::RailConnectionInfo::GetPosition() const {
  Rail* r = rail.Get();
  return r != nullptr ? r->GetPosition(time) : engine::Vector3::Zero();
}

void RailConnectionPoint::Start() {
  if (connections.empty()) return;
  const Rail* first = connections.front().rail.Get();
  // The first connection alone decides the drag axis; if its rail is missing, the point counts as
  // vertical.
  const bool horizontal = first != nullptr && first->railDirection == RailDirection::Horizontal;
  movementMultiplier = horizontal ? engine::Vector2(1.0f, 0.0f) : engine::Vector2(0.0f, -1.0f);
  float sum = 0.0f;
  for (std::size_t i = 1; i < connections.size(); ++i) {
    if (!connections[i - 1].rail || !connections[i].rail) continue;
    sum += engine::Vector3::Distance(connections[i - 1].GetPosition(), connections[i].GetPosition());
  }
  // Coincident points (up to rounding) would give an infinite multiplier: such a point stays out of the rails.
  if (!(sum > 1e-4f)) {
    engine::Debug::LogWarning("Rail connection '" + gameObject()->name() +
                              "' joins no two distinct rail points; it offers no rail change.");
    return;
  }
  // Two points 4 units apart give 1 / (0.5 * 4) = 0.5, so a unit drag completes the change in
  // about two seconds.
  movementMultiplier = movementMultiplier / (0.5f * sum);
  usable_ = true;
  registered_ = true;
  for (const auto& connection : connections) {
    if (Rail* r = connection.rail.Get()) r->RegisterConnectionPoint(this);
  }
}

void RailConnectionPoint::Deregister() {
  // The flag makes a repeated call harmless and skips points that were never registered.
  if (!registered_) return;
  registered_ = false;
  for (const auto& connection : connections) {
    if (Rail* r = connection.rail.Get()) r->DeregisterConnectionPoint(this);
  }
}

void RailConnectionPoint::OnDestroy() { Deregister(); }

const RailConnectionPoint::RailConnectionInfo* RailConnectionPoint::GetFollowingRailInDirection(
    const Rail* currentRail, const engine::Vector2&) const {
  for (const auto& connection : connections) {
    if (connection.rail && connection.rail.Get() != currentRail) return &connection;
  }
  return nullptr;
}

}  // namespace zanthe
