/*
 * Registers the effector with the 2D world while it is enabled. The state holds a shared reference
 * to the world, so the world outlives the registration until OnDisable or the destructor removes
 * it.
 */
#include "engine/physics2d/area_effector2d.h"

#include "engine/physics2d/detail/box2d_world.h"

namespace engine {

AreaEffector2D::AreaEffector2D() = default;

AreaEffector2D::~AreaEffector2D() {
  if (state_) state_->world->RemoveEffector(*state_);
}

void AreaEffector2D::OnEnable() {
  std::shared_ptr<detail::World2D> world = detail::World2D::Acquire();
  state_ = world->AddEffector(*this);
  state_->world = world;
}

void AreaEffector2D::OnDisable() {
  if (!state_) return;
  std::unique_ptr<detail::Effector2DState> s = std::move(state_);
  s->world->RemoveEffector(*s);
}

}  // namespace engine
