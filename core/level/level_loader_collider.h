#pragma once
// A door's level loader: a 3D collider that claims touches at the level-loader priority, hands
// a finger that moves away to the player's walk, and loads its level on release over it once
// its required door is open.
#include "core/level/level_data.h"
#include "engine/math/vector2.h"
#include "engine/physics3d/collider.h"
#include "framework/behaviour/master_behaviour.h"
#include "kits/touch/simply_touch.h"
#include "kits/touch/touch_registration.h"
#include "kits/touch/touch_hand_over.h"

namespace zanthe {

// What a level loader needs of the door it waits for (the door family implements it).
class IRequiredDoor {
 public:
  virtual ~IRequiredDoor() = default;
  virtual bool IsOpen() const = 0;
  virtual void Open() = 0;
};

class LevelLoaderCollider : public MasterBehaviour {
  ENGINE_OBJECT(LevelLoaderCollider, MasterBehaviour)

 public:
  engine::Handle<engine::Component> requiredDoor;  // an IRequiredDoor, or empty
  engine::Handle<LevelData> levelToLoad;

  template <class V>
  void Visit(V& v) {
    v("requiredDoor", requiredDoor);
    v("levelToLoad", levelToLoad);
  }

  void Setup() override;
  void Unsetup() override;
  void LoadLevel();
  bool IsInterestedInTouch(const STTouch& touch) const;
  void OnTouch(SimplyTouch::TouchList& touches);
  void OnTouchStart(STTouch* touch);
  void OnTouchUpdate(STTouch* touch);
  void OnTouchEnd(STTouch* touch);

  STTouch* heldTouch() const { return _touch; }

 private:
  IRequiredDoor* Door() const;

  engine::Handle<engine::Collider> _thisCollider;
  STTouch* _touch = nullptr;
  TouchRegistration _registration;  // leaves the dispatcher it joined, even one switched off
  engine::Vector2 _initTouchPosition;
};

}  // namespace zanthe
