/*
 * Moves a camera between a list of screens and turns finger drags into pans. OnTouch claims a
 * press, UpdateTouch measures its pull and speed, and ReleaseTouch uses both to choose Next,
 * Previous or neither. SwitchTo then changes the two screen indices and mirrors the pan time, and
 * from there Tick has Interpolate carry the camera across. That time, kept in _activeCameraTarget,
 * is shared by all the steps: it places the camera, decides which screen counts as current, and
 * tells when touch may come back on. Init must have run while playing before a touch or a tick has
 * any effect.
 */
#include "core/camera/camera_target_controller.h"

#include <cmath>
#include <string>

#include "core/game/game.h"
#include "core/level/level_manager.h"
#include "platform/tracking.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/object/game_object.h"
#include "engine/platform/application.h"
#include "engine/platform/screen.h"
#include "framework/util/animation_curve_extensions.h"
#include "kits/drag/touch_controller.h"

namespace zanthe {

using engine::Mathf;
using engine::Vector3;

// ---- set-up ---------------------------------------------------------------------------------

void CameraTargetController::Init() {
  CameraController::Init();
  if (!engine::Application::isPlaying()) return;
  _cameraDirectionIndex = cameraDirection == CameraDirection::Vertical ? 1 : 0;
  if (Game* game = Game::Instance()) {
    if (Room* room = game->currentRoom.Get()) draggerTouchController = room->touchController;
  }
  const std::string who = "CameraTargetController '" + gameObject()->name() + "': ";
  // With no targets both indices stay 0, so IsReady fails on 0 < 0 and touches and ticks do
  // nothing.
  if (targets.empty()) {
    engine::Debug::LogWarning(who + "no camera targets; the camera stays where it is");
    return;
  }
  const int last = static_cast<int>(targets.size()) - 1;
  _currentTargetIndex = Mathf::Clamp(targetStartIndex, 0, last);
  if (_currentTargetIndex != targetStartIndex) {
    engine::Debug::LogWarning(who + "start index " + std::to_string(targetStartIndex) + " is not a target; using " +
                              std::to_string(_currentTargetIndex));
  }
  _previousTargetIndex = _currentTargetIndex;
  _activeCameraTarget->currentFov = _activeCameraTarget->previousFov = targets[_currentTargetIndex].fieldOfView;
  // Pans read these copies, so moving a target's transform later does not move its screen until
  // Init runs again.
  for (CameraTarget& target : targets) {
    if (const engine::Transform* t = target.transform.Get()) {
      target.targetPosition = t->position();
      target.targetRotation = t->rotation();
    } else {
      engine::Debug::LogWarning(who + "a camera target has no transform; it stands at the origin");
    }
  }
  if (!doStartPanning) return;
  // The start pan runs between the first two screens.
  if (targets.size() < 2 || targetStartIndex < 0 || targetStartIndex > 1) {
    engine::Debug::LogWarning(who + "the start pan needs two targets and a start index of 0 or 1; no start pan");
    return;
  }
  SetUpStartPan();
}

// The pan ends on the start screen and comes from the other of the first two: with start index 0,
// 1 - 0 makes screen 1 the origin. A wait of 1 second starts the clock at -1, and AdvanceStartPan
// counts it up through zero. The camera is placed at once, so it does not ease in from its scene
// pose.
void CameraTargetController::SetUpStartPan() {
  ActiveCameraTarget& a = *_activeCameraTarget;
  isStartPanning_ = true;
  _startPanningAnimationDuration = AnimationCurveExtensions::Duration(startPanningTimeCurve);
  _startPanningAnimationTime = useStartPanningWaitTimer ? -startPanningWaitTimer : 0.0f;
  _previousTargetIndex = 1 - _currentTargetIndex;
  a.time = startPanningTimeCurve.Evaluate(0.0f);
  const Vector3 at = Vector3::Lerp(targets[_previousTargetIndex].targetPosition,
                                   targets[_currentTargetIndex].targetPosition, a.time);
  if (engine::Transform* moved = a.transform.Get()) moved->SetPosition(at);
  a.targetPosition = at;
}

void CameraTargetController::Setup() {
  if (enabled()) Register();
}

void CameraTargetController::Unsetup() { Deregister(); }

void CameraTargetController::OnEnable() { Register(); }

// A disabled camera sees no release, so it lets go of its finger here rather than follow the
// record once it stands for another finger.
void CameraTargetController::OnDisable() {
  Deregister();
  _touch.Reset();
}

void CameraTargetController::Register() {
  registration_.Join(engine::Bind<&CameraTargetController::OnTouch>(this), STTouchPriority::ROOM_SIDESCROLL);
}

void CameraTargetController::Deregister() { registration_.Leave(); }

// ---- touch ----------------------------------------------------------------------------------

bool CameraTargetController::IsBlocked() const {
  const TouchController* drag = draggerTouchController.Get();
  return drag != nullptr && drag->IsPlayerDraggingObject();
}

// Inverted controls make the size negative, so dividing by it in UpdateTouch flips pull and speed
// together.
float CameraTargetController::ScreenSize() const {
  const int pixels = _cameraDirectionIndex == 1 ? engine::Screen::height() : engine::Screen::width();
  const float size = static_cast<float>(pixels);
  return hasInvertedControlls ? -size : size;
}

// Follows one finger from press to release. While the player drags an object no new press is
// taken, and a finger already held is let go through ReleaseTouch, which can still switch screens
// by the last pull or speed. If several free presses arrive together, the last one is kept.
void CameraTargetController::OnTouch(SimplyTouch::TouchList& touches) {
  if (!IsReady()) return;
  const bool blocked = IsBlocked();
  if (!blocked) {
    for (STTouch* t : touches) {
      if (t->State != STTouchState::Press || t->Used) continue;
      t->Used = true;
      _touch.Hold(t);
      _touchInitPosX = t->Position[_cameraDirectionIndex];
      // A new finger has no speed yet; the last swipe's must not switch again on a quick tap.
      _touchMagnitudeX = 0.0f;
    }
  }
  const STTouch* held = _touch.Get();
  if (held == nullptr) return;
  if (held->State == STTouchState::Hold) UpdateTouch();
  if (blocked || held->State == STTouchState::Release) ReleaseTouch();
}

// On a screen 1000 pixels wide, a press at 200 and a finger now at 450 give a pull of 0.25, and a
// drag curve value of 1 leaves the offset at 0.25. Speed has the opposite sign: a step from 430 to
// 450 gives -0.02.
void CameraTargetController::UpdateTouch() {
  const float size = ScreenSize();
  if (size == 0.0f) return;  // no screen reported yet: nothing to measure against
  const STTouch& touch = *_touch.Get();
  const float coordinate = touch.Position[_cameraDirectionIndex];
  const float pull = (coordinate - _touchInitPosX) / size;
  _cameraOffsetX = pull * cameraDragCurve.Evaluate(Mathf::Clamp01(std::fabs(pull)));
  _touchMagnitudeX = (touch.PrevPosition[_cameraDirectionIndex] - coordinate) / size;
}

void CameraTargetController::ReleaseTouch() {
  STTouch* touch = _touch.Get();
  // Pull and speed have opposite signs for the same movement, hence the mixed comparisons. With
  // the default thresholds, an offset of 0.25 and a speed of -0.02 fail this test and pass the
  // next, which calls Next unless the two are swapped. When pull and speed disagree, this test
  // decides first.
  if (_touchMagnitudeX >= magnitudeToSwitch || _cameraOffsetX <= -offsetToSwitch) {
    hasInvertedNextPrevious ? Next() : Previous();
  } else if (_touchMagnitudeX <= -magnitudeToSwitch || _cameraOffsetX >= offsetToSwitch) {
    hasInvertedNextPrevious ? Previous() : Next();
  } else {
    // A finger that did not swipe gives up the claim made on its press.
    touch->Used = false;
  }
  _touch.Reset();
}

// ---- switching ------------------------------------------------------------------------------

void CameraTargetController::Next() {
  if (!IsReady() || isStartPanning_ || _currentTargetIndex >= static_cast<int>(targets.size()) - 1) return;
  SwitchTo(_currentTargetIndex + 1);
}

void CameraTargetController::Previous() {
  // Cleared before the checks, so on the first screen this call ends a start pan without
  // switching. Next does nothing during a start pan.
  isStartPanning_ = false;
  if (!IsReady() || _currentTargetIndex <= 0) return;
  SwitchTo(_currentTargetIndex - 1);
}

void CameraTargetController::DoTutorialPan() {
  Next();
  _isDoingTutorialPan = true;
}

// Expects an index inside the list, which Next and Previous check. At rest the time is 1, so
// mirroring starts a new pan at 0. Turning back at 0.3 on the way from screen 0 to 1 gives 0.7 on
// the way from 1 to 0, the same point on a linear curve.
void CameraTargetController::SwitchTo(int index) {
  ActiveCameraTarget& a = *_activeCameraTarget;
  isStartPanning_ = false;
  _previousTargetIndex = _currentTargetIndex;
  _currentTargetIndex = index;
  // A reversal mid-pan continues from the mirrored point.
  a.timeDiffOnChange = 1.0f - a.time;
  a.time = 1.0f - a.time;
  _touch.Reset();
  if (SimplyTouch* st = SimplyTouch::Instance()) {
    st->Deactivate();
    deactivatedTouch_ = true;
  }
  Tracking::CurrentScreen = _currentTargetIndex;
  Tracking::OnUserChangesScreens(_previousTargetIndex);
}

int CameraTargetController::GetCameraTargetID() const {
  return isStartPanning_ ? startPanningIndex : _currentTargetIndex;
}

int CameraTargetController::GetCameraCurrentID() const {
  if (isStartPanning_) return startPanningIndex;
  const bool arrived = _activeCameraTarget != nullptr && _activeCameraTarget->time > 0.99f;
  return arrived ? _currentTargetIndex : _previousTargetIndex;
}

void CameraTargetController::AnimateImpact(const Vector3& direction) {
  if (isStartPanning_) return;
  _screenShakeOffset = Vector3::ClampMagnitude(_screenShakeOffset + direction, MAX_SCREEN_SHAKE_OFFSET);
}

// ---- frame ----------------------------------------------------------------------------------

void CameraTargetController::Tick() {
  if (!IsReady()) return;
  const float dt = engine::Time::deltaTime();
  if (!_touch) {
    const float rate = _activeCameraTarget->time < 1.0f ? 4.0f : 8.0f;
    _cameraOffsetX = Mathf::Lerp(_cameraOffsetX, 0.0f, dt * rate);
  }
  Interpolate();
  ReactivateTouchWhenSettled();
}

// Switching twice in one frame can bring the pan time straight back to 1, so arrival is judged
// by the remembered switch-off, not by the time crossing 1. A pending level change keeps touch
// off: the level manager turns it back on after the fade.
void CameraTargetController::ReactivateTouchWhenSettled() {
  if (!deactivatedTouch_ || 1.0f - _activeCameraTarget->time > 0.01f) return;
  const LevelManager* levels = LevelManager::Instance();
  if (levels != nullptr && levels->IsPreparingToLoadLevel()) return;
  if (SimplyTouch* st = SimplyTouch::Instance()) st->Reactivate();
  deactivatedTouch_ = false;
  engine::Debug::Log("camera: at screen " + std::to_string(_currentTargetIndex) + "; touch on");
}

void CameraTargetController::AdvanceStartPan(float dt) {
  // The first two frames of the application carry the scene's start-up, not the pan.
  if (engine::Time::frameCount() >= 3) {
    const float before = _startPanningAnimationTime;
    _startPanningAnimationTime += dt;
    if (before < 0.0f && _startPanningAnimationTime >= 0.0f) {
      if (SimplyTouch* st = SimplyTouch::Instance()) st->ReleaseAll();
    }
  }
  // Replaces the time that Interpolate has just advanced, so the start curve alone sets the pace.
  // After the start pan, the ordinary step carries the time on to 1.
  _activeCameraTarget->time = startPanningTimeCurve.Evaluate(_startPanningAnimationTime);
  if (_startPanningAnimationTime > _startPanningAnimationDuration) isStartPanning_ = false;
}

void CameraTargetController::Interpolate() {
  ActiveCameraTarget& a = *_activeCameraTarget;
  const float dt = engine::Time::deltaTime();
  const float duration = _isDoingTutorialPan ? tutorialPanTimeDuration : moveTime;
  a.time = duration > 0.0f ? Mathf::Clamp01(a.time + dt / duration) : 1.0f;  // no duration: arrive at once
  if (isStartPanning_) AdvanceStartPan(dt);

  const CameraTarget& p = targets[_previousTargetIndex];
  const CameraTarget& c = targets[_currentTargetIndex];
  const float e = (_isDoingTutorialPan ? tutorialPanCurve : moveTimeCurve).Evaluate(a.time);
  const float f = cameraFovCurve.Evaluate(a.time);
  // Written out without a clamp, so a curve that rises above 1 carries the goal past the screen
  // before it settles.
  Vector3 goal = p.targetPosition + (c.targetPosition - p.targetPosition) * e;
  goal[_cameraDirectionIndex] += _cameraOffsetX;

  if (engine::Transform* moved = a.transform.Get()) {
    const Vector3 from = moved->position();
    // Each frame covers dt * 10 of the gap: a fifth at 0.02 seconds, all of it from 0.1 seconds
    // up. The kick goes only into the moved transform, while targetPosition records the place
    // without this frame's kick.
    const Vector3 eased = from + (goal - from) * Mathf::Clamp01(dt * 10.0f);
    moved->SetPosition(eased + _screenShakeOffset * dt);
    a.targetPosition = eased;
    const engine::Quaternion rotationGoal = engine::Quaternion::LerpUnclamped(p.targetRotation, c.targetRotation, e);
    moved->SetRotation(engine::Quaternion::SlerpUnclamped(moved->rotation(), rotationGoal, dt * 10.0f));
  }

  // The impact kick decays quickly, and a little more on long frames.
  _screenShakeOffset = Vector3::ClampMagnitude(_screenShakeOffset, MAX_SCREEN_SHAKE_OFFSET);
  // A frame of 0.02 seconds removes 0.4 of the kick, then 0.02 of the rest: 3.0 becomes 1.8, then
  // 1.764.
  _screenShakeOffset = Vector3::Lerp(_screenShakeOffset, Vector3(), Mathf::Min(1.0f / 15.0f, dt) * 20.0f);
  _screenShakeOffset = Vector3::Lerp(_screenShakeOffset, Vector3(), Mathf::Min(1.0f, dt));

  if (engine::Camera* cam = mainCamera.Get()) {
    const float fromFov = isStartPanning_ && previousStartingFOV > 0.0f ? previousStartingFOV : p.fieldOfView;
    const float fovGoal = Mathf::Lerp(fromFov, c.fieldOfView, Mathf::Clamp01(f));
    cam->SetFieldOfView(Mathf::Lerp(cam->fieldOfView(), fovGoal, dt * 10.0f));
  }
  // Cleared last, so the arriving frame still uses the tutorial duration and curve.
  if (_isDoingTutorialPan && Mathf::Approximately(a.time, 1.0f)) _isDoingTutorialPan = false;
}

}  // namespace zanthe
