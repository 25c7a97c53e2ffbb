#pragma once
// A hinged door: it swings through its opening curve, plays one opening sound per opening and
// one closing sound when it shuts, and drives the scene's squeak player while it moves.
#include "engine/math/quaternion.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/object/transform.h"
#include "rooms/frontend/door_base.h"

namespace zanthe {

class Door : public DoorBase {
  ENGINE_OBJECT(Door, DoorBase)

 public:
  engine::Handle<engine::Transform> hingeTransform;
  float maxOpenAngle = 160.0f;
  engine::Vector3 hingeAxis{0.0f, 1.0f, 0.0f};
  engine::Vector2 dragMinMax{0.15f, 0.85f};
  bool invertDrag = true;

  template <class V>
  void Visit(V& v) {
    DoorBase::Visit(v);
    v("hingeTransform", hingeTransform);
    v("maxOpenAngle", maxOpenAngle);
    v("hingeAxis", hingeAxis);
    v("dragMinMax", dragMinMax);
    v("invertDrag", invertDrag);
  }

  void Setup() override;
  void Tick() override;
  void OnTouchUpdate(STTouch* touch) override { DoorBase::OnTouchUpdate(touch); }
  // The hinge has turned past a fifth of its full angle.
  bool IsOpen() const override;
  bool IsClosed() const override;
  // Shown open by `openAmount` at once, closing after `waitBeforeClose` seconds with only its
  // closing sound.
  void SetAsOpenAndClose(float openAmount, float waitBeforeClose) override;
  float GetVelocity() const { return _velocity; }

  float _currentOpenAngle = 0.0f;
  engine::Quaternion _hingeInitRot = engine::Quaternion::Identity();
  float lastDoorPosition = 0.0f;
  bool _hasPlayedOpen = false;
  float _velocity = 0.0f;

 protected:
  // Turns the hinge to the opening curve at the smoothed amount.
  void PoseHinge();
  // The hinge's angle as a share of its full angle.
  float OpenShare() const;

 private:
  void PlayDoorSounds(float amount);
  bool Squeaks() const { return doorType != DoorType::FRIDGEDOOR; }
};

}  // namespace zanthe
