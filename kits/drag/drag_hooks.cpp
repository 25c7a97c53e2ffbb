/*
 * The runtime check comes before the handle is resolved, so draggers may outlive the engine.
 */
#include "kits/drag/drag_hooks.h"

#include "engine/loop/runtime.h"

namespace zanthe {

void DestroyDraggerObject(const engine::Handle<engine::GameObject>& go) {
  if (!engine::Runtime::Exists()) return;
  if (engine::GameObject* g = go.Get()) engine::Object::Destroy(g);
}

}  // namespace zanthe
