/*
 * Adds level loading to a door's touch handling. LoadLevel latches _isOpening, after which touch
 * starts and updates are dropped, while OnTouchEnd still reaches the base door so that a drag
 * under way can finish.
 */
#include "rooms/frontend/level_load_door_on_open.h"

namespace zanthe {

void LevelLoadDoorOnOpen::OnTouchStart(STTouch* touch) {
  if (_isOpening) return;
  Door::OnTouchStart(touch);
}

void LevelLoadDoorOnOpen::OnTouchUpdate(STTouch* touch) {
  if (_isOpening) return;
  Door::OnTouchUpdate(touch);
  if (_visualOpenAmount > 0.8f) LoadLevel();
}

void LevelLoadDoorOnOpen::OnTouchEnd(STTouch* touch) {
  // Read before the base call, so the test below sees the drag as it was at release, whatever the
  // base does to the flag.
  const bool dragged = _playerDragging;
  Door::OnTouchEnd(touch);
  if (_isOpening) return;
  if (_visualOpenAmount > 0.2f || !dragged) {
    LoadLevel();
    Open();
  } else {
    Close();
  }
}

void LevelLoadDoorOnOpen::LoadLevel() {
  _isOpening = true;
  if (LevelLoaderCollider* loader = connectedLevelLoader.Get()) loader->LoadLevel();
}

}  // namespace zanthe
