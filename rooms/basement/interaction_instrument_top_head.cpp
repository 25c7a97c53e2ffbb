/*
 * Stretches the head under a finger and, past a set height, lets the scalp come loose and opens
 * the brain to touches. FrameLateUpdate picks Pull while touched and Rest otherwise; Pull may
 * start the dislocation and then hands the bones to Loose, and Rest ends it and eases everything
 * home. The pull is kept twice: a world-space copy whose height decides when the scalp comes
 * loose, and a copy turned by the bone's look rotation that moves the bone. The wobbles kept in
 * the `MoveBone` parts carry over from frame to frame and are shared between these steps.
 */
#include "rooms/basement/interaction_instrument_top_head.h"

#include <cmath>

#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "kits/audio/audio_hub.h"
#include "kits/audio/audio_manager.h"
#include "rooms/basement/basement_audio_hubs.h"

namespace zanthe {
namespace {

void PlayHeadSound(engine::Handle<SAEffect> BasementAudioHub::*slot, float pan) {
  if (BasementAudioHub* hub = AudioHub::basementAudioHub.Get()) AudioManager::PlayEffect((hub->*slot).Get(), pan);
}

}  // namespace

float MoveBone::Advance(float dt) {
  // With a duration of 0.5, a step of 0.1 adds 0.2. The time isn't capped at 1, and a duration of
  // 0 holds it still.
  if (dislocationDuration > 0.0f) dislocationT += dt / dislocationDuration;
  currentDislocationWobble = dislocationWobble.Evaluate(dislocationT);
  return currentDislocationWobble;
}

void MoveBone::MoveToward(float lift, float k) const {
  BoneControllerObject* bone = boneController.Get();
  if (bone == nullptr) return;
  // The lift is turned by the bone's look rotation, so it follows the bone's own up and not the
  // parent's.
  const engine::Vector3 goal = bone->initialPosition + bone->localLookRotation * engine::Vector3{0.0f, lift, 0.0f};
  bone->targetPosition = engine::Vector3::Lerp(bone->targetPosition, goal, k);
}

void InteractionInstrumentTopHead::Initialize() {
  InteractionInstrument::Initialize();
  _initLocalPosition = TargetPosition();
}

void InteractionInstrumentTopHead::OnTouchStart() {
  InteractionInstrument::OnTouchStart();
  // A scalp still on its way home keeps the pull it had.
  if (std::abs(TargetPosition().y - _initLocalPosition.y) < 0.1f) {
    _touchStartWorldPos = WorldTouchPoint();
    _previousTouchWorldPos = _touchStartWorldPos;
    _touchRepositioning = {};
    _touchRepositioningWorld = {};
  }
}

void InteractionInstrumentTopHead::OnTouchEnd() {
  InteractionInstrument::OnTouchEnd();
  // The state is still set here, because only the next Rest clears it; a pull that never came
  // loose isn't counted.
  if (_dislocated) Tracking::CatchTouches(Tracking::FeatureTouches::Tophead);
}

void InteractionInstrumentTopHead::OnTap() {
  InteractionInstrument::OnTap();
  // Counts down at 4 per second, so the wobble lasts a quarter of a second and reads its curve
  // from 1 back to 0.
  _moveOnTapTime = 1.0f;
}

void InteractionInstrumentTopHead::StartDislocation() {
  scalp.Restart();
  forehead.Restart();
  brain.Restart();
  PlayHeadSound(&BasementAudioHub::openTopHead, 0.0f);
  _dislocated = true;
}

// A brain held when the scalp closes lets go.
void InteractionInstrumentTopHead::EndDislocation() {
  _dislocated = false;
  InteractionInstrumentSpin* b = brainInstrument.Get();
  if (b == nullptr || !b->touch) return;
  PlayHeadSound(&BasementAudioHub::closeTopHead, 0.0f);
  // The end handler goes first because it reads the touch's last motion to detect a flick; with
  // the touch already reset, that motion would be zero.
  b->OnTouchEnd();
  b->touch.Reset();
}

void InteractionInstrumentTopHead::FrameLateUpdate() {
  InteractionInstrument::FrameLateUpdate();
  const float dt = engine::Time::deltaTime();
  engine::Vector3 wobble;
  if (_moveOnTapTime > 0.0f) {
    _moveOnTapTime -= 4.0f * dt;
    if (_moveOnTapTime < 0.0f) _moveOnTapTime = -1.0f;
    wobble = tapMoveDirection * tapCurve.Evaluate(engine::Mathf::Max(_moveOnTapTime, 0.0f));
  }
  if (touch) Pull(dt, wobble);
  else Rest(dt, wobble);
  // Set after Pull or Rest, so the brain opens or closes in the same frame as the scalp.
  if (InteractionInstrumentSpin* b = brainInstrument.Get()) b->isAvailableForTouches = _dislocated;
}

void InteractionInstrumentTopHead::Pull(float dt, const engine::Vector3& wobble) {
  const engine::Vector3 now = WorldTouchPoint();
  engine::Vector3 m = now - _previousTouchWorldPos;
  _previousTouchWorldPos = now;
  // A loose scalp moves only up and down, and slower.
  if (_dislocated) m = {0.0f, m.y * 0.25f, m.z};
  _touchRepositioningWorld += m * repositionAmount;
  const BoneControllerObject* bone = boneController.Get();
  const engine::Vector3 turned = bone != nullptr ? bone->localLookRotation * m : m;
  _touchRepositioning = engine::Vector3::ClampMagnitude(_touchRepositioning + turned * repositionAmount, repositionClamp);
  _touchRepositioningWorld = engine::Vector3::ClampMagnitude(_touchRepositioningWorld, repositionClamp);
  const float k = engine::Mathf::Clamp01(12.0f * dt);
  const engine::Vector3 at = TargetPosition();
  const engine::Vector3 goal = _initLocalPosition +
                               engine::Vector3{_touchRepositioning.x * horizontalMoveMultiplier,
                                               _touchRepositioning.y - scalp.currentDislocationWobble * 0.5f +
                                                   forehead.currentDislocationWobble,
                                               0.0f} + wobble;
  SetTargetPosition({engine::Mathf::Lerp(at.x, goal.x, k), engine::Mathf::Lerp(at.y, goal.y, k),
                     engine::Mathf::Lerp(at.z, goal.z, k)});
  const float h = _touchRepositioningWorld.y;
  const float span = repositionClamp - distanceToDislocate;
  // The pull's place between coming loose and the clamp: with 0.6 and 1, a height of 0.8 gives 0.5
  // and 0.3 gives -0.75. It goes negative when a loose scalp is lowered again, which doesn't close
  // it.
  const float s = span > 0.0f ? (h - distanceToDislocate) / span : 0.0f;
  // A tap wobble under way keeps the scalp on until it is over.
  if (s > 0.0f && !_dislocated && _moveOnTapTime <= 0.0f) StartDislocation();
  // Uses the scalp's wobble as the last frame left it, since Loose advances it further down.
  knotBase.MoveToward(knotBase.repositionCurve.Evaluate(engine::Mathf::Clamp01(h)) + scalp.currentDislocationWobble, k);
  // Before the scalp is loose, the forehead follows the height's share at once: 0.3 of 0.6 reads
  // the curve at 0.5.
  if (_dislocated) Loose(dt, s);
  else forehead.MoveToward(foreheadStretchSquash.Evaluate(std::abs(distanceToDislocate > 0.0f ? h / distanceToDislocate : 0.0f)), 1.0f);
}

void InteractionInstrumentTopHead::Loose(float dt, float s) {
  float lift = scalp.repositionCurve.Evaluate(s);
  // Below the loosening height the lift fades out: at -0.75 a quarter of it is left, so the scalp
  // settles without a jump.
  if (s < 0.0f) lift = engine::Mathf::Lerp(lift, 0.0f, std::abs(s));
  const float k = engine::Mathf::Clamp01(12.0f * dt);
  scalp.MoveToward(lift + scalp.Advance(dt), k);
  brain.MoveToward(brain.repositionCurve.Evaluate(s) + brain.Advance(dt), k);
  if (BoneControllerObject* b = brain.boneController.Get()) b->jiggleMultiplier = engine::Mathf::Clamp01(lift);
  forehead.MoveToward(forehead.Advance(dt), engine::Mathf::Clamp01(6.0f * dt));
}

void InteractionInstrumentTopHead::Rest(float dt, const engine::Vector3& wobble) {
  if (_dislocated) EndDislocation();
  const float k16 = engine::Mathf::Clamp01(16.0f * dt);
  brain.MoveToward(0.0f, k16);
  forehead.MoveToward(0.0f, k16);
  // Faded and not cut, because Pull reads this wobble for its own goal and the knot's.
  scalp.currentDislocationWobble = engine::Mathf::Lerp(scalp.currentDislocationWobble, 0.0f, 10.0f * dt);
  scalp.MoveToward(wobble.y, k16);
  const float k8 = engine::Mathf::Clamp01(8.0f * dt);
  knotBase.MoveToward(wobble.y, k8);
  SetTargetPosition(engine::Vector3::Lerp(TargetPosition(), _initLocalPosition + wobble, k8));
  _touchRepositioning = {};
  _touchRepositioningWorld = {};
}

}  // namespace zanthe
