#pragma once
// The elevator's sliding door: two leaves that part sideways through the opening curve, with the
// elevator's own opening and closing sounds (the lobby's set while in the lobby).
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/object/transform.h"
#include "rooms/frontend/door_base.h"

namespace zanthe {

class ElevatorDoor : public DoorBase {
  ENGINE_OBJECT(ElevatorDoor, DoorBase)

 public:
  engine::Handle<engine::Transform> leftDoorTransform;
  engine::Handle<engine::Transform> rightDoorTransform;
  float slideMax = 1.0f;
  engine::Vector2 dragMinMax{0.0f, 1.0f};
  bool invertDrag = false;
  float slideDistance = 2.0f;  // a leaf's travel at full slide
  engine::Handle<engine::Transform> doorPivot;  // optional: the door attaches itself here

  template <class V>
  void Visit(V& v) {
    DoorBase::Visit(v);
    v("leftDoorTransform", leftDoorTransform);
    v("rightDoorTransform", rightDoorTransform);
    v("slideMax", slideMax);
    v("dragMinMax", dragMinMax);
    v("invertDrag", invertDrag);
    v("slideDistance", slideDistance);
    v("doorPivot", doorPivot);
  }

  void Setup() override;
  void Tick() override;
  bool IsInterestedInTouch(const STTouch& touch) const override;
  // Slid past a fifth of its way.
  bool IsOpen() const override;
  bool IsClosed() const override;
  // Shown open by `openAmount` at once and closing, with only its closing sound.
  void SetAsOpenAndClose(float openAmount, float waitBeforeClose) override;

  float _currentSlideVal = 0.0f;
  engine::Vector3 _initLocalPositionLeft;
  engine::Vector3 _initLocalPositionRight;
  float lastDoorPosition = 0.0f;
  bool _hasPlayedOpen = false;

 protected:
  // Both leaves at their rest positions plus `offset` (the left one mirrored for the slide).
  void PlaceLeaves(const engine::Vector3& leftOffset, const engine::Vector3& rightOffset);

 private:
  void PlayDoorSounds(float amount);
};

}  // namespace zanthe
