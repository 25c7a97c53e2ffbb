#pragma once
// A particle system: emits, moves, collides and tests particles once per frame in the
// particles phase (after late update). Random draws use the engine's global generator, so a
// seeded run repeats exactly.
//
// A step: existing particles age (the dead are dropped), move under gravity (the 3D physics
// gravity times main.gravityModifier) and forces, collide
// and are tested against the trigger colliders, then the emission of the step is added at the
// emitter (new particles move from the next step on). A system listed in the sub-emitters of
// another running system does not emit by itself: it is spawned at that system's particles
// (see SubEmittersModule). Callbacks ("OnParticleCollision",
// "OnParticleTrigger") are sent to the system's object after its particles moved.
//
// States: playing (emitting until a non-looping cycle ends, then until the last particle dies),
// paused, stopped. A stopped system with no particle left is isStopped; its stop action runs
// then. Switching the system off clears it; switching it on plays it when playOnAwake is set.
#include <cstdint>
#include <memory>
#include <span>
#include <unordered_map>
#include <vector>

#include "engine/object/behaviour.h"
#include "engine/particles/particle.h"
#include "engine/particles/particle_modules.h"

namespace engine {

class GameObject;

enum class ParticleSystemStopBehavior { StopEmittingAndClear = 0, StopEmitting = 1 };
ENGINE_ENUM_NAMES(ParticleSystemStopBehavior, {ParticleSystemStopBehavior::StopEmittingAndClear, "StopEmittingAndClear"},
                  {ParticleSystemStopBehavior::StopEmitting, "StopEmitting"})

class ParticleSystem final : public Behaviour {
  ENGINE_OBJECT(ParticleSystem, Behaviour)

 public:
  ParticleSystem();
  ~ParticleSystem() override;

  MainModule main;
  EmissionModule emission;
  ShapeModule shape;
  ForceOverLifetimeModule forceOverLifetime;
  ColorOverLifetimeModule colorOverLifetime;
  SizeOverLifetimeModule sizeOverLifetime;
  CollisionModule collision;
  TriggerModule trigger;
  SubEmittersModule subEmitters;
  TrailModule trails;

  template <class V>
  void Visit(V& v) {
    v("main", main);
    v("emission", emission);
    v("shape", shape);
    v("forceOverLifetime", forceOverLifetime);
    v("colorOverLifetime", colorOverLifetime);
    v("sizeOverLifetime", sizeOverLifetime);
    v("collision", collision);
    v("trigger", trigger);
    v("subEmitters", subEmitters);
    v("trails", trails);
  }

  // withChildren: also every system below this object (depth-first, this one first).
  void Play(bool withChildren = true);
  void Stop(bool withChildren = true, ParticleSystemStopBehavior behavior = ParticleSystemStopBehavior::StopEmitting);
  void Pause(bool withChildren = true);
  void Clear(bool withChildren = true);

  // Adds count particles now, whatever the state (they are simulated from the next step).
  void Emit(int count);
  void Emit(const EmitParams& params, int count);

  bool isPlaying() const { return state_ == State::Playing; }
  bool isEmitting() const { return state_ == State::Playing && emitting_; }
  bool isPaused() const { return state_ == State::Paused; }
  bool isStopped() const { return state_ == State::Stopped && particles_.empty(); }
  // Emitting, or particles still alive (on this system, or any below with withChildren).
  bool IsAlive(bool withChildren = true) const;
  int particleCount() const { return static_cast<int>(particles_.size()); }
  // Seconds into the current cycle.
  float time() const { return time_; }

  int GetParticles(std::vector<Particle>& out) const;
  // The live particles as they are, for reading without a copy (valid until the next step or
  // change).
  std::span<const Particle> particles() const { return particles_; }
  // Replaces the first `count` particles (all of `particles` when count < 0); extra ones are
  // dropped. Particles with no remaining lifetime are removed.
  void SetParticles(const std::vector<Particle>& particles, int count = -1);

  // With the trails module on: where each living particle was over the last trails.lifetime of
  // its lifetime, in world space, from the particle now back to the oldest point; in particle
  // order (particle_trails.cpp). The lines already in `out` lend their storage.
  int GetParticleTrails(std::vector<std::vector<Vector3>>& out) const;

  // The particles this step put in a trigger list with the Callback action; only valid inside
  // "OnParticleTrigger" (the step drops dead particles right after it).
  int GetTriggerParticles(ParticleSystemTriggerEventType type, std::vector<Particle>& out) const;
  // Writes such a list back (changed fields, or remainingLifetime 0 to kill).
  void SetTriggerParticles(ParticleSystemTriggerEventType type, const std::vector<Particle>& particles);
  // The hits of the last step on colliders of `other` (every hit when other is null).
  int GetCollisionEvents(const GameObject* other, std::vector<ParticleCollisionEvent>& out) const;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ParticleSimulation;
  enum class State { Stopped, Playing, Paused };
  struct TriggerList {
    std::vector<int> indices;
  };
  struct Hit {
    Handle<GameObject> other;
    ParticleCollisionEvent event;
  };

  std::vector<ParticleSystem*> Family(bool withChildren);
  void PlayOne();
  void StopOne(ParticleSystemStopBehavior behavior);
  void Step(float dt);
  void Age(float dt);
  void ApplyLifetime(Particle& p) const;
  void Move(float dt);
  void TestTriggers();
  void EmitForStep(float dt);
  int BurstCount(const ParticleBurst& b, float tn);
  void EmitBursts(float from, float to, float tn);
  void EmitOne(const EmitParams* params);
  void DropDead();
  void SendCallbacks();
  void FinishIfDone();
  // Sub-emitters (particle_sub_emitters.cpp).
  static void MarkSubEmitters(const std::vector<ParticleSystem*>& systems);
  void SpawnSubEmitters(ParticleSystemSubEmitterType type, const Vector3& worldPosition);
  void EmitAsSubEmitter(const Vector3& worldPosition);
  // Trails (particle_trails.cpp).
  void RecordTrails(float dt);
  Vector3 ToWorld(const Vector3& p) const;
  Vector3 ToWorldDirection(const Vector3& d) const;
  Vector3 FromWorldDirection(const Vector3& d) const;
  Vector3 FromWorld(const Vector3& p) const;
  bool WorldSpace() const { return main.simulationSpace == ParticleSystemSimulationSpace::World; }

  std::vector<Particle> particles_;
  State state_ = State::Stopped;
  bool emitting_ = false;
  bool stopActionDue_ = false;
  float time_ = 0.0f;
  float rateAccumulator_ = 0.0f;
  float distanceAccumulator_ = 0.0f;
  Vector3 lastEmitterPosition_;
  bool hasEmitterPosition_ = false;
  bool isSubEmitter_ = false;  // listed by a running system: emits only when spawned
  bool spawning_ = false;      // guards a loop of systems listing each other
  TriggerList triggerLists_[4];
  std::vector<Hit> hits_;
  struct TrailPoint {
    Vector3 position;  // world space
    float time;        // trailClock_ when passed
  };
  struct Trail {
    std::vector<TrailPoint> points;
    std::uint32_t pass = 0;  // the last recording that met its particle
  };
  std::unordered_map<std::uint32_t, Trail> trails_;  // by particle randomSeed
  float trailClock_ = 0.0f;
  std::uint32_t trailPass_ = 0;
};

}  // namespace engine
