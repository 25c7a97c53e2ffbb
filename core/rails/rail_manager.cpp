/*
 * Picks the rail a player moves on and passes each movement step to it. The rail list is a
 * snapshot taken at Start, or earlier if it is needed first; rails created afterwards are not in
 * it. A pose without a listed rail is given the closest usable one before the step goes on.
 */
#include "core/rails/rail_manager.h"

#include "core/rails/rail.h"
#include "engine/loop/runtime.h"

namespace zanthe {

void RailManager::CollectRails() {
  collected_ = true;
  _rails.clear();
  for (Rail* rail : engine::Runtime::Current().FindObjectsOfType<Rail>()) _rails.emplace_back(rail);
}

const std::vector<engine::Handle<Rail>>& RailManager::rails() {
  if (!collected_) CollectRails();
  return _rails;
}

bool RailManager::IsListed(const Rail* rail) {
  for (const auto& handle : rails()) {
    if (handle.Get() == rail) return true;
  }
  return false;
}

Rail* RailManager::ClosestRailToPosition(const engine::Vector3& position) {
  Rail* best = nullptr;
  float bestDistance = 0.0f;
  for (const auto& handle : rails()) {
    Rail* rail = handle.Get();
    // IsUsable also starts the rail if needed, so its length is measured before it can be chosen.
    if (rail == nullptr || !rail->IsUsable()) continue;
    const float d = rail->DistanceToPosition(position);
    if (best == nullptr || d < bestDistance) {
      best = rail;
      bestDistance = d;
    }
  }
  return best;
}

RailMovementInfo RailManager::ResolveRailMovement(RailMovementInfo info, const engine::Vector2& movementDirection,
                                                  const engine::Vector3& forward) {
  // A rail destroyed since the last step is dropped without touching it.
  if (info.rail != nullptr && !IsListed(info.rail.Get())) info.rail = nullptr;
  if (info.rail == nullptr) {
    info.rail = ClosestRailToPosition(info.position);
    if (info.rail == nullptr) return info;
    // Negative infinity tells Rail::ResolveRailMovement to work out the time from the position,
    // since any time from an earlier rail means nothing on this one.
    info.time = engine::Mathf::NegativeInfinity;
    info.railIsLoop = info.rail->IsRailLooping();
  }
  return info.rail->ResolveRailMovement(info, movementDirection, forward);
}

}  // namespace zanthe
