/*
 * Finds the sprite's manager, records the rest pose of its body and face, and tracks the touch
 * that holds it. The kinds of sprite call Initialize before their own setup, because they pose the
 * body relative to the handles and rest values cached here.
 */
#include "rooms/basement/touch_sprite.h"

#include "engine/base/time.h"
#include "engine/object/game_object.h"
#include "rooms/basement/basement_rooms.h"
#include "rooms/basement/basement_sprite_manager.h"

namespace zanthe {

void TouchSprite::Initialize() {
  const Basement* room = CurrentBasement();
  // The room's own manager wins; the search up the parents serves when there is no current
  // basement or its manager is unset.
  spriteManager = room != nullptr && room->spriteManager ? room->spriteManager.Get()
                                                         : gameObject()->GetComponentInParent<BasementSpriteManager>();
  spriteMusicController = spriteManager ? &spriteManager->spriteMusicController : nullptr;
  if (engine::Renderer* body = spriteBodyRef.Get()) {
    engine::Transform* t = body->transform();
    spriteBodyTransRef = t;
    spriteBodyInitLocalPos = t->localPosition();
    spriteBodyInitLocalScale = t->localScale();
    spriteBodyInitLocalRot = t->localRotation();
  }
  if (engine::Renderer* face = spriteFaceRef.Get()) {
    spriteFaceTransRef = face->transform();
    spriteFaceInitLocalPos = face->transform()->localPosition();
  }
}

void TouchSprite::TouchStart(STTouch& touch) {
  touchRef.Hold(&touch);
  timeOnTouchStart = engine::Time::time();
}

void TouchSprite::TouchEnd() { touchRef.Reset(); }

}  // namespace zanthe
