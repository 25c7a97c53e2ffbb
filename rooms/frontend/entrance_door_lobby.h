#pragma once
// The lobby's double entrance door: a tap on it while it stands open loads the level behind it,
// and while that load is prepared both leaves keep swinging wider and touches are ignored.
#include "rooms/frontend/door.h"

namespace zanthe {

class EntranceDoorLobby : public Door {
  ENGINE_OBJECT(EntranceDoorLobby, Door)

 public:
  engine::Handle<engine::Transform> secondaryHingeTransform;
  float secondaryMaxOpenAngle = 20.0f;
  engine::Vector3 secondaryHingeAxis{0.0f, 1.0f, 0.0f};

  template <class V>
  void Visit(V& v) {
    Door::Visit(v);
    v("secondaryHingeTransform", secondaryHingeTransform);
    v("secondaryMaxOpenAngle", secondaryMaxOpenAngle);
    v("secondaryHingeAxis", secondaryHingeAxis);
  }

  void Setup() override;
  void Tick() override;
  void OnTouchStart(STTouch* touch) override;
  void OnTouchUpdate(STTouch* touch) override;
  void OnTouchEnd(STTouch* touch) override;
  void LoadLevel();

  engine::Quaternion _secondaryHingeInitRot = engine::Quaternion::Identity();
  bool _isInOpenStateOnTouchStart = false;
};

}  // namespace zanthe
