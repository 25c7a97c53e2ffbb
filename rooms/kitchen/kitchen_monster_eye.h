#pragma once
// One eye: a pivot and a pupil that eases towards a direction and back to the centre when
// nothing holds its interest. The node faces and the big monster share it.
#include "engine/math/vector3.h"
#include "engine/object/transform.h"

namespace zanthe {

class KitchenMonsterEye {
 public:
  engine::Handle<engine::Transform> eyePivot;
  engine::Handle<engine::Transform> pupil;
  float maxOffset = 0.3f;
  float speed = 10.0f;
  bool overrideAnimation = true;
  bool overrideZPosition = false;

  KitchenMonsterEye(engine::Transform* eyePivot, engine::Transform* pupil, float maxOffset, float speed,
                    bool overrideAnimation, bool overrideZPosition);

  float CalculateWorldAngle(engine::Vector3 currentLookAtPos) const;
  void Update(engine::Vector3 currentLookAtPos, bool haveTarget);
  void UpdateWorldAngle(float worldAngle, bool haveTarget);
  void UpdateLocalAngle(float localAngle, bool haveTarget);
  void SetPos(engine::Vector3 currentOffset);

  engine::Vector3 currentLocalOffset() const { return _currentLocalOffset; }

 private:
  void Ease(engine::Vector3 wanted, bool haveTarget);

  engine::Vector3 _currentLocalOffset;
  engine::Vector3 _origLocalPos;
  engine::Vector3 _origPupilLocalPos;
};

}  // namespace zanthe
