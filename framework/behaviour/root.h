#pragma once
// The scene root registry: the current root and the masters it ticks, in registration order.
// The root reads empty once its object is destroyed, and registration then does nothing, as
// outside any gameplay scene. The list holds handles: an entry whose master is being destroyed
// reads empty, and a master leaves the list when it is destroyed, root or no root.
#include <cstdint>
#include <vector>

#include "engine/base/object.h"

namespace zanthe {

class MasterBehaviour;

class Root {
 public:
  // Starts a new, empty master list and records the root.
  static void SetRoot(MasterBehaviour* root);
  static MasterBehaviour* root();
  // Appends the master (duplicates too); nothing while there is no live root.
  static void AddMaster(MasterBehaviour* master);
  // Removes the master's first entry, also during a scene teardown, when the root reads empty.
  static void RemoveMaster(const MasterBehaviour* master);
  // Readers index it afresh on every step and skip entries that read empty.
  static const std::vector<engine::Handle<MasterBehaviour>>& MasterBehaviours() { return masters_; }

 private:
  friend class MasterBehaviour;
  friend class RootBehaviourBase;
  static void ClearIfRoot(const MasterBehaviour* dying);
  static void Forget();
  static void EraseAt(std::size_t index);
  // Every entry of a master being freed.
  static void RemoveAll(const MasterBehaviour* master);
  static int& EntriesOf(const MasterBehaviour& master);
  // The entry at `index` stops running in `pass`.
  static void LeavePass(std::size_t index, std::uint8_t pass);
  // Every entry of the master runs in every pass again.
  static void Rejoin(MasterBehaviour* master);

  static inline engine::Handle<MasterBehaviour> root_;
  static inline std::vector<engine::Handle<MasterBehaviour>> masters_;
  // Beside masters_: the same masters, which a master's destruction always removes (the passes
  // read these, with no handle look-up), and the passes each entry runs in.
  static inline std::vector<MasterBehaviour*> raw_;
  static inline std::vector<std::uint8_t> passes_;
  static inline std::uint32_t epoch_ = 1;           // bumped whenever the list starts afresh
};

}  // namespace zanthe
