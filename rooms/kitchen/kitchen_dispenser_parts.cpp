/*
 * Runs the moving parts of the toy dispenser, each advanced by its own Tick. The lid turns a
 * finger's travel, a tap or a received toy into one angle. The shooter launches a toy and gives it
 * to the dispenser's active toys when its flight ends, and the recycler animates a toy away and
 * puts it in the dispenser's queue; both reach the dispenser through their master. The particles
 * play puffs at once or after a delay. Lists are walked from the back so that an entry can be
 * erased without skipping another.
 */
#include "rooms/kitchen/kitchen_dispenser_parts.h"

#include <cmath>

#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "engine/math/random.h"
#include "framework/util/animation_curve_extensions.h"
#include "kits/audio/audio_hub.h"
#include "kits/audio/audio_manager.h"
#include "platform/tracking.h"
#include "rooms/kitchen/kitchen_all.h"
#include "rooms/kitchen/kitchen_audio_hubs.h"
#include "rooms/kitchen/kitchen_node_monster.h"
#include "rooms/kitchen/kitchen_toy.h"
#include "rooms/kitchen/kitchen_toy_dispenser.h"

namespace zanthe {

using engine::Mathf;

namespace {
// Finger positions are projected onto this plane through the origin, which makes the lid's travel
// a distance in world units.
const engine::Plane kPlayPlane(engine::Vector3::Forward(), engine::Vector3::Zero());
// Gives null when the master is missing or of another type; the callers then drop the hand-over.
KitchenToyDispenser* DispenserOf(const SubComponent& part) { return dynamic_cast<KitchenToyDispenser*>(part.master.Get()); }
}  // namespace

// ---- lid ----

void KitchenToyDispenserLid::RegisterTouch(STTouch* touch) {
  _activeTouch = touch;
  _touchStartPos = touch->IntersectPlane(kPlayPlane);
  _currentTouchTest = 0.0f;
  // Set whatever the lid was doing, so a new finger interrupts closing, a tap or a toy being
  // received.
  lidStatus = LidStatus::Touch;
}

void KitchenToyDispenserLid::ClearTouch() {
  // Only a tap whose status is still Touch plays the tap animation. Everything else, even a call
  // with no touch registered, closes the lid.
  if (_activeTouch != nullptr && _activeTouch->Tapped() && lidStatus == LidStatus::Touch) {
    lidStatus = LidStatus::Tap;
    _tapTimestamp = engine::Time::time();
    // The animation starts from the angle the lid has now, so it does not jump.
    _tapRotation = _currentRotation;
    _tapDuration = AnimationCurveExtensions::Duration(tapAnimation);
  } else {
    ReleaseLid();
  }
  _activeTouch = nullptr;
}

void KitchenToyDispenserLid::ReleaseLid() {
  _closeTimestamp = engine::Time::time();
  lidStatus = LidStatus::Closing;
  _closeRotation = _currentRotation;
  _closeDuration = AnimationCurveExtensions::Duration(closeAnimation);
  Tracking::CatchTouches(Tracking::FeatureTouches::ToyDispenser);
}

void KitchenToyDispenserLid::PlayRecieveToy() {
  lidStatus = LidStatus::RecievingToy;
  _recieveTimestamp = engine::Time::time();
  _recieveDuration = AnimationCurveExtensions::Duration(recievedToyAnimation);
}

float KitchenToyDispenserLid::OpenTarget() {
  const engine::Vector3 d = _activeTouch->IntersectPlane(kPlayPlane) - _touchStartPos;
  // Only travel towards positive x or y opens the lid, and the larger share wins: 2 units along x
  // give 0.5, 2 units along y give 0.75.
  const float a = std::max(Mathf::Clamp01(d.x * 0.25f), Mathf::Clamp01(d.y * 0.375f));
  _currentTouchTest += engine::Time::deltaTime();
  const engine::AnimationCurve& curve = _haveBeenOpened ? openCloseAnimation : openAnimation;
  // The pull is blended in over MIN_OPEN_TIME, so a quick swipe cannot throw the lid open: with a
  // at 1, the curve is read at 0.5 after 0.4 seconds.
  return Mathf::Lerp(0.0f, MAX_TARGET_ROTATION, curve.Evaluate(Mathf::Lerp(0.0f, a, _currentTouchTest / MIN_OPEN_TIME)));
}

void KitchenToyDispenserLid::TickSpring(float dt) {
  const float target = OpenTarget();
  // Velocity is updated before the angle. From rest at 0 with a target of 140, speed 10 and a step
  // of 0.02 seconds, velocity becomes 28 and the angle 0.56.
  _springVelocity -= _springVelocity * springDamping * dt;
  _springVelocity += (target - _currentRotation) * springSpeed * dt;
  _currentRotation = Mathf::Clamp(_currentRotation + _springVelocity * dt, 0.0f, MAX_CURRENT_ROTATION);
}

void KitchenToyDispenserLid::Tick() {
  const float dt = engine::Time::deltaTime();
  const float now = engine::Time::time();
  const float r0 = _currentRotation;
  // While Tapped() holds, the spring stays off and the lid keeps its angle, ready for the tap
  // animation.
  if (lidStatus == LidStatus::Touch && _activeTouch != nullptr && !_activeTouch->Tapped()) {
    TickSpring(dt);
  } else {
    // Dropping the velocity makes the next drag start from rest.
    _springVelocity = 0.0f;
  }
  if (lidStatus == LidStatus::Closing) {
    // The curve is a factor on the angle at release: from 80 degrees, a value of 0.5 gives 40.
    _currentRotation = _closeRotation * closeAnimation.Evaluate(now - _closeTimestamp);
    if (now - _closeTimestamp > _closeDuration) lidStatus = LidStatus::None;
  } else if (lidStatus == LidStatus::Tap) {
    if (now - _tapTimestamp <= _tapDuration) {
      _currentRotation = Mathf::Lerp(_tapRotation, MAX_TARGET_ROTATION, tapAnimation.Evaluate(now - _tapTimestamp));
    } else {
      ReleaseLid();
    }
  } else if (lidStatus == LidStatus::RecievingToy) {
    // Unlike the tap, this runs from 0 and not from the angle the lid had.
    _currentRotation = Mathf::Lerp(0.0f, MAX_TARGET_ROTATION, recievedToyAnimation.Evaluate(now - _recieveTimestamp));
    if (now - _recieveTimestamp > _recieveDuration) lidStatus = LidStatus::None;
  }
  // Tested after the chain above, so an animation that ended in this Tick begins easing at once.
  if (lidStatus == LidStatus::None) EaseShut(dt);
  if (kitchenLidPivot) kitchenLidPivot->SetLocalRotation(engine::Quaternion::Euler(0.0f, 0.0f, _currentRotation));
  PlaySounds(r0, dt);
  // Between 8.4 and 70 degrees the flag keeps its value, so the choice of opening curve does not
  // flicker around a single threshold.
  if (_currentRotation > 70.0f) _haveBeenOpened = true;
  if (_currentRotation < 8.4f) _haveBeenOpened = false;
}

void KitchenToyDispenserLid::PlaySounds(float r0, float dt) {
  KitchenAudioHub* bank = AudioHub::kitchen.Get();
  // Loudness comes from the degrees moved in this frame, so a lid at rest reads the curve at 0.
  const float volume = rotationToVolume.Evaluate(std::fabs(r0 - _currentRotation));
  if (bank != nullptr && bank->toyDispenserOpenLoop) {
    _loop = AudioManager::PlayLoop(bank->toyDispenserOpenLoop.Get(), _loop, 0.0f, volume, AudioManager::kLoopOwnPitch);
  }
  currentTime += dt;
  // Sounds only on the way down through 10 degrees, and only when more than half a second has
  // passed since the last time, so a trembling lid does not rattle.
  if (r0 > 10.0f && currentTime > 0.5f && _currentRotation <= 10.0f) {
    if (bank != nullptr && bank->toyTapAndShotingDown) {
      const float base = bank->toyDispenserOpenLoop ? bank->toyDispenserOpenLoop->BaseVolume : 1.0f;
      AudioManager::PlayEffect(bank->toyTapAndShotingDown.Get(), 0.0f, base * volume);
    }
    currentTime = 0.0f;
  }
}

// ---- shooter ----

void KitchenToyDispenserShooter::ShootToy(KitchenToy* toy) {
  if (toy == nullptr || !shootDirection) return;
  engine::Transform* t = toy->transform();
  const engine::Vector3 origin = shootDirection->position();
  const float height = engine::Random::Range(-SHOOT_HEIGHT_VARIANCE, SHOOT_HEIGHT_VARIANCE);
  t->SetPosition(origin + engine::Vector3(0.0f, height, 0.0f));
  const float angle = static_cast<float>(engine::Random::Range(0, 360));
  t->SetRotation(engine::Quaternion::Euler(0.0f, 0.0f, angle));
  // Colliders stay off until Land, so the toy does not bump into anything on its way out.
  toy->EnableColliders(false);
  if (engine::Rigidbody2D* body = toy->rigidbody()) {
    body->SetIsKinematic(false);
    // The body gets the same pose as the transform, so physics starts from where the toy is shown.
    body->SetPosition({t->position().x, t->position().y});
    body->SetRotation(angle);
    const engine::Vector3 r = shootDirection->right();
    // Each axis gets its own factor, which varies direction as well as speed: for a right vector
    // of (1, 0), x lies between 22.2 and 33.8 and y between -3 and 3.
    const float p = engine::Random::Range(0.9f, 1.1f), q = engine::Random::Range(0.9f, 1.1f);
    body->SetVelocity({r.x * SHOOT_SPEED * p + engine::Random::Range(-SHOOT_VARIANCE, SHOOT_VARIANCE),
                       r.y * SHOOT_SPEED * q + engine::Random::Range(-SHOOT_VARIANCE, SHOOT_VARIANCE)});
    body->SetAngularVelocity(SHOOT_ANGULAR_SPEED * engine::Random::Range(0.9f, 1.1f));
  }
  _shootKitchenToys.push_back(toy);
  toy->OnShootOut();
}

void KitchenToyDispenserShooter::Land(KitchenToy* toy) {
  engine::Vector3 p = toy->transform()->position();
  // A toy may land slightly before the end of the profile, so the depth left over is removed here.
  p.z = 0.0f;
  toy->transform()->SetPosition(p);
  toy->EnableColliders(true);
  if (KitchenToyDispenser* d = DispenserOf(*this)) d->AddToActive(toy);
}

void KitchenToyDispenserShooter::Tick() {
  for (int i = static_cast<int>(_shootKitchenToys.size()) - 1; i >= 0; --i) {
    KitchenToy* toy = _shootKitchenToys[static_cast<size_t>(i)].Get();
    if (toy == nullptr) {
      _shootKitchenToys.erase(_shootKitchenToys.begin() + i);
      continue;
    }
    // Without a depth profile the toy is on the play plane as it leaves.
    const float t = shotSpline ? shotSpline->ClosestTimeFromPoint(toy->transform()->position(), 10) : 1.0f;
    // Slightly under 1, so a toy close to the end already counts as arrived. Without a spline t is
    // 1 and the toy lands on the first Tick, which also keeps the other branch from using a
    // missing spline.
    if (t >= 0.98f) {
      _shootKitchenToys.erase(_shootKitchenToys.begin() + i);
      Land(toy);
    } else {
      engine::Vector3 p = toy->transform()->position();
      // Only the depth comes from the spline; x and y belong to the physics body.
      p.z = shotSpline->GetPoint(t).z;
      toy->transform()->SetPosition(p);
    }
  }
}

// ---- recycler ----

float KitchenToyDispencerRecycler::RecycleTime() const {
  switch (recycleType) {
    case ResycleType::Jump: return RECYCLE_TIME_JUMP;
    case ResycleType::Scale: return RECYCLE_TIME_SCALE;
    default: return RECYCLE_TIME_NONE;
  }
}

void KitchenToyDispencerRecycler::Add(KitchenToy* toy) {
  if (toy == nullptr) return;
  // The jump writes the position itself, so the body must stop simulating and colliding first.
  if (recycleType == ResycleType::Jump) {
    toy->EnableColliders(false);
    if (toy->rigidbody() != nullptr) toy->rigidbody()->SetIsKinematic(true);
  }
  _recycleList.push_back({toy, toy->transform()->position(), engine::Time::time(), engine::Random::Range(-5.0f, 5.0f)});
  Kitchen* kitchen = Kitchen::Current();
  if (kitchen != nullptr && kitchen->stickyParticles) kitchen->stickyParticles->RemoveParticlesOnObject(toy->transform());
}

void KitchenToyDispencerRecycler::Tick() {
  const float now = engine::Time::time();
  for (int i = Count() - 1; i >= 0; --i) {
    ToyRecycle& r = _recycleList[static_cast<size_t>(i)];
    KitchenToy* toy = r.toy.Get();
    if (toy == nullptr) {
      _recycleList.erase(_recycleList.begin() + i);
      continue;
    }
    // The curve has to reach 1, or the toy never leaves the list.
    const float p = jumpProggress.Evaluate((now - r.timestamp) / RecycleTime());
    if (p >= 1.0f) {
      // The shrink has left the toy tiny, so full size is restored before it is queued for use
      // again.
      if (recycleType == ResycleType::Scale) toy->transform()->SetLocalScale(engine::Vector3::One());
      _recycleList.erase(_recycleList.begin() + i);
      if (KitchenToyDispenser* d = DispenserOf(*this)) d->AddToQueue(toy, true);
    } else if (recycleType == ResycleType::Scale) {
      toy->transform()->SetLocalScale(engine::Vector3::One() * (1.0f - p));
    } else if (recycleType == ResycleType::Jump) {
      const engine::Vector3 jump = jumpOfSpline ? jumpOfSpline->GetPoint(p) : engine::Vector3::Zero();
      // The offsets are added to the starting point, not to the last position: with xVelocity 4,
      // the sideways shift is 2 units at half progress.
      toy->transform()->SetPosition(r.startPos + jump + engine::Vector3(p * r.xVelocity, 0.0f, 0.0f));
    }
  }
}

// ---- particles ----

void KitchenToyDispenserParticles::StartSpitParticle() {
  // Testing first allows repeated calls without restarting a running effect.
  if (toySpitParticle && !toySpitParticle->isPlaying()) toySpitParticle->Play();
}

void KitchenToyDispenserParticles::StopSpitParticle() {
  if (toySpitParticle && !toySpitParticle->isStopped()) toySpitParticle->Stop();
}

void KitchenToyDispenserParticles::PlayToyShootOut() {
  // Counted even when no particle system is assigned.
  ++_puffs;
  if (!toyShootOutParticle) return;
  toyShootOutParticle->Play();
  if (KitchenAudioHub* bank = AudioHub::kitchen.Get()) {
    AudioManager::PlayEffect(bank->toyDispenserOutOfToys.Get(), toyShootOutParticle->transform()->position());
  }
}

void KitchenToyDispenserParticles::Tick() {
  for (int i = static_cast<int>(_delays.size()) - 1; i >= 0; --i) {
    float& d = _delays[static_cast<size_t>(i)];
    d -= engine::Time::deltaTime();
    if (d > 0.0f) continue;
    // d refers into the vector and must not be used after this erase.
    _delays.erase(_delays.begin() + i);
    PlayToyShootOut();
  }
}

}  // namespace zanthe
