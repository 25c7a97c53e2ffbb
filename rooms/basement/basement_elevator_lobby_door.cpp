/*
 * Runs the lobby's elevator door as a timed sequence until the car arrives, then leaves it to the
 * ElevatorDoor base. CallElevator starts the clock in _moveTime, TickCalled reads shake, engine
 * sound and bell from it, and Arrived sets _atLobby, which switches Tick and OnTouchStart to the
 * base behaviour. The button is a subcomponent that plays its own press and calls or opens the
 * door once fully pushed in. Its light follows both the press and the door's _isInMovement.
 */
#include "rooms/basement/basement_elevator_lobby_door.h"

#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/math/random.h"
#include "engine/physics3d/collider.h"
#include "engine/render/material.h"
#include "engine/render/shader.h"
#include "framework/util/animation_curve_extensions.h"
#include "kits/audio/audio_hub.h"
#include "kits/audio/audio_manager.h"
#include "kits/touch/scene_queries.h"
#include "kits/touch/touch_hand_over.h"
#include "rooms/frontend/lobby_audio_hub.h"

namespace zanthe {
namespace {

using engine::Mathf;

SAEffect* Bell() {
  AudioHub* hub = AudioHub::generalHub.Get();
  return hub != nullptr ? hub->elevatorDoorBell.Get() : nullptr;
}

// Takes the sound as a pointer to member, so the null check on the hub is made here before any
// slot is read.
template <class T>
T* LobbySound(engine::Handle<T> LobbyAudioHub::*slot) {
  LobbyAudioHub* hub = AudioHub::lobby.Get();
  return hub != nullptr ? (hub->*slot).Get() : nullptr;
}

void HandToWalk(STTouch* touch) {
  if (ITouchHandOver* walk = SceneQueries::PlayerWalk()) walk->StartTouchFromElsewhere(touch);
}

}  // namespace

void BasementElevatorLobbyDoor::Setup() {
  ElevatorDoor::Setup();
  _moveDuration = AnimationCurveExtensions::Duration(elevatorProgressor);
  AddSubComponent(&button);
}

void BasementElevatorLobbyDoor::Tick() {
  if (_atLobby) {
    ElevatorDoor::Tick();
    return;
  }
  if (_moveTime >= 0.0f) TickCalled(engine::Time::deltaTime());
}

void BasementElevatorLobbyDoor::TickCalled(float dt) {
  _moveTime += dt;
  const float shake = elevatorDoorShakeMagnitude.Evaluate(_moveTime) * SHAKE_INTENSITY;
  // Each leaf gets its own random offset, so they rattle independently. A curve value of 0.5
  // allows at most 0.5 * 0.02 = 0.01 units.
  PlaceLeaves(engine::Random::insideUnitSphere() * shake, engine::Random::insideUnitSphere() * shake);
  const float volume = elevatorMovingSoundVolume.Evaluate(_moveTime);
  if (volume > 0.0f) {
    _elevatorMoving = AudioManager::PlayLoop(LobbySound(&LobbyAudioHub::basementElevatorEngineLoop), _elevatorMoving,
                                             transform()->position(), volume,
                                             elevatorMovingSoundPitch.Evaluate(_moveTime));
  }
  // Also ends the movement state, so the button's light can fade before the door opens.
  // bellRingTime must not exceed _moveDuration: after arrival Tick no longer comes here, and
  // _isInMovement would stay set.
  if (!_haveRinged && _moveTime >= bellRingTime) {
    AudioManager::PlayEffect(Bell(), transform()->position());
    _haveRinged = true;
    _isInMovement = false;
  }
  if (_moveTime >= _moveDuration) Arrived();
}

void BasementElevatorLobbyDoor::Arrived() {
  // Removes the last shake offset before the base door takes over the leaves.
  PlaceLeaves(engine::Vector3::Zero(), engine::Vector3::Zero());
  _atLobby = true;
  Open();
}

void BasementElevatorLobbyDoor::CallElevator() {
  // Nothing in this class sets the clock back to -1, so one call is enough and later ones do
  // nothing, even after arrival.
  if (_moveTime >= 0.0f) return;
  AudioManager::PlayEffect(Bell(), transform()->position());
  _moveTime = 0.0f;
  _isInMovement = true;
}

void BasementElevatorLobbyDoor::OpenOrCallElevator() {
  if (_atLobby) Open();
  else CallElevator();
}

void BasementElevatorLobbyDoor::StartPos(bool startAtLobby) {
  if (!startAtLobby) return;
  _atLobby = true;
  _haveRinged = true;
  // Needs Setup to have run, as _moveDuration is 0 before it. The floor indicator then reads the
  // end of its curve.
  _moveTime = _moveDuration;
}

void BasementElevatorLobbyDoor::OnTouch(SimplyTouch::TouchList& touches) {
  // The button goes first, so a touch it takes is already marked Used when the base door sees the
  // list.
  button.OnTouch(touches);
  ElevatorDoor::OnTouch(touches);
}

void BasementElevatorLobbyDoor::OnTouchStart(STTouch* touch) {
  if (_atLobby) {
    ElevatorDoor::OnTouchStart(touch);
    return;
  }
  if (touch == nullptr) return;
  CallElevator();
  touch->Used = true;
  HandToWalk(touch);
}

void BasementElevatorLobbyDoor::SetAsOpenAndClose(float openAmount, float waitBeforeClose) {
  // Has to set _atLobby first, or Tick would keep skipping the base door's Tick.
  StartPos(true);
  ElevatorDoor::SetAsOpenAndClose(openAmount, waitBeforeClose);
}

BasementElevatorLobbyDoor* BasementElevatorLobbyDoorButton::Door() const {
  return dynamic_cast<BasementElevatorLobbyDoor*>(master.Get());
}

void BasementElevatorLobbyDoorButton::Setup() {
  if (engine::Transform* pivot = buttonPivot.Get()) _buttonOrigLocalPos = pivot->localPosition();
  _buttonChangeID = engine::Shader::PropertyToID("_Color");
}

bool BasementElevatorLobbyDoorButton::IsIntrestedInTouch(const STTouch& touch) const {
  // A used touch still counts in its press frame. An unused one counts in any state, so a finger
  // that slides onto the button presses it too.
  if (touch.Used && touch.State != STTouchState::Press) return false;
  const engine::Collider* collider = buttonCollider.Get();
  engine::RaycastHit hit;
  return collider != nullptr && collider->Raycast(touch.ToRay(), hit, 100.0f);
}

void BasementElevatorLobbyDoorButton::OnTouch(SimplyTouch::TouchList& touches) {
  for (STTouch* t : touches) {
    // One finger holds the button at a time; the rest of the list is ignored.
    if (_touch) break;
    if (t == nullptr || !IsIntrestedInTouch(*t)) continue;
    _touch.Hold(t);
    t->Used = true;
    // _pressed lasts until the push is complete, even if the finger lifts earlier; _clicked
    // records that the release sound is still due.
    _pressed = _clicked = true;
    AudioManager::PlayEffect(LobbySound(&LobbyAudioHub::basementElevatorButtonStart),
                             trans ? trans->position() : engine::Vector3::Zero());
    HandToWalk(t);
  }
  // Touch records are pooled, so this one must not be held past its release.
  if (_touch && _touch->State == STTouchState::Release) _touch.Reset();
}

void BasementElevatorLobbyDoorButton::Tick() {
  const float dt = engine::Time::deltaTime();
  StepLight(dt);
  StepPress(dt);
  Show();
}

void BasementElevatorLobbyDoorButton::StepLight(float dt) {
  const BasementElevatorLobbyDoor* door = Door();
  if (_pressed || (door != nullptr && door->IsInMovement())) {
    _activeTime = Mathf::Clamp01(_activeTime + dt / PRESS_DOWN_TIME);
  } else if (!_touch && _pressedTime < 0.01f) {
    _activeTime = Mathf::Clamp01(_activeTime - dt / PRESS_DOWN_TIME);
  }
}

void BasementElevatorLobbyDoorButton::StepPress(float dt) {
  if (_pressed || _touch) {
    _pressedTime = Mathf::Clamp01(_pressedTime + dt / PRESS_DOWN_TIME);
    // Even a quick tap reaches this point, because _pressed keeps the push going without the
    // finger. At 0.02 per frame that takes about five frames; clearing the flag makes the door
    // react once per press.
    if (_pressed && _pressedTime >= 1.0f) {
      _pressed = false;
      if (BasementElevatorLobbyDoor* door = Door()) door->OpenOrCallElevator();
    }
  } else if (_pressedTime > 0.0f) {
    _pressedTime = Mathf::Clamp01(_pressedTime - dt / PRESS_DOWN_TIME);
    // Plays the release sound once, in the first frame of the way back.
    if (_clicked) {
      AudioManager::PlayEffect(LobbySound(&LobbyAudioHub::basementElevatorButtonStop),
                               trans ? trans->position() : engine::Vector3::Zero());
      _clicked = false;
    }
  }
}

void BasementElevatorLobbyDoorButton::Show() {
  if (engine::Transform* pivot = buttonPivot.Get()) {
    // Offsets from the saved rest position, so nothing adds up over frames; a curve value of 1
    // puts the button 0.14 units along negative local z.
    pivot->SetLocalPosition(_buttonOrigLocalPos + engine::Vector3(0.0f, 0.0f, 1.0f) * pressCurve.Evaluate(_pressedTime) * -0.14f);
  }
  if (engine::Renderer* renderer = buttonRenderer.Get()) {
    if (engine::Material* material = renderer->material()) {
      material->SetColor(_buttonChangeID, activeColorGradiant.Evaluate(activeColorAnimation.Evaluate(activeColorAnimation.Evaluate(_activeTime))));
    }
  }
}

}  // namespace zanthe
