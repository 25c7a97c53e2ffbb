#pragma once
// The lobby's elevator door and its call button. Until the car stands at the lobby the door stays
// shut; a touch on it or on the button calls the car, which arrives with shaking leaves, the
// engine's hum and a bell, and then the door opens like any elevator door.
#include "engine/math/animation_curve.h"
#include "engine/math/gradient.h"
#include "engine/render/renderer.h"
#include "kits/audio/sa_source.h"
#include "kits/touch/held_touch.h"
#include "rooms/basement/elevator_door.h"
#include "rooms/basement/elevator_indicator_source.h"

namespace zanthe {

class BasementElevatorLobbyDoor;

class BasementElevatorLobbyDoorButton : public SubComponent {
 public:
  static constexpr float PRESS_DOWN_TIME = 0.1f;

  engine::Handle<engine::Collider> buttonCollider;
  engine::Handle<engine::Transform> buttonPivot;  // pushed in
  engine::Handle<engine::Renderer> buttonRenderer;
  engine::Gradient activeColorGradiant;
  engine::AnimationCurve activeColorAnimation;
  engine::AnimationCurve pressCurve;  // press time to push depth

  template <class V>
  void Visit(V& v) {
    v("buttonCollider", buttonCollider);
    v("buttonPivot", buttonPivot);
    v("buttonRenderer", buttonRenderer);
    v("activeColorGradiant", activeColorGradiant);
    v("activeColorAnimation", activeColorAnimation);
    v("pressCurve", pressCurve);
  }

  void Setup() override;
  void Tick() override;
  void OnTouch(SimplyTouch::TouchList& touches);
  bool IsIntrestedInTouch(const STTouch& touch) const;

  HeldTouch _touch;
  bool _pressed = false;
  bool _clicked = false;
  float _pressedTime = 0.0f;
  float _activeTime = 0.0f;
  engine::Vector3 _buttonOrigLocalPos;
  int _buttonChangeID = 0;

 private:
  BasementElevatorLobbyDoor* Door() const;
  void StepLight(float dt);
  void StepPress(float dt);
  void Show();
};

class BasementElevatorLobbyDoor : public ElevatorDoor, public IElevatorIndicatorSource {
  ENGINE_OBJECT(BasementElevatorLobbyDoor, ElevatorDoor)

 public:
  static constexpr float SHAKE_INTENSITY = 0.02f;

  engine::AnimationCurve elevatorProgressor;  // time since the call to dial value; its length is the arrival
  engine::AnimationCurve elevatorDoorShakeMagnitude;
  float bellRingTime = 0.0f;
  engine::AnimationCurve elevatorMovingSoundVolume;
  engine::AnimationCurve elevatorMovingSoundPitch;
  BasementElevatorLobbyDoorButton button;

  template <class V>
  void Visit(V& v) {
    ElevatorDoor::Visit(v);
    v("elevatorProgressor", elevatorProgressor);
    v("elevatorDoorShakeMagnitude", elevatorDoorShakeMagnitude);
    v("bellRingTime", bellRingTime);
    v("elevatorMovingSoundVolume", elevatorMovingSoundVolume);
    v("elevatorMovingSoundPitch", elevatorMovingSoundPitch);
    v("button", button);
  }

  void Setup() override;
  void Tick() override;
  void OnTouch(SimplyTouch::TouchList& touches) override;
  void OnTouchStart(STTouch* touch) override;
  void SetAsOpenAndClose(float openAmount, float waitBeforeClose) override;
  float GetFloorIndicatorValue() const override { return GetProgress(); }

  // Calls the car unless it is called already.
  void CallElevator();
  void OpenOrCallElevator();
  void StartPos(bool startAtLobby);
  float GetProgress() const { return elevatorProgressor.Evaluate(_moveTime); }
  bool IsInMovement() const { return _isInMovement; }
  bool AtLobby() const { return _atLobby; }

  bool _atLobby = false;
  bool _haveRinged = false;
  float _moveTime = -1.0f;  // -1 while not called
  float _moveDuration = 0.0f;
  bool _isInMovement = false;
  SASourceHandle _elevatorMoving;

 private:
  void Arrived();
  void TickCalled(float dt);
};

}  // namespace zanthe
