#pragma once
// The settings of a particle system, one record per module, with their serialised fields.
// "Multiplier" accessors follow the usual reading of a min-max curve's scale: the constant of
// a Constant curve, the curve multiplier of the curve modes, the larger constant of
// TwoConstants (setting it scales both constants).
#include <vector>

#include "engine/base/object.h"
#include "engine/base/text.h"
#include "engine/math/min_max_curve.h"
#include "engine/math/vector3.h"
#include "engine/scene/layer_mask.h"

namespace engine {

class Component;
class ParticleSystem;

float CurveMultiplier(const MinMaxCurve& curve);
void SetCurveMultiplier(MinMaxCurve& curve, float value);

enum class ParticleSystemSimulationSpace { Local = 0, World = 1 };
ENGINE_ENUM_NAMES(ParticleSystemSimulationSpace, {ParticleSystemSimulationSpace::Local, "Local"},
                  {ParticleSystemSimulationSpace::World, "World"})

// What happens once a stopped system has no particles left.
enum class ParticleSystemStopAction { None = 0, Disable = 1, Destroy = 2, Callback = 3 };
ENGINE_ENUM_NAMES(ParticleSystemStopAction, {ParticleSystemStopAction::None, "None"},
                  {ParticleSystemStopAction::Disable, "Disable"}, {ParticleSystemStopAction::Destroy, "Destroy"},
                  {ParticleSystemStopAction::Callback, "Callback"})

struct MainModule {
  float duration = 5.0f;  // seconds of one emission cycle
  bool loop = true;
  MinMaxCurve startLifetime{5.0f};  // seconds; curves read over the cycle's normalised time
  MinMaxCurve startSpeed{5.0f};
  MinMaxCurve startSize{1.0f};
  MinMaxGradient startColor;
  float gravityModifier = 0.0f;  // times the 3D physics gravity
  ParticleSystemSimulationSpace simulationSpace = ParticleSystemSimulationSpace::Local;
  float simulationSpeed = 1.0f;
  bool playOnAwake = true;  // plays whenever the system is switched on
  ParticleSystemStopAction stopAction = ParticleSystemStopAction::None;
  int maxParticles = 1000;

  float startLifetimeMultiplier() const { return CurveMultiplier(startLifetime); }
  void SetStartLifetimeMultiplier(float v) { SetCurveMultiplier(startLifetime, v); }
  float startSpeedMultiplier() const { return CurveMultiplier(startSpeed); }
  void SetStartSpeedMultiplier(float v) { SetCurveMultiplier(startSpeed, v); }
  float startSizeMultiplier() const { return CurveMultiplier(startSize); }
  void SetStartSizeMultiplier(float v) { SetCurveMultiplier(startSize, v); }

  template <class V>
  void Visit(V& v) {
    v("duration", duration);
    v("loop", loop);
    v("startLifetime", startLifetime);
    v("startSpeed", startSpeed);
    v("startSize", startSize);
    v("startColor", startColor);
    v("gravityModifier", gravityModifier);
    v("simulationSpace", simulationSpace);
    v("simulationSpeed", simulationSpeed);
    v("playOnAwake", playOnAwake);
    v("stopAction", stopAction);
    v("maxParticles", maxParticles);
  }
};

// `count` particles at `time` seconds into each cycle, then cycleCount - 1 more times every
// repeatInterval seconds (cycleCount 0: for ever), each with the given probability.
struct ParticleBurst {
  float time = 0.0f;
  MinMaxCurve count{30.0f};
  int cycleCount = 1;
  float repeatInterval = 0.01f;
  float probability = 1.0f;

  ParticleBurst() = default;
  ParticleBurst(float time_, float count_) : time(time_), count(count_) {}
  ParticleBurst(float time_, float minCount, float maxCount) : time(time_), count(minCount, maxCount) {}

  // The fewest and most particles one firing can give.
  int minCount() const;
  int maxCount() const;
  void SetMinCount(int n);
  void SetMaxCount(int n);

  template <class V>
  void Visit(V& v) {
    v("time", time);
    v("count", count);
    v("cycleCount", cycleCount);
    v("repeatInterval", repeatInterval);
    v("probability", probability);
  }
};

struct EmissionModule {
  bool enabled = true;
  MinMaxCurve rateOverTime{10.0f};     // particles per second
  MinMaxCurve rateOverDistance{0.0f};  // particles per unit the system moves
  std::vector<ParticleBurst> bursts;

  float rateOverTimeMultiplier() const { return CurveMultiplier(rateOverTime); }
  void SetRateOverTimeMultiplier(float v) { SetCurveMultiplier(rateOverTime, v); }
  float rateOverDistanceMultiplier() const { return CurveMultiplier(rateOverDistance); }
  void SetRateOverDistanceMultiplier(float v) { SetCurveMultiplier(rateOverDistance, v); }
  int burstCount() const { return static_cast<int>(bursts.size()); }

  template <class V>
  void Visit(V& v) {
    v("enabled", enabled);
    v("rateOverTime", rateOverTime);
    v("rateOverDistance", rateOverDistance);
    v("bursts", bursts);
  }
};

// Where particles start and which way they go, in the system's local space: Sphere and
// Hemisphere (the +z half) outwards from the centre; Cone from a disc of `radius` in the xy
// plane, spreading up to `angle` degrees from +z towards the rim; Box inside `scale`, along +z;
// Circle from a disc in the xy plane (up to `arc` degrees), outwards.
enum class ParticleSystemShapeType { Sphere = 0, Hemisphere = 2, Cone = 4, Box = 5, Circle = 10 };
ENGINE_ENUM_NAMES(ParticleSystemShapeType, {ParticleSystemShapeType::Sphere, "Sphere"},
                  {ParticleSystemShapeType::Hemisphere, "Hemisphere"}, {ParticleSystemShapeType::Cone, "Cone"},
                  {ParticleSystemShapeType::Box, "Box"}, {ParticleSystemShapeType::Circle, "Circle"})

struct ShapeModule {
  bool enabled = true;
  ParticleSystemShapeType shapeType = ParticleSystemShapeType::Cone;
  float radius = 1.0f;
  float radiusThickness = 1.0f;  // 1: the whole volume, 0: the surface only
  float angle = 25.0f;
  float arc = 360.0f;
  Vector3 position;         // offset of the shape
  Vector3 rotation;         // Euler degrees
  Vector3 scale{1, 1, 1};   // the box's size; scales the other shapes

  template <class V>
  void Visit(V& v) {
    v("enabled", enabled);
    v("shapeType", shapeType);
    v("radius", radius);
    v("radiusThickness", radiusThickness);
    v("angle", angle);
    v("arc", arc);
    v("position", position);
    v("rotation", rotation);
    v("scale", scale);
  }
};

// A force (units per second squared) over each particle's normalised age.
struct ForceOverLifetimeModule {
  bool enabled = false;
  MinMaxCurve x{0.0f}, y{0.0f}, z{0.0f};
  ParticleSystemSimulationSpace space = ParticleSystemSimulationSpace::Local;

  template <class V>
  void Visit(V& v) {
    v("enabled", enabled);
    v("x", x);
    v("y", y);
    v("z", z);
    v("space", space);
  }
};

// A colour multiplied into each particle's start colour, over its normalised age.
struct ColorOverLifetimeModule {
  bool enabled = false;
  MinMaxGradient color;

  template <class V>
  void Visit(V& v) {
    v("enabled", enabled);
    v("color", color);
  }
};

// A factor of each particle's start size, over its normalised age.
struct SizeOverLifetimeModule {
  bool enabled = false;
  MinMaxCurve size{1.0f};
  float sizeMultiplier() const { return CurveMultiplier(size); }
  void SetSizeMultiplier(float v) { SetCurveMultiplier(size, v); }

  template <class V>
  void Visit(V& v) {
    v("enabled", enabled);
    v("size", size);
  }
};

enum class ParticleSystemCollisionMode { Collision3D = 0, Collision2D = 1 };
ENGINE_ENUM_NAMES(ParticleSystemCollisionMode, {ParticleSystemCollisionMode::Collision3D, "Collision3D"},
                  {ParticleSystemCollisionMode::Collision2D, "Collision2D"})

// Collisions with the world's colliders on the layers of collidesWith. On a hit the part of the
// velocity along the normal is reflected and scaled by bounce, the whole velocity scaled by
// (1 - dampen), and lifetimeLoss of the start lifetime taken off; slower than minKillSpeed dies.
struct CollisionModule {
  bool enabled = false;
  ParticleSystemCollisionMode mode = ParticleSystemCollisionMode::Collision3D;
  LayerMask collidesWith{LayerMask::kAllLayers};
  float bounce = 1.0f;
  float dampen = 0.0f;
  float lifetimeLoss = 0.0f;
  float minKillSpeed = 0.0f;
  bool sendCollisionMessages = false;  // "OnParticleCollision" to both objects

  template <class V>
  void Visit(V& v) {
    v("enabled", enabled);
    v("mode", mode);
    v("collidesWith", collidesWith);
    v("bounce", bounce);
    v("dampen", dampen);
    v("lifetimeLoss", lifetimeLoss);
    v("minKillSpeed", minKillSpeed);
    v("sendCollisionMessages", sendCollisionMessages);
  }
};

enum class ParticleSystemOverlapAction { Ignore = 0, Kill = 1, Callback = 2 };
ENGINE_ENUM_NAMES(ParticleSystemOverlapAction, {ParticleSystemOverlapAction::Ignore, "Ignore"},
                  {ParticleSystemOverlapAction::Kill, "Kill"}, {ParticleSystemOverlapAction::Callback, "Callback"})

// Tests particles against its colliders (at most 32) every step. Callback actions collect the
// particles for GetTriggerParticles and send "OnParticleTrigger" to the system's object.
struct TriggerModule {
  bool enabled = false;
  std::vector<Handle<Component>> colliders;
  ParticleSystemOverlapAction inside = ParticleSystemOverlapAction::Ignore;
  ParticleSystemOverlapAction outside = ParticleSystemOverlapAction::Ignore;
  ParticleSystemOverlapAction enter = ParticleSystemOverlapAction::Callback;
  ParticleSystemOverlapAction exit = ParticleSystemOverlapAction::Ignore;
  float radiusScale = 1.0f;  // of the particle's half size

  static constexpr int kMaxColliders = 32;
  // Grows the list as needed; indices past kMaxColliders are refused (an error is logged).
  void SetCollider(int index, Component* collider);
  Component* GetCollider(int index) const;
  int colliderCount() const { return static_cast<int>(colliders.size()); }

  template <class V>
  void Visit(V& v) {
    v("enabled", enabled);
    v("colliders", colliders);
    v("inside", inside);
    v("outside", outside);
    v("enter", enter);
    v("exit", exit);
    v("radiusScale", radiusScale);
  }
};

enum class ParticleSystemSubEmitterType { Birth = 0, Collision = 1, Death = 2 };
ENGINE_ENUM_NAMES(ParticleSystemSubEmitterType, {ParticleSystemSubEmitterType::Birth, "Birth"},
                  {ParticleSystemSubEmitterType::Collision, "Collision"},
                  {ParticleSystemSubEmitterType::Death, "Death"})

struct SubEmitter {
  Handle<ParticleSystem> system;
  ParticleSystemSubEmitterType type = ParticleSystemSubEmitterType::Birth;

  template <class V>
  void Visit(V& v) {
    v("system", system);
    v("type", type);
  }
};

// The systems listed as sub-emitters. While enabled, each birth, collision or death of one of
// this system's particles (by the listed type) gives a sub-emitter one firing at the particle's
// position: its bursts' counts, or one particle when it has no burst. A listed system emits
// only so.
struct SubEmittersModule {
  bool enabled = false;
  std::vector<SubEmitter> subEmitters;

  int subEmittersCount() const { return static_cast<int>(subEmitters.size()); }
  ParticleSystem* GetSubEmitterSystem(int index) const;
  void AddSubEmitter(ParticleSystem* system, ParticleSystemSubEmitterType type);
  void RemoveSubEmitter(int index);
  bool Contains(const ParticleSystem* system) const;

  template <class V>
  void Visit(V& v) {
    v("enabled", enabled);
    v("subEmitters", subEmitters);
  }
};

// Trails behind particles: each keeps the points it passed for `lifetime` of its own lifetime
// (a fraction, read at the particle's age), drawn as a ribbon whose width (times the particle's
// size) and colour (times the particle's) run along the trail from the particle (0) to the end (1).
struct TrailModule {
  bool enabled = false;
  MinMaxGradient colorOverTrail;
  MinMaxCurve lifetime{1.0f};
  MinMaxCurve widthOverTrail{1.0f};

  template <class V>
  void Visit(V& v) {
    v("enabled", enabled);
    v("colorOverTrail", colorOverTrail);
    v("lifetime", lifetime);
    v("widthOverTrail", widthOverTrail);
  }
};

}  // namespace engine
