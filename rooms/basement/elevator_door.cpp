/*
 * Slides two door leaves apart from the open amount that the door base keeps, and picks sounds
 * from the way that amount changes. Setup stores the leaves' rest positions, and each Tick lets
 * the base go first, then places the leaves relative to them. Sounds follow the raw amount, while
 * movement follows the smoothed one.
 */
#include "rooms/basement/elevator_door.h"

#include "core/level/level_data.h"
#include "core/level/level_manager.h"
#include "engine/math/mathf.h"
#include "kits/audio/audio_hub.h"
#include "kits/audio/audio_manager.h"

namespace zanthe {
namespace {

// Without a current level this is false, so the in-elevator sounds are used.
bool InLobby() {
  const LevelData* level = LevelManager::GetCurrentLevel();
  return level != nullptr && level->levelType == LevelType::Hub;
}

// Takes a member pointer so that callers can name a sound before knowing whether the hub exists;
// without a hub the result is null.
SAEffect* GeneralSound(engine::Handle<SAEffect> AudioHub::*slot) {
  AudioHub* hub = AudioHub::generalHub.Get();
  return hub != nullptr ? (hub->*slot).Get() : nullptr;
}

}  // namespace

void ElevatorDoor::Setup() {
  DoorBase::Setup();
  if (engine::Transform* left = leftDoorTransform.Get()) _initLocalPositionLeft = left->localPosition();
  if (engine::Transform* right = rightDoorTransform.Get()) _initLocalPositionRight = right->localPosition();
  _dragMinMax = dragMinMax;
  _invertDrag = invertDrag;
  if (engine::Transform* pivot = doorPivot.Get()) {
    transform()->SetParent(pivot, false);
    transform()->SetLocalPosition(engine::Vector3::Zero());
  }
}

void ElevatorDoor::PlaceLeaves(const engine::Vector3& leftOffset, const engine::Vector3& rightOffset) {
  if (engine::Transform* left = leftDoorTransform.Get()) left->SetLocalPosition(_initLocalPositionLeft + leftOffset);
  if (engine::Transform* right = rightDoorTransform.Get()) right->SetLocalPosition(_initLocalPositionRight + rightOffset);
}

void ElevatorDoor::Tick() {
  DoorBase::Tick();
  _currentSlideVal = openingCurve.Evaluate(_smoothedOpenT) * slideMax;
  // A curve value of 0.5 with a maximum of 1 and a distance of 2 moves the leaves 1 unit each, in
  // opposite directions.
  const float travel = _currentSlideVal * slideDistance;
  PlaceLeaves(engine::Vector3(travel, 0.0f, 0.0f), engine::Vector3(-travel, 0.0f, 0.0f));
  _visualOpenAmount = slideMax != 0.0f ? _currentSlideVal / slideMax : 0.0f;
  const float amount = _currentOpenT;
  // Silent while a touch holds the door, but the last position is still updated, so letting go
  // doesn't replay the whole drag as one change.
  if (amount != lastDoorPosition && !_touch) PlayDoorSounds(amount);
  lastDoorPosition = amount;
}

void ElevatorDoor::PlayDoorSounds(float amount) {
  const bool lobby = InLobby();
  // The flag allows one opening sound, and only in the lower half; the first step back plays the
  // closing sound and clears it for the next opening.
  if (amount > lastDoorPosition && amount < 0.5f && !_hasPlayedOpen) {
    SAEffect* open = GeneralSound(lobby ? &AudioHub::elevatorDoorOpen : &AudioHub::elevatorDoorOpenInElevator);
    AudioManager::PlayEffect(open, transform()->position());
    _hasPlayedOpen = true;
  } else if (amount < lastDoorPosition && _hasPlayedOpen) {
    SAEffect* close = GeneralSound(lobby ? &AudioHub::elevatorDoorClose : &AudioHub::elevatorDoorCloseInElevator);
    AudioManager::PlayEffect(close, transform()->position());
    _hasPlayedOpen = false;
  }
}

bool ElevatorDoor::IsInterestedInTouch(const STTouch& touch) const {
  // A touch already holding the door stays accepted even where the base would turn it down.
  return _touch.Is(&touch) || DoorBase::IsInterestedInTouch(touch);
}

bool ElevatorDoor::IsOpen() const { return slideMax != 0.0f && _currentSlideVal / slideMax > 0.2f; }

bool ElevatorDoor::IsClosed() const { return engine::Mathf::Approximately(_currentSlideVal, 0.0f); }

void ElevatorDoor::SetAsOpenAndClose(float openAmount, float /*waitBeforeClose*/) {
  // Both amounts are set together, so the smoothing has no gap to ease across; the leaves
  // themselves move on the next Tick.
  _currentOpenT = _smoothedOpenT = openAmount;
  _playerWantsOpen = false;
  _hasPlayedOpen = true;
}

}  // namespace zanthe
