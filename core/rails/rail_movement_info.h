#pragma once
// The pose of the player's eye on the rails, copied in and out of every movement step.
#include "engine/base/object.h"
#include "engine/base/text.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"

namespace zanthe {

class Rail;

// A horizontal rail is walked by horizontal drags, a vertical one (stairs, ladders) by vertical.
enum class RailDirection : int { Vertical = 0, Horizontal = 1 };
ENGINE_ENUM_NAMES(RailDirection, {RailDirection::Vertical, "Vertical"}, {RailDirection::Horizontal, "Horizontal"})

struct RailMovementInfo {
  engine::Vector3 position;
  engine::Quaternion rotation = engine::Quaternion::Identity();
  engine::Handle<Rail> rail;  // none before the first step, and once the rail is gone
  // Spline time on the rail; negative infinity until the player is placed on it.
  float time = engine::Mathf::NegativeInfinity;
  bool railProgressionIsHorizontalPositive = false;
  bool railIsLoop = false;
  // -1 while no rail change is under way, else its progress 0..1.
  float transitionTime = -1.0f;
  float transitionStartTime = 0.0f;
  engine::Vector2 transitionMovementMultiplier;

  bool IsTransitioning() const { return transitionTime != -1.0f; }
};

}  // namespace zanthe
