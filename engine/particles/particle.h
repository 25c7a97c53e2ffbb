#pragma once
// One particle, the per-call emission overrides, and the records the collision and trigger
// callbacks hand out.
#include <cstdint>
#include <optional>

#include "engine/base/text.h"
#include "engine/math/color.h"
#include "engine/math/vector3.h"

namespace engine {

class Component;

struct Particle {
  Vector3 position;  // in the system's simulation space (local or world)
  Vector3 velocity;  // units per second, same space
  float startLifetime = 1.0f;
  float remainingLifetime = 1.0f;  // 0 or less: gone at the end of the step
  float startSize = 1.0f;
  Color startColor = Color::White();
  float rotation = 0.0f;  // degrees
  Vector3 rotation3D;     // degrees
  std::uint32_t randomSeed = 0;

  // The start values through the system's colour and size over lifetime, as of its last step
  // (or the emission).
  Color GetCurrentColor() const { return startColor * lifetimeColor_; }
  float GetCurrentSize() const { return startSize * lifetimeSize_; }
  float age() const { return startLifetime - remainingLifetime; }
  // Age over lifetime, 0..1 (0 for a particle without lifetime).
  float normalizedAge() const;

 private:
  friend class ParticleSystem;
  Color lifetimeColor_ = Color::White();  // factor of startColor
  float lifetimeSize_ = 1.0f;             // factor of startSize
  std::uint32_t insideTriggers_ = 0;  // bit i: inside trigger collider i at the last step
};

// Overrides for ParticleSystem::Emit; whatever is unset comes from the modules.
struct EmitParams {
  std::optional<Vector3> position;  // simulation space
  std::optional<Vector3> velocity;
  std::optional<Color> startColor;
  std::optional<float> startSize;
  std::optional<float> startLifetime;
  std::optional<float> rotation;
  std::optional<Vector3> rotation3D;
  // With a position: place the particle by the shape around it, and take the shape's direction.
  bool applyShapeToPosition = false;
};

// A particle that hit a collider in this frame's step.
struct ParticleCollisionEvent {
  Vector3 intersection;  // world space
  Vector3 normal;        // world space, away from the surface
  Vector3 velocity;      // world space, just before the hit
  Component* colliderComponent = nullptr;
};

enum class ParticleSystemTriggerEventType { Inside = 0, Outside = 1, Enter = 2, Exit = 3 };
ENGINE_ENUM_NAMES(ParticleSystemTriggerEventType, {ParticleSystemTriggerEventType::Inside, "Inside"},
                  {ParticleSystemTriggerEventType::Outside, "Outside"},
                  {ParticleSystemTriggerEventType::Enter, "Enter"}, {ParticleSystemTriggerEventType::Exit, "Exit"})

}  // namespace engine
