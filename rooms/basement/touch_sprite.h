#pragma once
// A flat creature around the singing head that a finger can touch. The sprite manager builds
// and ticks every sprite; the kinds fill in the hooks.
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/physics3d/collider.h"
#include "engine/render/renderer.h"
#include "framework/behaviour/master_behaviour.h"
#include "kits/touch/held_touch.h"

namespace zanthe {

class BasementSpriteManager;
class SpriteMusicController;

class TouchSprite : public MasterBehaviour {
  ENGINE_OBJECT(TouchSprite, MasterBehaviour)

 public:
  engine::Handle<engine::Renderer> spriteBodyRef;
  engine::Handle<engine::Renderer> spriteFaceRef;  // optional
  engine::Handle<engine::Collider> spriteColliderRef;

  template <class V>
  void Visit(V& v) {
    v("spriteBodyRef", spriteBodyRef);
    v("spriteFaceRef", spriteFaceRef);
    v("spriteColliderRef", spriteColliderRef);
  }

  virtual void Initialize();
  virtual void FrameUpdate() {}
  virtual void TouchStart(STTouch& touch);
  virtual void OnTouchUpdate() {}
  virtual void TouchEnd();
  virtual void PushAwayFromTouch(STTouch& /*touch*/) {}
  bool HasTouch() const { return static_cast<bool>(touchRef); }

  engine::Handle<BasementSpriteManager> spriteManager;
  SpriteMusicController* spriteMusicController = nullptr;  // the manager's own part
  HeldTouch touchRef;
  engine::Handle<engine::Transform> spriteBodyTransRef;
  engine::Handle<engine::Transform> spriteFaceTransRef;
  engine::Vector3 spriteBodyInitLocalPos;
  engine::Vector3 spriteFaceInitLocalPos;
  engine::Vector3 spriteBodyInitLocalScale = engine::Vector3::One();
  engine::Quaternion spriteBodyInitLocalRot = engine::Quaternion::Identity();
  float timeOnTouchStart = 0.0f;
};

}  // namespace zanthe
