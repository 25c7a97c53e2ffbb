/*
 * Keeps a list of the fingers that hold a sprite. A press goes to the first sprite hit, in the
 * manager's list order and not by distance; Tick then drops finished touches and lets the ones
 * still pressed push away the sprites nobody holds.
 */
#include "rooms/basement/sprite_touch_controller.h"

#include "engine/physics3d/collider.h"
#include "rooms/basement/basement_sprite_manager.h"
#include "rooms/basement/touch_sprite.h"

namespace zanthe {
namespace {

constexpr float kHitDistance = 100.0f;

// A sprite without a collider can never be hit.
bool Hits(const TouchSprite& sprite, const STTouch& touch) {
  const engine::Collider* c = sprite.spriteColliderRef.Get();
  engine::RaycastHit hit;
  return c != nullptr && c->Raycast(touch.ToRay(), hit, kHitDistance);
}

}  // namespace

bool SpriteTouchController::AddActiveTouch(STTouch& touch) {
  if (spriteManager == nullptr) return false;
  for (const auto& handle : spriteManager->touchSprites) {
    TouchSprite* sprite = handle.Get();
    if (sprite == nullptr || !Hits(*sprite, touch)) continue;
    // Needed for the touch to last: Tick ends any touch whose Used flag is off.
    touch.Used = true;
    _activeTouches.push_back({HeldTouch(&touch), engine::Handle<TouchSprite>(sprite)});
    sprite->TouchStart(touch);
    return true;
  }
  return false;
}

// Last to first, so that removing keeps the rest in place.
void SpriteTouchController::Tick() {
  for (std::size_t n = _activeTouches.size(); n-- > 0;) {
    ActiveTouch& active = _activeTouches[n];
    STTouch* t = active.touch.Get();
    if (t == nullptr || t->State == STTouchState::Release || !t->Used) {
      TouchSprite* sprite = active.sprite.Get();
      // The sprite may have passed to a newer finger. It is ended only if it still holds this
      // touch or, when the finger is gone, if it holds none.
      if (sprite != nullptr && (t == nullptr ? !sprite->HasTouch() : sprite->touchRef.Is(t))) sprite->TouchEnd();
      _activeTouches.erase(_activeTouches.begin() + static_cast<std::ptrdiff_t>(n));
    } else if (t->State == STTouchState::Press && spriteManager != nullptr) {
      for (const auto& handle : spriteManager->touchSprites) {
        if (TouchSprite* sprite = handle.Get(); sprite != nullptr && !sprite->HasTouch()) sprite->PushAwayFromTouch(*t);
      }
    }
  }
}

}  // namespace zanthe
