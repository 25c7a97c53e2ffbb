/*
 * Flies copies of a traveller's eyes to the food and back. StartEating stores the targets, the
 * animation event launches the eyes, and StopEating turns them home. Each eye moves itself in Tick
 * by the pair's state and clock; the pair advances that clock at the end of the frame, so Tick
 * works with the values of the frame before. When the last copy is hidden, the pair stops the
 * eating animation and goes back to None.
 */
#include "rooms/topfloor/topfloor_monster_eyes.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/object/game_object.h"
#include "engine/scene/instantiate.h"
#include "framework/util/animation_curve_extensions.h"
#include "kits/audio/audio_manager.h"
#include "rooms/topfloor/topfloor_monster.h"
#include "rooms/topfloor/topfloor_sounds.h"

namespace zanthe {

namespace {

using engine::Quaternion;
using engine::Vector3;

// Longest step the flight simulation takes. A 0.1 s frame moves the springs by only 0.033 s, which
// keeps them from overshooting, while the timers still count the full time.
constexpr float kMaxStep = 1.0f / 30.0f;

float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
// The weight is clamped, so callers can pass a running time as a ramp: Lerp(1, 50, 2) gives 50.
float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }

// Turns `current` towards `target` by at most maxRadians, changing its length by at most
// maxLength; a zero vector on either side simply moves towards the other.
Vector3 RotateTowards(const Vector3& current, const Vector3& target, float maxRadians, float maxLength) {
  const float from = current.Magnitude(), to = target.Magnitude();
  if (from <= 1e-5f || to <= 1e-5f) return Vector3::MoveTowards(current, target, maxLength);
  const float length = from + std::clamp(to - from, -maxLength, maxLength);
  const Vector3 a = current / from, b = target / to;
  // Rounding can push the dot product just past 1, where acos would give NaN.
  const float angle = std::acos(std::clamp(Vector3::Dot(a, b), -1.0f, 1.0f));
  // Within reach the target direction is taken exactly, which also avoids dividing by a tiny angle
  // below. With 1.2 radians to go and 0.3 allowed, the next line turns a quarter of the way.
  if (angle <= maxRadians || angle <= 1e-6f) return b * length;
  return Vector3::Slerp(a, b, maxRadians / angle).Normalized() * length;
}

}  // namespace

// ---- one eye ----

TopFloorMonsterEyes* TopFloorMonsterEye::Owner() const {
  TopFloorMonster* m = monster.Get();
  return m != nullptr ? &m->eyes : nullptr;
}

// The copy's active flag is the only record of being out; EndOfFrame waits for it to clear before
// the meal ends.
bool TopFloorMonsterEye::IsOut() const {
  const engine::GameObject* eye = _proceduralEye.Get();
  return eye != nullptr && eye->activeSelf();
}

// Makes the copy once and keeps it hidden between meals. Without a copy IsOut stays false, so this
// eye never holds up the end of a meal.
void TopFloorMonsterEye::Setup() {
  const TopFloorMonsterEyes* owner = Owner();
  const engine::Template* prefab = owner != nullptr ? owner->eyeTemplate.Get() : nullptr;
  if (prefab == nullptr) {
    engine::Debug::LogWarning("topfloor: a traveller's eye has no eye template; it stays in its socket");
    return;
  }
  engine::GameObject* eye = engine::Instantiate(prefab);
  if (eye == nullptr) return;
  _proceduralEye = eye;
  _jiggle = eye->GetComponentInChildren<JiggleBone>(true);
  eye->SetActive(false);
  // Kept because the return flight shrinks the copy; the next launch puts this scale back.
  _originalScale = eye->transform()->localScale();
}

void TopFloorMonsterEye::Unsetup() {
  if (engine::GameObject* eye = _proceduralEye.Get()) engine::Object::Destroy(eye);
  _proceduralEye = nullptr;
}

void TopFloorMonsterEye::PopEyeOut() {
  // Zero starts this eye's own flight clock; a negative value means it is not flying out.
  _eyePopOutAnimationTime = 0.0f;
  engine::GameObject* eye = _proceduralEye.Get();
  const engine::Transform* socket = transform.Get();
  if (eye == nullptr || socket == nullptr) return;
  eye->SetActive(true);
  engine::Transform* t = eye->transform();
  t->SetPositionAndRotation(socket->position(), socket->rotation());
  t->SetLocalScale(_originalScale);
  // Only z counts here: a z of 1 launches at 10 units per second straight out of the socket.
  _startVelocity = socket->forward() * (startingDirection.z * 10.0f);
  // The speed of the first frame is taken from where this meal starts, not the last one's end.
  _prevPos = socket->position();
  _velocity = Vector3::Zero();
  if (JiggleBone* jiggle = _jiggle.Get()) jiggle->ResetJiggleValues();
}

// Takes the current pose as the start of the way home. The velocity is kept, so the eye first
// drifts on with the motion it had.
void TopFloorMonsterEye::PopEyeIn() {
  if (const engine::GameObject* eye = _proceduralEye.Get()) {
    _startPosition = eye->transform()->position();
    _startRotation = eye->transform()->rotation();
  }
  _eyePopOutAnimationTime = -1.0f;
}

void TopFloorMonsterEye::Tick() {
  const TopFloorMonsterEyes* owner = Owner();
  if (owner == nullptr || !IsOut()) return;
  const float dt = engine::Time::deltaTime();
  if (owner->state() == TopFloorMonsterEyes::State::PopOut && _eyePopOutAnimationTime >= 0.0f) TickPopOut(dt);
  if (owner->state() == TopFloorMonsterEyes::State::PopIn) TickPopIn(*owner, dt);
}

void TopFloorMonsterEye::TickPopOut(float dt) {
  const engine::Transform* target = animatedTransform.Get();
  if (target == nullptr) return;
  engine::Transform* t = _proceduralEye->transform();
  const float a = std::min(dt, kMaxStep);
  _eyePopOutAnimationTime += dt;
  const float timer = _eyePopOutAnimationTime;
  // Drag takes a sixth of the speed in a 1/60 s step; the cap of 1 keeps a large step from
  // reversing the motion.
  _startVelocity -= _startVelocity * std::min(1.0f, 10.0f * a);
  const Vector3 p = t->position(), goal = target->position();
  // The stalk's pull grows from 1 to 50 between 0.1 s and 0.25 s.
  _startVelocity += (goal - p) * a * Lerp(1.0f, 50.0f, (timer - 0.1f) / 0.15f);
  // Weight of the direct pull to the goal over the free flight. It is 0 until 0.1 s and builds up
  // to 0.4 s, then rises to 1 at 1.4 s, where the eye sits on the goal. With dt 0.02 it is 0.1 at
  // 0.4 s and 0.55 at 0.9 s.
  const float w = Lerp(0.0f, Lerp(5.0f * dt, 1.0f, timer - 0.4f), (timer - 0.1f) / 0.3f);
  const Vector3 free = p + _startVelocity * a;
  const Vector3 next = free + (goal - free) * Clamp01(w);
  // Measured from the real movement, not the spring speed, because the goal pull moves the eye
  // too. It sets the gaze, the sound's pitch and the start of the return.
  _velocity = (next - _prevPos) / dt;
  t->SetPosition(next);
  _prevPos = next;
  // Vertical speed counts for a fifth, so the eye does not tip steeply when it rises or drops.
  const Quaternion look = Quaternion::LookRotation({_velocity.x, 0.2f * _velocity.y, _velocity.z});
  const Quaternion aim = Quaternion::Slerp(look, target->rotation(), w * 0.5f);
  t->SetRotation(Quaternion::Slerp(t->rotation(), aim, dt * 10.0f));
}

void TopFloorMonsterEye::TickPopIn(const TopFloorMonsterEyes& eyes, float dt) {
  const engine::Transform* socket = transform.Get();
  if (socket == nullptr) return;
  engine::Transform* t = _proceduralEye->transform();
  const float a = std::min(kMaxStep, dt);
  const float lerp = eyes.stateNormalizedLerp();
  const float time = eyes.stateAnimationTime();
  // A point in front of the socket that closes in as the return goes on.
  const Vector3 home = socket->position() + socket->forward() * Lerp(1.0f, 0.0f, lerp);
  _velocity -= _velocity * std::min(1.0f, 0.5f * a);
  // Steers towards the velocity that would reach home in one step. The limits grow from 0 to 20
  // radians and 5 units per second over 0.2 s, so the turn back begins softly.
  _velocity = RotateTowards(_velocity, (home - t->position()) / a, a * Lerp(0.0f, 20.0f, time / 0.2f),
                            a * Lerp(0.0f, 5.0f, time / 0.2f));
  // The start point itself flies on, and the blend below draws the eye from it to home. At a lerp
  // of 1 the eye is home wherever this flight has led.
  _startPosition += _velocity * a;
  _startRotation = Quaternion::Lerp(_startRotation, Quaternion::LookRotation(_velocity), dt * 5.0f);
  t->SetPosition(Vector3::Lerp(_startPosition, home, lerp));
  // The socket's rotation takes over late: its weight is 0.5 at a lerp of 0.75 and 1 at the end.
  t->SetRotation(Quaternion::Lerp(_startRotation, socket->rotation(), (lerp - 0.5f) * 2.0f));
  t->SetLocalScale(_originalScale * eyes.popInScaleCurve.Evaluate(lerp));
  // Catches the one frame in which the return passes its full length. A curve without length jumps
  // from 0 to 1 and is caught as well.
  if (eyes.prevStateNormalizedAnimationTime() < 1.0f && eyes.stateNormalizedAnimationTime() >= 1.0f) {
    _proceduralEye->SetActive(false);
  }
}

// ---- the pair ----

void TopFloorMonsterEyes::Init() {
  MonsterSubComponent::Init();
  MasterBehaviour* owner = master.Get();
  if (owner == nullptr) return;
  for (TopFloorMonsterEye& eye : eyes) owner->AddSubComponent(&eye);
}

// The routine works on this object, so it has to stop before the object goes; the eating sound is
// stopped along with it.
void TopFloorMonsterEyes::Unsetup() {
  if (MasterBehaviour* owner = master.Get()) owner->StopRoutine(_routine);
  _routine = {};
  if (SASource* source = _eatingAudioLoop.Get()) source->Stop();
  _eatingAudioLoop.Reset();
}

// Changes no state yet. Null food leaves the last target position in place.
void TopFloorMonsterEyes::StartEating(engine::Transform* eatingPivot, engine::Transform* eyesPivot) {
  eatingTarget = eatingPivot;
  eyesTarget = eyesPivot;
  if (eatingPivot != nullptr) _eatingTargetPosition = eatingPivot->position();
}

void TopFloorMonsterEyes::EnterState(State state) {
  _state = state;
  _stateAnimationTime = 0.0f;
  _stateNormalizedAnimationTime = 0.0f;
  _prevStateNormalizedAnimationTime = 0.0f;
  // Comes after _state is set, because CurrentCurve chooses by it.
  _currentCurveDuration = AnimationCurveExtensions::Duration(CurrentCurve());
}

void TopFloorMonsterEyes::PopEyesOut() {
  EnterState(State::PopOut);
  // Makes the next FollowFood jump to the new food instead of sliding over from the last meal's
  // place.
  _fetchTargetPosition = true;
  for (TopFloorMonsterEye& eye : eyes) eye.PopEyeOut();
  PlayTopFloorEffect(&TopFloorAudioHub::traveler_eyesOutEffect, "traveler_eyesOutEffect", audioPan);
  _smoothAudioEatingPitch = 0.5f;
  _eatingLoopAnnounced = false;
}

// Only begins the return; the eating animation runs on until EndOfFrame finds both the state PopIn
// and no eye out.
void TopFloorMonsterEyes::StopEating() {
  EnterState(State::PopIn);
  for (TopFloorMonsterEye& eye : eyes) eye.PopEyeIn();
  PlayTopFloorEffect(&TopFloorAudioHub::traveler_eyesInEffect, "traveler_eyesInEffect", audioPan);
}

void TopFloorMonsterEyes::LateTick() {
  if (_state == State::None) return;
  MasterBehaviour* owner = master.Get();
  // The routine ends itself when the state is None, so the first LateTick of each meal starts a
  // new one.
  if (owner != nullptr && !owner->IsRoutineRunning(_routine)) _routine = owner->StartRoutine(EndOfFrameRoutine());
  if (_state == State::PopOut) KeepEatingLoop(engine::Time::deltaTime());
}

void TopFloorMonsterEyes::KeepEatingLoop(float dt) {
  const float speed = eyes.empty() ? 0.0f : eyes.front().GetVelocitySqrMagnitude();
  // The first eye's squared speed sets the pitch for the pair: 120 gives 1, 60 or less gives 0.5,
  // 180 or more gives 1.5. Smoothing hides sudden jumps.
  _smoothAudioEatingPitch = Lerp(_smoothAudioEatingPitch, std::clamp(speed / 120.0f, 0.5f, 1.5f), dt * 3.0f);
  if (!_eatingLoopAnnounced) engine::Debug::Log("topfloor: sound traveler_eatingLoop");
  _eatingLoopAnnounced = true;
  TopFloorAudioHub* bank = SceneAudioHub::topFloorAudioHub.Get();
  SALoop* loop = bank != nullptr ? bank->traveler_eatingLoop.Get() : nullptr;
  // The old handle goes in and the returned one is kept, so each frame updates the same loop with
  // the new pitch.
  _eatingAudioLoop = AudioManager::PlayLoop(loop, _eatingAudioLoop, audioPan, 1.0f, _smoothAudioEatingPitch);
}

engine::Routine TopFloorMonsterEyes::EndOfFrameRoutine() {
  while (true) {
    co_await engine::WaitForEndOfFrame{};
    if (!EndOfFrame()) co_return;
  }
}

void TopFloorMonsterEyes::FollowFood(float dt) {
  const engine::Transform* food = eatingTarget.Get();
  if (food == nullptr) return;
  if (_fetchTargetPosition) _eatingTargetPosition = food->position();
  _fetchTargetPosition = false;
  // The food shrinks while it is eaten: the eyes slide from its eyes pivot to its centre.
  const float s = Clamp01(food->localScale().y);
  const engine::Transform* pivot = eyesTarget.Get();
  const Vector3 goal = Vector3::Lerp(food->position(), pivot != nullptr ? pivot->position() : food->position(), s);
  // Covers about 1/60 of the gap in a 1/60 s frame, so the target trails the food gently.
  _eatingTargetPosition = Vector3::Lerp(_eatingTargetPosition, goal, Clamp01(dt));
}

bool TopFloorMonsterEyes::EndOfFrame() {
  if (_state == State::None) return false;
  const float dt = engine::Time::deltaTime();
  FollowFood(dt);
  // Saved before the time advances; the eyes compare both values to notice the end of the return.
  _prevStateNormalizedAnimationTime = _stateNormalizedAnimationTime;
  _stateAnimationTime += dt;
  _stateNormalizedAnimationTime = _currentCurveDuration > 0.0f ? _stateAnimationTime / _currentCurveDuration : 1.0f;
  // The curve is read in seconds, not in normalised time, so its last key sets how long the flight
  // takes.
  _stateNormalizedLerp = CurrentCurve().Evaluate(_stateAnimationTime);
  TopFloorMonster* m = monster.Get();
  if (engine::Transform* follow = m != nullptr ? m->foodTargetAnimatedTransform.Get() : nullptr) {
    follow->SetPosition(_eatingTargetPosition);
  }
  // Flying out has no end of its own; it lasts until StopEating switches the state.
  if (_state != State::PopIn) return true;
  if (std::any_of(eyes.begin(), eyes.end(), [](const TopFloorMonsterEye& e) { return e.IsOut(); })) return true;
  // Done only after the last eye is hidden, so the eating animation does not end while an eye is
  // still in the air.
  if (m != nullptr) m->monsterAnimator.StopEating();
  _state = State::None;
  return false;
}

void TopFloorMonsterAnimatorEvents::PopEyesOut() {
  if (TopFloorMonster* m = topFloorMonster.Get()) m->eyes.PopEyesOut();
}

}  // namespace zanthe
