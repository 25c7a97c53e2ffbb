#include "engine/animation/animation_system.h"

#include <algorithm>

#include "engine/loop/guarded_call.h"
#include "engine/loop/runtime.h"

namespace engine {

AnimationSystem& AnimationSystem::Instance() {
  static AnimationSystem system;
  return system;
}

void AnimationSystem::Join(AnimationPlayer* player) {
  // A new Runtime (tests make many) does not know the system yet; adding is idempotent.
  Runtime::Current().AddSystem(this);
  if (std::find(players_.begin(), players_.end(), player) == players_.end()) players_.push_back(player);
}

void AnimationSystem::Leave(AnimationPlayer* player) {
  auto it = std::find(players_.begin(), players_.end(), player);
  if (it == players_.end()) return;
  if (depth_ > 0) {
    *it = nullptr;  // compacted after the pass
  } else {
    players_.erase(it);
  }
}

std::size_t AnimationSystem::playerCount() const {
  return static_cast<std::size_t>(std::count_if(players_.begin(), players_.end(), [](auto* p) { return p != nullptr; }));
}

void AnimationSystem::Animate(float dt) {
  ++depth_;
  // Players that join during the pass are first run next frame.
  const std::size_t n = players_.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (players_[i] == nullptr) continue;
    // An event handler that throws costs its player this frame, not the whole frame.
    AnimationPlayer* player = players_[i];
    CallGuarded("animation", [&] { player->AnimationUpdate(dt); });
  }
  --depth_;
  if (depth_ == 0) std::erase(players_, nullptr);
}

}  // namespace engine
