/*
 * Runs the toys in the corridor's sky: moons, constellations and a star scope that answer touches,
 * and a star that falls by itself. The touch toys join the touch collector in Start and test each
 * press as a ray against collider bounds. A hit changes the target state at once, then a routine
 * animates towards it over several frames. A new hit stops the running routine and starts another,
 * mostly from the pose reached so far. The routines check their handles again after waiting, since
 * scene objects may go away in between.
 */
#include "rooms/topfloor/topfloor_corridor_sky.h"

#include <algorithm>
#include <cmath>

#include "engine/base/time.h"
#include "engine/math/random.h"
#include "engine/object/game_object.h"
#include "kits/audio/audio_manager.h"
#include "kits/audio/audio_hub.h"
#include "rooms/topfloor/topfloor_audio_hubs.h"
#include "rooms/topfloor/topfloor_hit_test.h"

namespace zanthe {

namespace {

constexpr int kSkyToyPriority = 11;     // above the corridor doors
constexpr float kMoonTurnTime = 0.3f;   // seconds
constexpr float kMoonTurnStagger = 0.2f;
constexpr float kSkyMoonTurn = -45.0f;  // degrees
constexpr float kFeedbackTime = 1.0f;
constexpr float kLineFadeTime = 0.3f;
constexpr float kTiltTime = 1.0f;
constexpr float kRingBoost = 20.0f;  // times the resting speed
constexpr float kStarParticleLift = 0.2f;

TopFloorCorridorAudioHub* Bank() { return AudioHub::topFloorCorridorAudioHub.Get(); }

float RandomIn(const engine::Vector2& range) { return engine::Random::Range(range.x, range.y); }

}  // namespace

// Moon.

void TopFloorCorridorMoonCaseMoon::Start() {
  if (!col) col = gameObject()->GetComponent<engine::Collider>();
  // Sets the moon to its first phase without animation; later changes of moonRotY go through
  // TurnMoon.
  if (engine::Transform* moon = moonTransform.Get()) moon->SetLocalRotation(engine::Quaternion::Euler(0.0f, moonRotY, 0.0f));
  if (orbitDots1) orbitDots1->SetLocalRotation(engine::Quaternion::Euler(0.0f, engine::Random::Range(0.0f, 360.0f), 0.0f));
  if (orbitDots2) orbitDots2->SetLocalRotation(engine::Quaternion::Euler(0.0f, engine::Random::Range(0.0f, 360.0f), 0.0f));
  // The bob is measured from this place, so it is recorded before Update first moves the moon.
  initPos = transform()->localPosition();
  // Shifts the sine in time so that the moons do not bob in step.
  bobStartOffset = engine::Random::Range(0.0f, 10.0f);
}

// Brings a boosted ring back to its resting speed at a steady rate: from 200 to 10 with a slowing
// of 40 takes 4.75 seconds. The speed is a reference to the moon's own field, so the slowing
// carries over between frames.
void TopFloorCorridorMoonCaseMoon::SpinRing(engine::Transform* ring, engine::Renderer* renderer, float& speed,
                                             float rest, float slowing) {
  const float dt = engine::Time::deltaTime();
  if (speed > rest) speed = std::max(rest, speed - slowing * dt);
  // A resting speed of zero would make the divisor below zero. Progress is 0 at full boost and 1
  // at rest; with a rest of 10, a speed of 105 gives 0.5.
  if (renderer != nullptr && rest > 0.0f) {
    if (engine::Material* m = renderer->material()) {
      m->SetFloat("_Progress", engine::Mathf::Lerp(1.0f, 0.0f, (speed - rest) / (kRingBoost * rest - rest)));
    }
  }
  if (ring != nullptr) ring->Rotate(engine::Vector3::Up(), -speed * dt);
}

void TopFloorCorridorMoonCaseMoon::Update() {
  const float bob = std::sin((engine::Time::time() + bobStartOffset) * bobSpeed) * bobAmount;
  // Set from the recorded place rather than added to the present one, so the bob cannot drift.
  transform()->SetLocalPosition(initPos + engine::Vector3::Up() * bob);
  SpinRing(orbitDots1.Get(), orbitDots1Renderer.Get(), orbitDots1Speed, initOrbitDots1Speed, 40.0f);
  SpinRing(orbitDots2.Get(), orbitDots2Renderer.Get(), orbitDots2Speed, initOrbitDots2Speed, 60.0f);
}

// Gives the feedback of the touched moon alone; the turn that the whole case shares is started by
// OnMoonTouch.
void TopFloorCorridorMoonCaseMoon::TouchMoon() {
  orbitDots1Speed = kRingBoost * initOrbitDots1Speed;
  orbitDots2Speed = kRingBoost * initOrbitDots2Speed;
  if (touchPS) touchPS->Emit(1);
  StopRoutine(feedback_);
  feedback_ = StartRoutine(TouchFeedbackRoutine());
}

void TopFloorCorridorMoonCaseMoon::TurnMoon(const engine::AnimationCurve& curve) {
  StopRoutine(turn_);
  turn_ = StartRoutine(TurnRoutine(curve));
}

// The curve is taken by value because the routine outlives the call that started it. The target is
// an absolute angle from moonRotY, which must be up to date before the turn begins.
engine::Routine TopFloorCorridorMoonCaseMoon::TurnRoutine(engine::AnimationCurve curve) {
  engine::Transform* moon = moonTransform.Get();
  if (moon == nullptr) co_return;
  const engine::Quaternion start = moon->localRotation();
  const engine::Quaternion target = engine::Quaternion::Euler(0.0f, moonRotY, 0.0f);
  for (float u = 0.0f; u <= 1.0f; u += engine::Time::deltaTime() / kMoonTurnTime) {
    // The raw pointer was taken before the wait, so the handle is asked again before it is used.
    if (!moonTransform) co_return;
    // Unclamped, so a curve that rises above 1 swings the moon past its target and back.
    moon->SetLocalRotation(engine::Quaternion::SlerpUnclamped(start, target, curve.Evaluate(u)));
    co_await engine::WaitForNextFrame{};
  }
}

engine::Routine TopFloorCorridorMoonCaseMoon::TouchFeedbackRoutine() {
  for (float t = 0.0f; t <= kFeedbackTime; t += engine::Time::deltaTime()) {
    engine::Transform* moon = moonTransform.Get();
    if (moon == nullptr) co_return;
    // The curve is read in seconds, from 0 to kFeedbackTime.
    const float s = touchScaleCurve.Evaluate(t);
    moon->SetLocalScale({s, s, s});
    co_await engine::WaitForNextFrame{};
  }
}

// Moon case.

void TopFloorCorridorMoonCase::Start() {
  registration_.Join(engine::Bind<&TopFloorCorridorMoonCase::OnTouch>(this), STTouchPriority::CORRIDOR_OBJECT);
}

void TopFloorCorridorMoonCase::Update() {
  const engine::Transform* player = playerTransform.Get();
  if (player == nullptr) return;
  const engine::Vector3 p = player->position();
  for (const auto& m : moons) {
    TopFloorCorridorMoonCaseMoon* moon = m.Get();
    if (moon == nullptr) continue;
    engine::Transform* t = moon->transform();
    // Looking at a point at the moon's own height turns it about the vertical without tilting it.
    // LookAt sets the rotation afresh each frame, so the quarter turn after it does not add up.
    t->LookAt({p.x, t->position().y, p.z});
    t->Rotate(engine::Vector3{0.0f, -90.0f, 0.0f});
  }
  // Uses the player's true height, so unlike the moons this group may tilt.
  if (engine::Transform* group = skyMoonGroup.Get()) group->LookAt(p);
}

void TopFloorCorridorMoonCase::OnTouch(SimplyTouch::TouchList& touches) {
  for (STTouch* touch : touches) {
    if (touch->State != STTouchState::Press || touch->Used) continue;
    const engine::Ray ray = touch->ToRay();
    for (const auto& m : moons) {
      TopFloorCorridorMoonCaseMoon* moon = m.Get();
      if (moon == nullptr || !BoundsMeetRay(moon->col.Get(), ray)) continue;
      OnMoonTouch(*moon);
      if (TopFloorCorridorAudioHub* bank = Bank()) AudioManager::PlayEffect(bank->moonCaseTouch.Get(), touch);
      // One press reaches one moon, the first hit in list order; another finger in the same
      // dispatch may still reach its own.
      break;
    }
  }
}

// Updates the targets of the whole case before the staggered turn starts. If a touch cuts an
// earlier stagger short, moons that had not yet turned go straight to the newest target. The sky
// moon turns by its step at once.
void TopFloorCorridorMoonCase::OnMoonTouch(TopFloorCorridorMoonCaseMoon& moon) {
  moon.TouchMoon();
  for (const auto& m : moons) {
    if (m) m->UpdateTargetRotY();
  }
  StopRoutine(turning_);
  turning_ = StartRoutine(TurnMoonsRoutine());
  if (engine::Transform* sky = skyMoonTurnObject.Get()) sky->Rotate(engine::Vector3{0.0f, kSkyMoonTurn, 0.0f});
}

engine::Routine TopFloorCorridorMoonCase::TurnMoonsRoutine() {
  // With five moons the last starts 0.8 seconds after the first. A turn lasts longer than the
  // stagger, so neighbours overlap by about 0.1 seconds. An empty entry still takes its pause.
  for (std::size_t i = 0; i < moons.size(); ++i) {
    if (TopFloorCorridorMoonCaseMoon* moon = moons[i].Get()) moon->TurnMoon(moonRotCurve);
    co_await engine::WaitForSeconds(kMoonTurnStagger);
  }
}

// Constellations.

void TopFloorCorridorStarConstellation::Start() {
  registration_.Join(engine::Bind<&TopFloorCorridorStarConstellation::OnTouch>(this), kSkyToyPriority);
  // Lines that begin hidden shrink from their scene width through the usual fade.
  if (!isVisible) StartFade(false);
}

void TopFloorCorridorStarConstellation::Update() {
  const float dt = engine::Time::deltaTime();
  for (Constellation& c : constellations) {
    // Stops at the shorter list, so a star without a speed stands still.
    for (std::size_t i = 0; i < c.stars.size() && i < c.starsRotSpeed.size(); ++i) {
      if (engine::Transform* star = c.stars[i].Get()) star->Rotate(engine::Vector3::Forward(), c.starsRotSpeed[i] * dt);
    }
  }
}

// Returns the first hit in list order, not the nearest. It also moves the particles to that star
// and plays them, so it should be called once per press.
engine::Collider* TopFloorCorridorStarConstellation::AnyColliderHit(const STTouch& touch) {
  const engine::Ray ray = touch.ToRay();
  for (const auto& c : starColliders) {
    engine::Collider* collider = c.Get();
    if (!BoundsMeetRay(collider, ray)) continue;
    if (engine::ParticleSystem* ps = touchPS.Get()) {
      const engine::Transform* star = collider->transform();
      ps->transform()->SetPositionAndRotation(star->position() + star->forward() * kStarParticleLift, star->rotation());
      ps->Play();
    }
    return collider;
  }
  return nullptr;
}

void TopFloorCorridorStarConstellation::OnTouch(SimplyTouch::TouchList& touches) {
  for (STTouch* touch : touches) {
    if (touch->State != STTouchState::Press || touch->Used) continue;
    if (AnyColliderHit(*touch) == nullptr) continue;
    isVisible = !isVisible;
    StartFade(isVisible);
    if (TopFloorCorridorAudioHub* bank = Bank()) AudioManager::PlayEffect(bank->starSignTouch.Get(), touch);
    // Two fingers landing together would otherwise flip the lines twice and leave them as they
    // were.
    return;  // one touch per dispatch
  }
}

void TopFloorCorridorStarConstellation::StartFade(bool fadeIn) {
  StopRoutine(fade_);
  fade_ = StartRoutine(FadeInOuteLines(fadeIn ? lineWidth : 0.0f));
}

engine::Routine TopFloorCorridorStarConstellation::FadeInOuteLines(float target) {
  std::vector<float> start;
  // A constellation without a line still adds an entry, which keeps start in step with the index
  // below. The list must not grow while a fade runs.
  for (const Constellation& c : constellations) start.push_back(c.lineRenderer ? c.lineRenderer->widthMultiplier : 0.0f);
  for (float u = 0.0f; u <= 1.0f; u += engine::Time::deltaTime() / kLineFadeTime) {
    for (std::size_t i = 0; i < constellations.size(); ++i) {
      if (engine::LineRenderer* line = constellations[i].lineRenderer.Get()) {
        line->widthMultiplier = engine::Mathf::LerpUnclamped(start[i], target, u);
      }
    }
    co_await engine::WaitForNextFrame{};
  }
}

// Star scope.

void TopFloorCorridorStarScope::Start() {
  registration_.Join(engine::Bind<&TopFloorCorridorStarScope::OnTouch>(this), kSkyToyPriority);
}

void TopFloorCorridorStarScope::OnTouch(SimplyTouch::TouchList& touches) {
  if (tiltRotX.empty()) return;
  const STTouch* touch = SimplyTouch::FilterTouch(touches, STTouchState::Press, false);
  if (touch == nullptr || !BoundsMeetRay(col.Get(), touch->ToRay())) return;
  // Steps through the tilts and wraps: with three of them the index goes 0, 1, 2, 0. The empty
  // list was turned away above, so the index is valid.
  currentTiltIndex = currentTiltIndex + 1 >= static_cast<int>(tiltRotX.size()) ? 0 : currentTiltIndex + 1;
  if (TopFloorCorridorAudioHub* bank = Bank()) {
    // Odd positions play the up sound and even ones the down sound, whatever the angles are.
    AudioManager::PlayEffect(currentTiltIndex % 2 == 1 ? bank->starScopeUp.Get() : bank->starScopeDown.Get(), touch);
  }
  StopRoutine(tilt_);
  tilt_ = StartRoutine(TiltRoutine(tiltRotX[static_cast<std::size_t>(currentTiltIndex)]));
}

engine::Routine TopFloorCorridorStarScope::TiltRoutine(float targetX) {
  engine::Transform* tilt = tiltTransform.Get();
  if (tilt == nullptr) co_return;
  // Starting from the present rotation lets a touch in mid-tilt carry on without a jump.
  const engine::Quaternion start = tilt->localRotation();
  const engine::Quaternion target = engine::Quaternion::Euler(targetX, 0.0f, 0.0f);
  for (float t = 0.0f; t <= kTiltTime; t += engine::Time::deltaTime()) {
    if (!tiltTransform) co_return;
    tilt->SetLocalRotation(engine::Quaternion::SlerpUnclamped(start, target, tiltCurve.Evaluate(t)));
    co_await engine::WaitForNextFrame{};
  }
}

// Falling star.

void TopFloorCorridorFallingStar::Start() {
  if (starObject) starObject->SetActive(false);
  StartRoutine(FallRoutine());
}

// Repeats wait, fall, trail and turn until the star object is gone.
engine::Routine TopFloorCorridorFallingStar::FallRoutine() {
  for (;;) {
    co_await engine::WaitForSeconds(RandomIn(fallInterval));
    const float dx = RandomIn(fallDistanceRangeX);
    const float dy = RandomIn(fallDistanceRangeY);
    // The path is centred sideways on the local origin: a dx of 6 runs from -3 to 3. The height
    // changes by dy, so a negative dy falls.
    const engine::Vector3 start{-dx / 2.0f, 0.0f, 0.0f};
    const engine::Vector3 end{dx / 2.0f, dy, 0.0f};
    engine::GameObject* star = starObject.Get();
    if (star == nullptr) co_return;
    star->SetActive(true);
    // The lower limit keeps a zero duration from dividing by zero in the loop step.
    const float duration = std::max(RandomIn(fallDuration), 1e-3f);
    for (float u = 0.0f; u <= 1.0f; u += engine::Time::deltaTime() / duration) {
      if (!starObject) co_return;
      const float s = scaleCurve.Evaluate(u);
      star->transform()->SetLocalPosition(engine::Vector3::Lerp(start, end, u));
      star->transform()->SetLocalScale({s, s, s});
      if (engine::TrailRenderer* trail = starTrail.Get()) trail->widthMultiplier = s * trailWidth;
      co_await engine::WaitForNextFrame{};
    }
    // Waits for the trail's lifetime before turning and hiding, so that the trail can fade out
    // behind the star.
    co_await engine::WaitForSeconds(starTrail ? starTrail->time : 0.0f);
    if (const engine::Transform* character = characterTransform.Get()) {
      // Turns against the character's heading, give or take the random range, so the next fall
      // takes a new direction.
      const float yaw = character->eulerAngles().y + 180.0f + RandomIn(characterRotRange);
      transform()->SetEulerAngles({0.0f, yaw, 0.0f});
    }
    if (starObject) starObject->SetActive(false);
  }
}

}  // namespace zanthe
