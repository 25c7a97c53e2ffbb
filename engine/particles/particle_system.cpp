/*
 * Drives one particle system through its frame and handles the play, pause and stop requests made
 * between frames. Step ages and moves the particles, tests triggers, sends the callbacks, removes
 * what died, emits, records trails and finally checks for the end. The trigger lists hold indices
 * into particles_, so they must be cleared whenever particles are removed or replaced, and no
 * removal may come between the trigger test and the callbacks. Particle positions and velocities
 * are kept in simulation space and converted to world space for collisions, triggers and
 * sub-emitters.
 */
#include "engine/particles/particle_system.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/math/random.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/particles/particle_collision_world.h"
#include "engine/particles/particle_shape.h"
#include "engine/particles/particle_simulation.h"
#include "engine/physics3d/physics.h"

namespace engine {
namespace {

// Bursts and loops so short that one frame spans more cycles than this only fire this many.
constexpr int kMaxCyclesPerStep = 64;

// The value picks a slot of triggerLists_, which TestTriggers fills in the order inside, outside,
// enter, exit, so the enum has to number them 0 to 3 that way.
int TypeIndex(ParticleSystemTriggerEventType type) { return static_cast<int>(type); }

}  // namespace

// A particle without a start lifetime reports age 0, which avoids dividing by zero.
float Particle::normalizedAge() const { return startLifetime > 0.0f ? Mathf::Clamp01(age() / startLifetime) : 0.0f; }

ParticleSystem::ParticleSystem() = default;
ParticleSystem::~ParticleSystem() = default;

// ---- lifecycle and control ------------------------------------------------------------------

void ParticleSystem::OnEnable() {
  ParticleSimulation::Instance().Join(this);
  if (main.playOnAwake) PlayOne();
}

// The pending stop action is dropped as well, so switching the system off does not run it later.
// Leaving the state at Stopped makes the next PlayOne start a fresh cycle.
void ParticleSystem::OnDisable() {
  ParticleSimulation::Instance().Leave(this);
  particles_.clear();
  hits_.clear();
  for (auto& l : triggerLists_) l.indices.clear();
  state_ = State::Stopped;
  emitting_ = false;
  stopActionDue_ = false;
}

std::vector<ParticleSystem*> ParticleSystem::Family(bool withChildren) {
  if (!withChildren) return {this};
  std::vector<ParticleSystem*> all = gameObject()->GetComponentsInChildren<ParticleSystem>();
  // Self first even when this object is inactive (the walk skips inactive objects).
  std::erase(all, this);
  all.insert(all.begin(), this);
  return all;
}

// Resuming from a pause keeps the time, the accumulators and emitting_, so a system paused after
// its last cycle only lets its particles run out. A system that is playing but no longer emitting
// starts a new cycle while its old particles live on.
void ParticleSystem::PlayOne() {
  if (state_ == State::Paused) {
    state_ = State::Playing;
    return;
  }
  if (state_ == State::Playing && emitting_) return;
  state_ = State::Playing;
  emitting_ = true;
  stopActionDue_ = false;
  time_ = 0.0f;
  rateAccumulator_ = 0.0f;
  distanceAccumulator_ = 0.0f;
  // The first step after a start then counts no movement, so a jump made while stopped does not
  // emit particles by distance.
  hasEmitterPosition_ = false;
}

void ParticleSystem::Play(bool withChildren) {
  for (ParticleSystem* s : Family(withChildren)) s->PlayOne();
}

void ParticleSystem::StopOne(ParticleSystemStopBehavior behavior) {
  // Only leaving another state makes the action due, so stopping twice does not run it twice. It
  // waits in FinishIfDone until the last particle is gone.
  if (state_ != State::Stopped) stopActionDue_ = true;
  state_ = State::Stopped;
  emitting_ = false;
  if (behavior == ParticleSystemStopBehavior::StopEmittingAndClear) particles_.clear();
}

void ParticleSystem::Stop(bool withChildren, ParticleSystemStopBehavior behavior) {
  for (ParticleSystem* s : Family(withChildren)) s->StopOne(behavior);
}

void ParticleSystem::Pause(bool withChildren) {
  for (ParticleSystem* s : Family(withChildren)) {
    // A stopped system that still has particles is frozen too. PlayOne later makes it playing with
    // emitting_ still false, so it just runs out.
    if (s->state_ == State::Playing || !s->particles_.empty()) s->state_ = State::Paused;
  }
}

// State, time and accumulators stay as they are, so a playing system goes on emitting.
void ParticleSystem::Clear(bool withChildren) {
  for (ParticleSystem* s : Family(withChildren)) {
    s->particles_.clear();
    s->hits_.clear();
    for (auto& l : s->triggerLists_) l.indices.clear();
  }
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  // A paused system does not count as emitting, so it is alive only through the particles it
  // holds.
  auto alive = [](const ParticleSystem& s) { return s.isEmitting() || !s.particles_.empty(); };
  if (alive(*this) || !withChildren) return alive(*this);
  for (ParticleSystem* s : gameObject()->GetComponentsInChildren<ParticleSystem>()) {
    if (alive(*s)) return true;
  }
  return false;
}

// ---- particle access ------------------------------------------------------------------------

int ParticleSystem::GetParticles(std::vector<Particle>& out) const {
  out = particles_;
  return particleCount();
}

void ParticleSystem::SetParticles(const std::vector<Particle>& particles, int count) {
  const std::size_t n = count < 0 ? particles.size() : std::min<std::size_t>(particles.size(), count);
  particles_.assign(particles.begin(), particles.begin() + static_cast<std::ptrdiff_t>(n));
  // The indices pointed into the replaced vector.
  for (auto& l : triggerLists_) l.indices.clear();
  DropDead();
  // The caller may have changed lifetimes or seeds, so the cached colour and size factors are
  // worked out again.
  for (Particle& p : particles_) ApplyLifetime(p);
}

int ParticleSystem::GetTriggerParticles(ParticleSystemTriggerEventType type, std::vector<Particle>& out) const {
  out.clear();
  for (int i : triggerLists_[TypeIndex(type)].indices) out.push_back(particles_[i]);
  return static_cast<int>(out.size());
}

void ParticleSystem::SetTriggerParticles(ParticleSystemTriggerEventType type, const std::vector<Particle>& list) {
  const auto& indices = triggerLists_[TypeIndex(type)].indices;
  // Entries are written back by position, the k-th one to the k-th stored index, so the caller
  // must keep both the length and the order of the list it got.
  if (list.size() != indices.size()) {
    Debug::LogError("ParticleSystem.SetTriggerParticles on '" + gameObject()->name() +
                    "': the list does not match the trigger particles of this step");
    return;
  }
  for (std::size_t k = 0; k < indices.size(); ++k) particles_[indices[k]] = list[k];
}

int ParticleSystem::GetCollisionEvents(const GameObject* other, std::vector<ParticleCollisionEvent>& out) const {
  out.clear();
  for (const Hit& h : hits_) {
    if (other == nullptr || h.other.Refers(other)) out.push_back(h.event);
  }
  return static_cast<int>(out.size());
}

// ---- spaces ---------------------------------------------------------------------------------

Vector3 ParticleSystem::ToWorld(const Vector3& p) const { return WorldSpace() ? p : transform()->TransformPoint(p); }
Vector3 ParticleSystem::FromWorld(const Vector3& p) const {
  return WorldSpace() ? p : transform()->InverseTransformPoint(p);
}
// Must stay the inverse of FromWorldDirection: Move takes a velocity to world space for the bounce
// and brings it back.
Vector3 ParticleSystem::ToWorldDirection(const Vector3& d) const {
  return WorldSpace() ? d : transform()->TransformVector(d);
}
Vector3 ParticleSystem::FromWorldDirection(const Vector3& d) const {
  return WorldSpace() ? d : transform()->InverseTransformVector(d);
}

// ---- emission -------------------------------------------------------------------------------

void ParticleSystem::Emit(int count) {
  // The limit is checked before each particle and the excess is dropped silently: with 95 alive
  // and a maximum of 100, Emit(10) adds 5.
  for (int i = 0; i < count && particleCount() < main.maxParticles; ++i) EmitOne(nullptr);
}

void ParticleSystem::Emit(const EmitParams& params, int count) {
  for (int i = 0; i < count && particleCount() < main.maxParticles; ++i) EmitOne(&params);
}

void ParticleSystem::EmitOne(const EmitParams* params) {
  const float tn = main.duration > 0.0f ? Mathf::Clamp01(time_ / main.duration) : 0.0f;
  Vector3 localPos, localDir;
  particle_shape::Sample(shape, localPos, localDir);
  // All four picks are drawn even when params overrides the value, so the number of draws does not
  // depend on params. Reordering them changes the result of a seeded run.
  const float speedPick = Random::value(), lifePick = Random::value(), sizePick = Random::value(),
              colorPick = Random::value();
  Particle p;
  // The seed also selects this particle's lifetime curve values and is the key of its trail.
  p.randomSeed = Random::NextUInt();
  p.startLifetime = std::max(main.startLifetime.Evaluate(tn, lifePick), 0.0f);
  p.startSize = main.startSize.Evaluate(tn, sizePick);
  p.startColor = main.startColor.Evaluate(tn, colorPick);
  const float speed = main.startSpeed.Evaluate(tn, speedPick);
  // In world space the emitter's transform is applied once, at birth, so the particle does not
  // follow the emitter afterwards.
  Vector3 position = WorldSpace() ? transform()->TransformPoint(localPos) : localPos;
  Vector3 velocity = (WorldSpace() ? transform()->TransformDirection(localDir) : localDir) * speed;
  if (params != nullptr) {
    if (params->position) {
      // params->position is already in simulation space and replaces the emitter's origin, so the
      // shape adds only an offset turned to the emitter's orientation.
      const Vector3 offset = WorldSpace() ? transform()->TransformDirection(localPos) : localPos;
      position = *params->position + (params->applyShapeToPosition ? offset : Vector3::Zero());
      if (!params->applyShapeToPosition) velocity = (WorldSpace() ? transform()->forward() : Vector3::Forward()) * speed;
    }
    // Comes after the shape and position handling, so an explicit velocity wins over both.
    if (params->velocity) velocity = *params->velocity;
    if (params->startColor) p.startColor = *params->startColor;
    if (params->startSize) p.startSize = *params->startSize;
    if (params->startLifetime) p.startLifetime = std::max(*params->startLifetime, 0.0f);
    if (params->rotation) p.rotation = *params->rotation;
    if (params->rotation3D) p.rotation3D = *params->rotation3D;
  }
  p.position = position;
  p.velocity = velocity;
  p.remainingLifetime = p.startLifetime;
  // Fills the cached colour and size before the particle can be read, as Age will not reach it
  // until the next step.
  ApplyLifetime(p);
  particles_.push_back(p);
  if (subEmitters.enabled) SpawnSubEmitters(ParticleSystemSubEmitterType::Birth, ToWorld(p.position));
}

int ParticleSystem::BurstCount(const ParticleBurst& b, float tn) {
  // A probability of 1 or more passes without using up a random draw.
  if (b.probability < 1.0f && !(Random::value() < b.probability)) return 0;
  switch (b.count.mode) {
    case ParticleSystemCurveMode::Constant: return std::max(0, Mathf::RoundToInt(b.count.constant));
    // The added 1 lets the maximum itself come up: counts from 2 to 4 ask for Range(2, 5).
    case ParticleSystemCurveMode::TwoConstants: return std::max(0, Random::Range(b.minCount(), b.maxCount() + 1));
    default: return std::max(0, Mathf::RoundToInt(b.count.Evaluate(tn, Random::value())));
  }
}

// Fires the bursts due in [from, to) of the current cycle.
void ParticleSystem::EmitBursts(float from, float to, float tn) {
  for (const ParticleBurst& b : emission.bursts) {
    // A cycle count of 0 or less means repeating practically without end, here up to 64000 times.
    const int cycles = b.cycleCount > 0 ? b.cycleCount : kMaxCyclesPerStep * 1000;
    const float interval = std::max(b.repeatInterval, 0.0001f);
    // The first repeat at or after `from`.
    int k = b.time >= from ? 0 : static_cast<int>(std::ceil((from - b.time) / interval));
    // With the burst at 0.5, an interval of 1 and from at 2, k starts at 2 and the first shot is
    // due at 2.5.
    for (int fired = 0; k < cycles && fired < kMaxCyclesPerStep; ++k, ++fired) {
      const float at = b.time + static_cast<float>(k) * interval;
      // A burst due exactly at `to` is left to the next step, whose range begins there, so it
      // fires once.
      if (at >= to || at >= main.duration) break;
      // Rounding in the division can give a k whose time lies just before `from`; that shot
      // belonged to an earlier range.
      if (at < from) continue;
      Emit(BurstCount(b, tn));
    }
  }
}

void ParticleSystem::EmitForStep(float dt) {
  // The position is recorded even when nothing is emitted, so movement made meanwhile is not
  // charged to a later step.
  const Vector3 here = transform()->position();
  const float moved = hasEmitterPosition_ ? Vector3::Distance(here, lastEmitterPosition_) : 0.0f;
  lastEmitterPosition_ = here;
  hasEmitterPosition_ = true;
  if (!isEmitting()) return;
  const float duration = std::max(main.duration, 0.0001f);
  float from = time_;
  float to = time_ + dt;
  const float tn = Mathf::Clamp01(from / duration);
  const bool emits = emission.enabled && !isSubEmitter_;
  if (emits) {
    // The fraction left over is carried to the next step. At rate 10 and a step of 0.25 the sum is
    // 2.5, so 2 particles come out and 0.5 stays; the next step reaches 3.
    rateAccumulator_ += std::max(emission.rateOverTime.Evaluate(tn, Random::value()), 0.0f) * dt;
    distanceAccumulator_ += std::max(emission.rateOverDistance.Evaluate(tn, Random::value()), 0.0f) * moved;
    const int byTime = static_cast<int>(rateAccumulator_);
    const int byDistance = static_cast<int>(distanceAccumulator_);
    rateAccumulator_ -= static_cast<float>(byTime);
    distanceAccumulator_ -= static_cast<float>(byDistance);
    Emit(byTime + byDistance);
  }
  // Splits a step that crosses the cycle's end. With duration 1, time 0.9 and a step of 0.3,
  // bursts run over [0.9, 1) and then, when looping, over [0, 0.2), leaving the time at 0.2. The
  // time also advances for sub-emitters, which skip the bursts.
  for (int cycle = 0; cycle < kMaxCyclesPerStep; ++cycle) {
    const bool wraps = to >= duration;
    if (emits) EmitBursts(from, wraps ? duration : to, tn);
    if (!wraps) break;
    if (!main.loop) {
      time_ = duration;
      // The state stays Playing; FinishIfDone ends it once the last particle has died.
      emitting_ = false;
      return;
    }
    from = 0.0f;
    to -= duration;
  }
  // The clamp matters when the cycle limit was reached and `to` still lies past the end; the rest
  // of the time is dropped.
  time_ = std::min(to, duration);
}

// ---- simulation -----------------------------------------------------------------------------

void ParticleSystem::Age(float dt) {
  for (Particle& p : particles_) p.remainingLifetime -= dt;
  DropDead();
  for (Particle& p : particles_) ApplyLifetime(p);
}

void ParticleSystem::ApplyLifetime(Particle& p) const {
  const float age = p.normalizedAge();
  // Taken from the seed instead of a fresh draw, so a particle keeps the same pick between two
  // curves or colours for its whole life and does not flicker.
  const float pick = Random::UnitFromBits(p.randomSeed);
  p.lifetimeColor_ = colorOverLifetime.enabled ? colorOverLifetime.color.Evaluate(age, pick) : Color::White();
  p.lifetimeSize_ = sizeOverLifetime.enabled ? std::max(sizeOverLifetime.size.Evaluate(age, pick), 0.0f) : 1.0f;
}

// Death spawns come before the erase because they need the positions. The negated test also treats
// a NaN lifetime as dead.
void ParticleSystem::DropDead() {
  if (subEmitters.enabled) {
    for (const Particle& p : particles_) {
      if (!(p.remainingLifetime > 0.0f)) SpawnSubEmitters(ParticleSystemSubEmitterType::Death, ToWorld(p.position));
    }
  }
  std::erase_if(particles_, [](const Particle& p) { return !(p.remainingLifetime > 0.0f); });
}

void ParticleSystem::Move(float dt) {
  const Vector3 fall = Physics::gravity() * main.gravityModifier;
  // Gravity is a world vector, so a local-space system has to bring it into its own space before
  // adding it to velocities.
  const Vector3 fallHere = WorldSpace() ? fall : FromWorldDirection(fall);
  const bool colliding = collision.enabled;
  const ParticleCollisionWorld& world = ParticleCollisionWorld::Current();
  for (Particle& p : particles_) {
    Vector3 accel = fallHere;
    if (forceOverLifetime.enabled) {
      const float age = p.normalizedAge();
      const float pick = Random::UnitFromBits(p.randomSeed);
      Vector3 f(forceOverLifetime.x.Evaluate(age, pick), forceOverLifetime.y.Evaluate(age, pick),
                forceOverLifetime.z.Evaluate(age, pick));
      const bool forceWorld = forceOverLifetime.space == ParticleSystemSimulationSpace::World;
      if (forceWorld && !WorldSpace()) f = transform()->InverseTransformVector(f);
      if (!forceWorld && WorldSpace()) f = transform()->TransformVector(f);
      accel += f;
    }
    // Velocity is updated before position, so the new acceleration already counts in this step:
    // from rest, an acceleration of -10 over 0.1 gives velocity -1 and a move of -0.1.
    p.velocity += accel * dt;
    const Vector3 before = p.position;
    p.position += p.velocity * dt;
    if (!colliding) continue;
    ParticleWorldHit hit;
    const Vector3 w0 = ToWorld(before), w1 = ToWorld(p.position);
    // The whole path of the step is tested, not just its end, so a fast particle cannot skip over
    // a thin collider. A particle that did not move has no path to test.
    if (w0 == w1 || !world.Linecast(w0, w1, collision.collidesWith.value, collision.mode, hit)) continue;
    const Vector3 v = ToWorldDirection(p.velocity);
    const Vector3 n = hit.normal.Normalized();
    const Vector3 along = n * Vector3::Dot(v, n);
    // Only the part along the normal is reversed. For v (3, -4, 0), normal (0, 1, 0), bounce 0.5
    // and dampen 0.1, the slide (3, 0, 0) plus the rebound (0, 2, 0) becomes (2.7, 1.8, 0).
    const Vector3 bounced = (v - along - along * collision.bounce) * (1.0f - Mathf::Clamp01(collision.dampen));
    // Just off the surface so the next step does not start inside it.
    p.position = FromWorld(hit.point + n * 1e-4f);
    p.velocity = FromWorldDirection(bounced);
    // The loss is a share of the start lifetime, not of what remains: 0.25 of a 4 second particle
    // costs 1 second per hit. A particle used up here stays in the vector until the DropDead after
    // the callbacks.
    p.remainingLifetime -= p.startLifetime * collision.lifetimeLoss;
    if (bounced.Magnitude() < collision.minKillSpeed) p.remainingLifetime = 0.0f;
    GameObject* other = hit.collider != nullptr ? hit.collider->gameObject() : nullptr;
    // The event gets v, the velocity before the bounce.
    hits_.push_back({Handle<GameObject>(other), {hit.point, n, v, hit.collider}});
    if (subEmitters.enabled) SpawnSubEmitters(ParticleSystemSubEmitterType::Collision, hit.point);
  }
}

void ParticleSystem::TestTriggers() {
  const ParticleCollisionWorld& world = ParticleCollisionWorld::Current();
  // Each collider takes one bit of a 32-bit mask, which is why their number is capped.
  const int n = std::min(trigger.colliderCount(), TriggerModule::kMaxColliders);
  const ParticleSystemOverlapAction actions[4] = {trigger.inside, trigger.outside, trigger.enter, trigger.exit};
  for (std::size_t i = 0; i < particles_.size(); ++i) {
    Particle& p = particles_[i];
    const Vector3 at = ToWorld(p.position);
    const float radius = std::max(p.GetCurrentSize() * 0.5f * trigger.radiusScale, 0.0f);
    std::uint32_t insideNow = 0;
    for (int c = 0; c < n; ++c) {
      const Component* collider = trigger.colliders[c].Get();
      if (collider != nullptr && world.Overlaps(*collider, at, radius)) insideNow |= 1u << c;
    }
    const std::uint32_t before = p.insideTriggers_;
    p.insideTriggers_ = insideNow;
    // Comparing the last mask with the new one gives the four lists. If a particle leaves collider
    // 0 and enters collider 1, before is 01 and insideNow is 10, so enter holds 10 and exit holds
    // 01; one particle can be in several lists.
    const std::uint32_t lists[4] = {insideNow & before, ~insideNow & ~before, insideNow & ~before, ~insideNow & before};
    // Removes the bits of slots without a collider, which would otherwise always read as outside.
    // Shifting a 32-bit value by 32 is undefined, hence the separate case.
    const std::uint32_t used = n >= 32 ? ~0u : (1u << n) - 1u;
    bool kill = false;
    for (int type = 0; type < 4; ++type) {
      if (n == 0 || (lists[type] & used) == 0) continue;
      if (actions[type] == ParticleSystemOverlapAction::Kill) kill = true;
      if (actions[type] == ParticleSystemOverlapAction::Callback) triggerLists_[type].indices.push_back(static_cast<int>(i));
    }
    // The particle is only marked, not erased, so the indices just stored stay right for the
    // callbacks.
    if (kill) p.remainingLifetime = 0.0f;
  }
}

void ParticleSystem::SendCallbacks() {
  // A message handler may destroy this system; the handle shows that without touching a member.
  Handle<ParticleSystem> self(this);
  GameObject* owner = gameObject();
  bool triggered = false;
  for (const auto& l : triggerLists_) triggered |= !l.indices.empty();
  if (triggered) owner->SendMessage("OnParticleTrigger");
  if (!self || !collision.sendCollisionMessages || hits_.empty()) return;
  // The objects are gathered before any collision message goes out, because a handler can empty
  // hits_ through Clear. Five hits on one wall give one message to each side.
  std::vector<Handle<GameObject>> others;
  for (const Hit& h : hits_) {
    if (h.other && std::none_of(others.begin(), others.end(), [&](const auto& o) { return o == h.other; })) {
      others.push_back(h.other);
    }
  }
  for (const auto& o : others) {
    if (!self || !engine::IsAlive(owner)) return;
    if (GameObject* g = o.Get()) owner->SendMessage("OnParticleCollision", static_cast<Object*>(g));
    // Looked up again, since the first message may have destroyed the other object.
    if (GameObject* g = o.Get(); g != nullptr && !owner->IsDestroyed()) {
      g->SendMessage("OnParticleCollision", static_cast<Object*>(owner));
    }
  }
}

void ParticleSystem::FinishIfDone() {
  // The natural end of a non-looping system, as opposed to a call of Stop, which sets the same
  // flag itself.
  if (state_ == State::Playing && !emitting_ && particles_.empty()) {
    state_ = State::Stopped;
    stopActionDue_ = true;
  }
  if (state_ != State::Stopped || !particles_.empty() || !stopActionDue_) return;
  // Reset before the action runs, so that a handler that plays and stops the system again can make
  // a new one due.
  stopActionDue_ = false;
  switch (main.stopAction) {
    case ParticleSystemStopAction::None: break;
    case ParticleSystemStopAction::Disable: gameObject()->SetActive(false); break;
    case ParticleSystemStopAction::Destroy: Object::Destroy(gameObject()); break;
    case ParticleSystemStopAction::Callback: gameObject()->SendMessage("OnParticleSystemStopped"); break;
  }
}

void ParticleSystem::Step(float dt) {
  // A paused system returns before the lists are cleared, so the hits of its last step remain
  // readable.
  if (state_ == State::Paused || !isActiveAndEnabled()) return;
  dt *= std::max(main.simulationSpeed, 0.0f);
  hits_.clear();
  for (auto& l : triggerLists_) l.indices.clear();
  Age(dt);
  Move(dt);
  if (trigger.enabled) TestTriggers();
  Handle<ParticleSystem> self(this);
  SendCallbacks();
  // The handlers may have destroyed the system or switched it off, and the rest of the step must
  // not run then.
  if (!self || !isActiveAndEnabled()) return;
  DropDead();
  // DropDead has shifted the particles, so the stored indices no longer match.
  for (auto& l : triggerLists_) l.indices.clear();
  EmitForStep(dt);
  RecordTrails(dt);
  // Comes last because the stop action may switch the object off, and because particles emitted in
  // this step must count as alive.
  FinishIfDone();
}

}  // namespace engine
