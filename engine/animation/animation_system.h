#pragma once
// Runs every enabled clip player and animator once per frame in the animation phase (after the
// routines, before late update). Players join while enabled and active; the system adds itself
// to the current Runtime when the first one joins.
#include <vector>

#include "engine/loop/system.h"

namespace engine {

class AnimationPlayer {
 public:
  virtual ~AnimationPlayer() = default;
  // Advances time by dt seconds, fires events and writes the pose.
  virtual void AnimationUpdate(float dt) = 0;
};

class AnimationSystem final : public EngineSystem {
 public:
  static AnimationSystem& Instance();

  void Join(AnimationPlayer* player);
  void Leave(AnimationPlayer* player);
  std::size_t playerCount() const;

  void Animate(float dt) override;

 private:
  AnimationSystem() = default;
  std::vector<AnimationPlayer*> players_;
  int depth_ = 0;
};

}  // namespace engine
