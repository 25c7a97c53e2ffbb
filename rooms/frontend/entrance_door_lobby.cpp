/*
 * Adds a second leaf and level loading by tap to the ordinary door. The second leaf follows the
 * same curve and smoothed amount as the first, with its own angle and axis. The open state is
 * noted when a touch starts and decides at its end whether to load or close.
 */
#include "rooms/frontend/entrance_door_lobby.h"

#include "core/level/level_manager.h"
#include "engine/base/time.h"

namespace zanthe {
namespace {

bool PreparingLevel() {
  const LevelManager* manager = LevelManager::Instance();
  return manager != nullptr && manager->IsPreparingToLoadLevel();
}

}  // namespace

void EntranceDoorLobby::Setup() {
  Door::Setup();
  if (engine::Transform* hinge = secondaryHingeTransform.Get()) _secondaryHingeInitRot = hinge->localRotation();
}

void EntranceDoorLobby::Tick() {
  Door::Tick();
  if (engine::Transform* hinge = secondaryHingeTransform.Get()) {
    const float angle = openingCurve.Evaluate(_smoothedOpenT) * secondaryMaxOpenAngle;
    hinge->SetLocalRotation(_secondaryHingeInitRot * engine::Quaternion::AngleAxis(angle, secondaryHingeAxis));
  }
  if (PreparingLevel()) {
    const float dt = engine::Time::deltaTime();
    // Raises the limit rather than the open amount, so the wider angle shows from the next tick's
    // pose.
    maxOpenAngle += 30.0f * dt;
    secondaryMaxOpenAngle += 20.0f * dt;
  }
}

void EntranceDoorLobby::OnTouchStart(STTouch* touch) {
  if (PreparingLevel()) return;
  Door::OnTouchStart(touch);
  // Noted at the press, since the door may move before the finger lifts.
  _isInOpenStateOnTouchStart = _visualOpenAmount > 0.5f;
}

void EntranceDoorLobby::OnTouchUpdate(STTouch* touch) {
  if (PreparingLevel()) return;
  Door::OnTouchUpdate(touch);
}

void EntranceDoorLobby::OnTouchEnd(STTouch* touch) {
  // Runs even while a level is prepared, so the base class still sees the end of a touch begun
  // earlier.
  Door::OnTouchEnd(touch);
  if (PreparingLevel() || _visualOpenAmount <= 0.2f || _playerDidDrag) return;
  // Pressed at 0.6, the tap loads the level; pressed at 0.3, it closes the door.
  if (_isInOpenStateOnTouchStart) {
    LoadLevel();
    Open();
  } else {
    Close();
  }
}

void EntranceDoorLobby::LoadLevel() {
  if (LevelLoaderCollider* loader = connectedLevelLoader.Get()) loader->LoadLevel();
}

}  // namespace zanthe
