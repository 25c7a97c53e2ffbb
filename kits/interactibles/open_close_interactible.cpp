/*
 * Works in two halves that meet in the shared flags and amounts. The dispatcher calls OnTouch,
 * which follows one held finger through start, update and end and records what the player wants.
 * Tick then reads the flags to choose the motion of _currentOpenT: timed, peeking, following the
 * finger or sliding after a release. Last, it eases _smoothedOpenT towards that amount. Touch code
 * seldom moves the door itself; it mostly leaves targets for Tick.
 */
#include "kits/interactibles/open_close_interactible.h"

#include <cmath>

#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/object/game_object.h"
#include "engine/platform/screen.h"
#include "kits/touch/scene_queries.h"
#include "kits/touch/touch_hand_over.h"

namespace zanthe {
namespace {

// A pixel distance as a share of a screen side; 0 for a screen of no size.
float Share(float pixels, int side) { return side > 0 ? pixels / static_cast<float>(side) : 0.0f; }

bool IsTransitioning() { return SceneQueries::IsTransitioning(); }
bool IsLoadingScene() { return SceneQueries::IsSceneLoading(); }
ITouchHandOver* PlayerWalk() { return SceneQueries::PlayerWalk(); }

}  // namespace

void OpenCloseInteractible::Setup() {
  // OnEnable joins the dispatcher only while this is set, so enabling the object before Setup or
  // after Unsetup registers nothing.
  setUp_ = true;
  Register();
}

void OpenCloseInteractible::Unsetup() {
  Unregister();
  DropTouch();
  setUp_ = false;
}

// Registered only while enabled and active, so a disabled or destroyed door is never called.
void OpenCloseInteractible::OnEnable() {
  if (setUp_) Register();
}

void OpenCloseInteractible::OnDisable() {
  Unregister();
  DropTouch();
}

void OpenCloseInteractible::Register() {
  registration_.Join(engine::Bind<&OpenCloseInteractible::OnTouch>(this), STTouchPriority::CORRIDOR_DOOR);
}

void OpenCloseInteractible::Unregister() { registration_.Leave(); }

// _playerDidDrag is left alone here, because the slide after a release must go on once the finger
// is gone.
void OpenCloseInteractible::DropTouch() {
  _touch.Reset();
  _playerTouchCollider = false;
  _playerDragging = false;
}

void OpenCloseInteractible::OnTouch(SimplyTouch::TouchList& touches) {
  // A record that went back to the pool and now serves another finger is not ours any more.
  STTouch* held = _touch.Get();
  if (held == nullptr) DropTouch();
  if (IsTransitioning()) {
    // The finger is ignored, but its record must not outlive its release.
    if (held != nullptr && held->State == STTouchState::Release) DropTouch();
    // Held or not, no touch is processed during a transition, so a press made then does not start
    // anything.
    return;
  }
  if (held != nullptr) {
    if (held->State == STTouchState::Release) OnTouchEnd(held);
    else OnTouchUpdate(held);
    return;
  }
  for (STTouch* t : touches) {
    if (t != nullptr && !t->Used && t->State == STTouchState::Press && IsInterestedInTouch(*t)) OnTouchStart(t);
  }
}

void OpenCloseInteractible::OnTouchStart(STTouch* touch) {
  if (touch == nullptr || IsLoadingScene()) return;
  touch->Used = true;
  _touch.Hold(touch);
  _initTouchPosition = touch->Position;
  // The drag starts from the present opening, so the door does not jump when the finger begins to
  // move it.
  _dragOpenT = _smoothedDragOpenT = engine::Mathf::Clamp(_currentOpenT, _dragMinMax.x, _dragMinMax.y);
  // A new press stops a slide still running from an earlier release.
  _slamSlideValue = 0.0f;
}

void OpenCloseInteractible::OnTouchUpdate(STTouch* touch) {
  if (IsLoadingScene()) {
    _playerDragging = false;
    _playerDidDrag = false;
    _playerTouchCollider = false;
    return;
  }
  if (!_touch.Is(touch)) return;
  _playerTouchCollider = true;
  const int height = engine::Screen::height();
  const float v = Share(std::fabs(_initTouchPosition.y - touch->Position.y), height);
  const float h = Share(std::fabs(_initTouchPosition.x - touch->Position.x), engine::Screen::width());
  // On a screen 1000 pixels high the finger must move more than 50 pixels from where it pressed.
  // Once set, the drag goes on even if the finger comes back.
  if (v > 0.05f && canBeDragged) _playerDragging = true;
  if (!_playerDragging) {
    _dragOpenT = _smoothedDragOpenT = _currentOpenT;
    // A sideways move before any drag belongs to the walk, so the door gives the finger up without
    // toggling.
    if (h > 0.05f) HandOver(touch);
    return;
  }
  const float dy = _invertDrag ? touch->PrevPosition.y - touch->Position.y : touch->Position.y - touch->PrevPosition.y;
  // Adds each frame's movement rather than the total since the press, so turning back at a limit
  // takes effect at once. With 1000 pixels of height, 100 pixels change the amount by 0.12.
  _dragOpenT = engine::Mathf::Clamp(_dragOpenT + Share(dy, height) * 1.2f, _dragMinMax.x, _dragMinMax.y);
  const bool atLimit = _currentOpenT <= _dragMinMax.x || _currentOpenT >= _dragMinMax.y;
  if (h > 0.12f || (atLimit && v > 0.1f)) {
    // The wish is matched to the limit reached, because HandOver lets the timed motion resume and
    // it would otherwise pull the door back. Between the limits the earlier wish stands and the
    // door finishes towards it.
    if (_currentOpenT >= _dragMinMax.y) _playerWantsOpen = true;
    else if (_currentOpenT <= _dragMinMax.x) _playerWantsOpen = false;
    HandOver(touch);
  }
}

void OpenCloseInteractible::HandOver(STTouch* touch) {
  // Without a walk to take it, the touch is still let go.
  if (ITouchHandOver* walk = PlayerWalk()) walk->StartTouchFromElsewhere(touch);
  DropTouch();
  _playerDidDrag = false;
}

void OpenCloseInteractible::OnTouchEnd(STTouch* touch) {
  if (touch == nullptr) return;
  const int height = engine::Screen::height();
  if (_playerDragging) {
    _currentOpenT = _dragOpenT;
    _dragOpenT = _smoothedDragOpenT = 0.0f;
    _playerDidDrag = true;
    const float dy = _invertDrag ? touch->PrevPosition.y - touch->Position.y : touch->Position.y - touch->PrevPosition.y;
    // The last frame's movement becomes the slide: 30 pixels on a height of 1000 give 0.03 per
    // tick.
    _slamSlideValue = Share(dy, height);
  } else {
    _slamSlideValue = 0.0f;
    _playerDidDrag = false;
  }
  if (IsInterestedInTouch(*touch)) {
    // Lifting the finger off the hit area leaves the wish unchanged. After a drag the wish records
    // the nearer side, so a door left at 0.7 counts as open and the next tap closes it.
    if (_playerDidDrag) _playerWantsOpen = _currentOpenT + _slamSlideValue > 0.5f;
    else _playerWantsOpen = !_playerWantsOpen;
  }
  DropTouch();
}

bool OpenCloseInteractible::IsInterestedInTouch(const STTouch& touch) const {
  const engine::Ray ray = touch.ToRay(nullptr);
  for (const auto& handle : interactionColliders) {
    const engine::Collider* c = handle.Get();
    engine::RaycastHit hit;
    if (c != nullptr && c->Raycast(ray, hit, 100.0f)) return true;
  }
  return false;
}

float OpenCloseInteractible::GetOpenAmount() {
  if (_visualOpenAmount < 0.001f) _visualOpenAmount = -0.001f;
  else if (_visualOpenAmount > 0.999f) _visualOpenAmount = 1.001f;
  return _visualOpenAmount;
}

float OpenCloseInteractible::GetSpeed() const {
  const float dt = engine::Time::deltaTime();
  if (dt <= 0.0f) return 0.0f;
  return (std::fabs(_smoothedOpenT) - std::fabs(_currentOpenT)) / dt;
}

float OpenCloseInteractible::TimedStep(float dt) const {
  // An opening time of zero or less moves at once rather than dividing by zero.
  return openingTime > 0.0f ? dt / openingTime : 1.0f;
}

void OpenCloseInteractible::Tick() {
  const float dt = engine::Time::deltaTime();
  // The wait holds back the smoothing too, so the displayed amount stands still as well.
  if (_waitBeforeClose > 0.0f) {
    _waitBeforeClose -= dt;
    return;
  }
  const float step = TimedStep(dt);
  // Timed motion runs only with no finger on the door and no slide in charge. With an openingTime
  // of 1.5 s, a 0.03 s tick moves it by 0.02.
  if (!_playerDidDrag && !_playerTouchCollider) {
    if (_playerWantsOpen && _currentOpenT < 1.0f) _currentOpenT = engine::Mathf::Clamp01(_currentOpenT + step);
    else if (!_playerWantsOpen && _currentOpenT > 0.0f) _currentOpenT = engine::Mathf::Clamp01(_currentOpenT - step);
  }
  if (!_playerDragging && _playerTouchCollider) {
    // A resting finger brings a closed door to at least 0.15 and an open one to at most 0.85 in
    // one tick. The smoothing below turns that jump into a visible motion.
    if (!_playerWantsOpen && _currentOpenT < 0.15f) _currentOpenT = engine::Mathf::Max(_currentOpenT + step, 0.15f);
    else if (_playerWantsOpen && _currentOpenT > 0.85f) _currentOpenT = engine::Mathf::Min(_currentOpenT - step, 0.85f);
  }
  if (_playerTouchCollider && _playerDragging) {
    // The door trails the finger at no more than two full openings per second, which softens
    // sudden jerks.
    _smoothedDragOpenT = engine::Mathf::MoveTowards(_smoothedDragOpenT, _dragOpenT, 2.0f * dt);
    _currentOpenT = _smoothedDragOpenT;
  }
  if (_playerDidDrag) {
    _currentOpenT = engine::Mathf::Clamp(_currentOpenT + _slamSlideValue, _dragMinMax.x, _dragMinMax.y);
    // The slide fades by 0.1 per second: from 0.03 it lasts 0.3 s, and with ticks of 0.02 s it
    // adds about 0.24 in all, unless a limit stops it.
    _slamSlideValue = engine::Mathf::MoveTowards(_slamSlideValue, 0.0f, 0.1f * dt);
  }
  // Covers a share of the remaining gap, 32 percent in a 0.02 s tick, and at most all of it, so a
  // long frame cannot overshoot.
  _smoothedOpenT += (_currentOpenT - _smoothedOpenT) * engine::Mathf::Min(16.0f * dt, 1.0f);
}

}  // namespace zanthe
