/*
 * Runs after the inherited drag each frame and turns the pull's length into a popped-out state
 * with its two sounds, then poses the socket around the eye. Both changes of state happen in
 * FrameLateUpdate, which passes the result to MoveSocket, so the socket's pose follows the same
 * pull that decided the state. Positions are written as targets on the two bone controllers, eased
 * by frame time.
 */
#include "rooms/basement/interaction_instrument_eye.h"

#include <cmath>

#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "kits/audio/audio_hub.h"
#include "kits/audio/audio_manager.h"
#include "rooms/basement/basement_audio_hubs.h"

namespace zanthe {
namespace {

void PlayAt(engine::Handle<SAEffect> BasementAudioHub::*slot, const engine::Vector3& at) {
  if (BasementAudioHub* hub = AudioHub::basementAudioHub.Get()) AudioManager::PlayEffect((hub->*slot).Get(), at);
}

}  // namespace

void IntereactionInstrumentEye::EyePopOut() {
  _eyePoppedOut = true;
  ++_pops;
  PlayAt(&BasementAudioHub::eyePopOut, transform()->position());
}

void IntereactionInstrumentEye::EyeSnapBack() {
  _eyePoppedOut = false;
  PlayAt(&BasementAudioHub::eyeSnapBack, transform()->position());
}

void IntereactionInstrumentEye::FrameLateUpdate() {
  InteractionInstrumentDrag::FrameLateUpdate();
  const float pull = PullDistance();
  // The 0.01 margin lets a pull resting just short of the clamp count: with a clamp of 1, 0.995
  // pops the eye. Popping needs a finger, snapping back needs none, so both can't happen in one
  // frame.
  if (!_eyePoppedOut && touch && pull > repositionClamp - 0.01f) EyePopOut();
  // Taken before the snap back, so the frame that snaps still poses the socket as outside.
  const bool outside = _eyePoppedOut || pull >= repositionClamp;
  if (_eyePoppedOut && !touch && pull < repositionClamp) EyeSnapBack();
  MoveSocket(engine::Time::deltaTime(), outside);
  ScaleSocket(engine::Time::deltaTime());
}

void IntereactionInstrumentEye::ScaleSocket(float dt) {
  BoneControllerObject* socket = eyeSocketController.Get();
  if (socket == nullptr || !socket->scaleOnSelection) return;
  _socketScale.Step(*socket, static_cast<bool>(touch), dt);
  socket->scaleTarget = _socketScale.Blend();
}

// The socket follows the eye on its rig; a head without one has nothing to move.
void IntereactionInstrumentEye::MoveSocket(float dt, bool outside) {
  BoneControllerObject* socket = eyeSocketController.Get();
  BoneControllerObject* eye = boneController.Get();
  if (socket == nullptr || eye == nullptr) return;
  if (outside) {
    engine::Vector3 dir{eye->targetPosition.x, eye->targetPosition.y, 0.0f};
    // The socket leans toward the eye by a fixed length, however far the pull goes: clamps of 1
    // and 2 give 0.5.
    dir = dir.Normalized() * (touchDragMaxClamp > 0.0f ? repositionClamp / touchDragMaxClamp : 0.0f);
    const float k = engine::Mathf::Clamp01(transformReturnSpeed * dt);
    socket->targetPosition.x = engine::Mathf::Lerp(socket->targetPosition.x, socket->initialPosition.x + dir.x, k);
    socket->targetPosition.y = engine::Mathf::Lerp(socket->targetPosition.y, socket->initialPosition.y + dir.y, k);
    eye->targetPosition.z = engine::Mathf::Lerp(eye->targetPosition.z, eye->initialPosition.z + 4.0f, 16.0f * dt);
  } else {
    // Held, the eye sits 0.25 in front of its rest depth; let go, it sinks 0.5 behind it.
    const float goal = eye->initialPosition.z + (touch ? 0.25f : -0.5f);
    eye->targetPosition.z = engine::Mathf::Lerp(eye->targetPosition.z, goal, (touch ? 6.0f : 8.0f) * dt);
    const float k = engine::Mathf::Clamp01(20.0f * dt);
    socket->targetPosition.x = engine::Mathf::Lerp(socket->targetPosition.x, eye->targetPosition.x, k);
    socket->targetPosition.y = engine::Mathf::Lerp(socket->targetPosition.y, eye->targetPosition.y, k);
  }
  const float max = touchDragMaxClamp > 0.0f ? touchDragMaxClamp : 1.0f;
  // Only the sideways pull pushes the socket in depth, and left counts as right: x of -1 with a
  // furthest pull of 2 reads the curve at 0.5.
  _eyeSocketPushSmoothZ = engine::Mathf::Lerp(_eyeSocketPushSmoothZ,
                                              eyeSocketPushCurve.Evaluate(std::abs(GetTouchRepositioning().x) / max), 10.0f * dt);
  socket->targetPosition.z = eye->initialPosition.z + _eyeSocketPushSmoothZ;
}

}  // namespace zanthe
