#pragma once
// A fluorescent lamp whose swing is the sum of the swings of its touchable parts.
#include <vector>

#include "engine/math/quaternion.h"
#include "engine/object/transform.h"
#include "framework/behaviour/master_behaviour.h"
#include "kits/interactibles/simple_rotate_interactible.h"

namespace zanthe {

class FluorecescentLight : public MasterBehaviour {
  ENGINE_OBJECT(FluorecescentLight, MasterBehaviour)

 public:
  engine::Handle<engine::Transform> rotationTransform;
  std::vector<engine::Handle<SimpleRotateInteractible>> rotationInteractibles;

  template <class V>
  void Visit(V& v) {
    v("rotationTransform", rotationTransform);
    v("rotationInteractibles", rotationInteractibles);
  }

  void Setup() override;
  void Tick() override;

  engine::Quaternion _initRotation = engine::Quaternion::Identity();
};

}  // namespace zanthe
