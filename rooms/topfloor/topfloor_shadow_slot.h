#pragma once
// A pooled shadow held across frames. The manager frees a shadow whose object is switched off
// and hands it to the next caller, and it may go with its scene, so the shadow is read only while
// its manager lives and it still follows the object it was taken for.
#include "effects/shadow_manager.h"

namespace zanthe {

class TopFloorShadowSlot {
 public:
  ShadowManager::Shadow* Get() const {
    if (owner_.Get() == nullptr || shadow_ == nullptr) return nullptr;
    const engine::GameObject* followed = shadow_->target.Get();
    return followed != nullptr && followed == target_.Get() ? shadow_ : nullptr;
  }
  void Hold(ShadowManager::Shadow* shadow) {
    shadow_ = shadow;
    owner_ = shadow != nullptr ? ShadowManager::Instance() : nullptr;
    target_ = shadow != nullptr ? shadow->target : engine::Handle<engine::GameObject>();
  }
  // Lets go of a shadow that no longer follows `target`.
  void DropUnless(const engine::GameObject* target) {
    if (Get() == nullptr || target_.Get() != target) Hold(nullptr);
  }
  void Release() {
    if (ShadowManager::Shadow* s = Get()) s->DestroyWithAnimation();
    Hold(nullptr);
  }

 private:
  ShadowManager::Shadow* shadow_ = nullptr;
  engine::Handle<ShadowManager> owner_;
  engine::Handle<engine::GameObject> target_;
};

}  // namespace zanthe
