/*
 * Turns a press and release on a door's collider into a level load. OnTouch works on the one held
 * record: with none held it looks for a fresh press, otherwise it passes the record to
 * OnTouchUpdate or OnTouchEnd according to its state. The hold ends when the finger lifts or when
 * the player's walk takes it over.
 */
#include "core/level/level_loader_collider.h"

#include "core/character/character.h"
#include "core/game/game.h"
#include "core/level/level_manager.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/platform/screen.h"
#include "framework/util/collider_extensions.h"

namespace zanthe {

void LevelLoaderCollider::Setup() {
  _thisCollider = gameObject()->GetComponent<engine::Collider>();
  _registration.Join(engine::Bind<&LevelLoaderCollider::OnTouch>(this), STTouchPriority::LEVEL_LOADER);
}

void LevelLoaderCollider::Unsetup() {
  _registration.Leave();
}

// Null for an empty handle and also for a component that is no IRequiredDoor; OnTouchEnd then
// loads without waiting for a door.
IRequiredDoor* LevelLoaderCollider::Door() const { return dynamic_cast<IRequiredDoor*>(requiredDoor.Get()); }

bool LevelLoaderCollider::IsInterestedInTouch(const STTouch& touch) const {
  return ColliderExtensions::Raycast(_thisCollider.Get(), touch.ToRay());
}

void LevelLoaderCollider::OnTouch(SimplyTouch::TouchList& touches) {
  if (_touch == nullptr) {
    // Every fresh touch on the collider is claimed; the last one is held.
    for (STTouch* t : touches) {
      if (!t->Used && t->State == STTouchState::Press && IsInterestedInTouch(*t)) {
        t->Used = true;
        OnTouchStart(t);
      }
    }
    return;
  }
  if (_touch->State == STTouchState::Release) {
    OnTouchEnd(_touch);
  } else {
    OnTouchUpdate(_touch);
  }
}

void LevelLoaderCollider::OnTouchStart(STTouch* touch) {
  _touch = touch;
  _initTouchPosition = touch->Position;
}

void LevelLoaderCollider::OnTouchUpdate(STTouch* touch) {
  // Only a player that can walk takes the finger; otherwise the loader keeps it.
  const Game* game = Game::Instance();
  const Character* player = game != nullptr ? game->character.Get() : nullptr;
  MovementController* walk = player != nullptr ? player->movement.Get() : nullptr;
  if (walk == nullptr) return;
  // The lower bound of 1 avoids a division by zero.
  const float w = static_cast<float>(std::max(engine::Screen::width(), 1));
  const float h = static_cast<float>(std::max(engine::Screen::height(), 1));
  const engine::Vector2 a{touch->Position.x / w, touch->Position.y / h};
  const engine::Vector2 b{_initTouchPosition.x / w, _initTouchPosition.y / h};
  // Distance is measured in fractions of each screen side. On a 1000 by 500 screen, 60 pixels
  // sideways give 0.06 and hand the finger over, while 20 pixels upwards give 0.04 and do not.
  if (engine::Vector2::Distance(a, b) > 0.05f) {
    walk->StartTouchFromElsewhere(touch);
    // From here the walk follows the finger, so lifting it over the loader no longer loads the
    // level.
    _touch = nullptr;
  }
}

void LevelLoaderCollider::OnTouchEnd(STTouch* touch) {
  IRequiredDoor* door = Door();
  // Over a closed door the release only drops the finger.
  if (IsInterestedInTouch(*touch) && (door == nullptr || door->IsOpen())) {
    if (door != nullptr) door->Open();
    LoadLevel();
  }
  _touch = nullptr;
}

void LevelLoaderCollider::LoadLevel() {
  if (LevelManager* lm = LevelManager::Instance()) {
    // The target lies two units below the loader: one at (3, 5, 0) passes (3, 3, 0).
    lm->LoadLevelWithTransition(levelToLoad.Get(), transform()->position() + engine::Vector3(0, -2, 0), true);
  }
}

}  // namespace zanthe
