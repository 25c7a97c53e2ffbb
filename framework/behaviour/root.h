#pragma once
// The scene root registry: the current root and the masters it ticks, in registration order.
// The root reads empty once its object is destroyed, and registration then does nothing, as
// outside any gameplay scene.
#include <vector>

#include "engine/base/object.h"

namespace zanthe {

class MasterBehaviour;

class Root {
 public:
  // Starts a new, empty master list and records the root.
  static void SetRoot(MasterBehaviour* root);
  static MasterBehaviour* root();
  static void AddMaster(MasterBehaviour* master);
  static void RemoveMaster(MasterBehaviour* master);
  static std::vector<MasterBehaviour*>& MasterBehaviours() { return masters_; }

 private:
  friend class MasterBehaviour;
  static void ClearIfRoot(const MasterBehaviour* dying);

  static inline engine::Handle<MasterBehaviour> root_;
  static inline std::vector<MasterBehaviour*> masters_;
};

}  // namespace zanthe
