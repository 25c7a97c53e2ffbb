#pragma once
// The base of a vacuum's hose and particle parts: they read the vacuum that owns them.
#include "framework/behaviour/master_behaviour.h"

namespace zanthe {

class KitchenVacuum;

class KitchenVacuumSubComponent : public SubComponent {
 public:
  engine::Handle<KitchenVacuum> vacuum;
  void Init() override;
};

}  // namespace zanthe
