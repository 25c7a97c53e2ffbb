/*
 * Turns the open amount held by the base class into a hinge angle, one-shot sounds, squeaks and a
 * velocity. Each tick runs the base first, then poses the hinge and compares the new amount with
 * lastDoorPosition, which is overwritten only after sounds, squeak and velocity have used the
 * difference. The hinge follows the smoothed amount, while the sounds and IsClosed follow the raw
 * one.
 */
#include "rooms/frontend/door.h"

#include "core/level/level_manager.h"
#include "engine/math/mathf.h"
#include "kits/audio/audio_hub.h"
#include "kits/audio/audio_manager.h"
#include "rooms/frontend/kitchen_corridor_sounds.h"
#include "rooms/frontend/door_squeaking.h"

namespace zanthe {
namespace {

bool LevelIsLoading() {
  const LevelManager* manager = LevelManager::Instance();
  return manager != nullptr && manager->IsLoadingScene();
}

SAEffect* GeneralSound(engine::Handle<SAEffect> AudioHub::*slot) {
  AudioHub* hub = AudioHub::generalHub.Get();
  return hub != nullptr ? (hub->*slot).Get() : nullptr;
}

}  // namespace

void Door::Setup() {
  DoorBase::Setup();
  if (engine::Transform* hinge = hingeTransform.Get()) _hingeInitRot = hinge->localRotation();
  _dragMinMax = dragMinMax;
  _invertDrag = invertDrag;
}

void Door::PoseHinge() {
  _currentOpenAngle = openingCurve.Evaluate(_smoothedOpenT) * maxOpenAngle;
  if (engine::Transform* hinge = hingeTransform.Get()) {
    // Built from the rest rotation stored in Setup, so angles do not add up from tick to tick.
    hinge->SetLocalRotation(_hingeInitRot * engine::Quaternion::AngleAxis(_currentOpenAngle, hingeAxis));
  }
}

void Door::Tick() {
  DoorBase::Tick();
  // During a scene load the base has already ticked, but pose, sounds and velocity keep their last
  // values.
  if (LevelIsLoading()) return;
  PoseHinge();
  const float amount = _currentOpenT;
  if (amount != lastDoorPosition) PlayDoorSounds(amount);
  if (Squeaks() && !engine::Mathf::Approximately(amount, lastDoorPosition)) {
    if (DoorSqueaking* squeak = DoorSqueaking::Instance()) squeak->SqueakUpdate(amount - lastDoorPosition, amount);
  }
  _velocity = amount - lastDoorPosition;
  lastDoorPosition = amount;
  _visualOpenAmount = OpenShare();
}

// Going from 0 to 0.1 plays the opening sound and sets the flag; wobbling above 0 then stays
// quiet, and the return to exactly 0 plays the closing sound and clears the flag. A jump from 0 to
// 0.6 and straight back plays neither.
void Door::PlayDoorSounds(float amount) {
  const bool fridge = doorType == DoorType::FRIDGEDOOR;
  if (amount < 0.5f && amount > lastDoorPosition && !_hasPlayedOpen) {
    if (fridge) {
      const KitchenCorridorSounds* sounds = KitchenCorridorSounds::Current();
      AudioManager::PlayEffect(sounds != nullptr ? sounds->FridgeOpen() : nullptr, 0.0f);
    } else {
      AudioManager::PlayEffect(GeneralSound(&AudioHub::doorOpenInit), _touch.Get());
    }
    _hasPlayedOpen = true;
  } else if (amount == 0.0f && lastDoorPosition > 0.0f && _hasPlayedOpen) {
    const KitchenCorridorSounds* sounds = fridge ? KitchenCorridorSounds::Current() : nullptr;
    SAEffect* close = fridge ? (sounds != nullptr ? sounds->FridgeClose() : nullptr) : GeneralSound(&AudioHub::doorClose);
    AudioManager::PlayEffect(close, 0.0f);
    _hasPlayedOpen = false;
  }
}

float Door::OpenShare() const { return maxOpenAngle != 0.0f ? _currentOpenAngle / maxOpenAngle : 0.0f; }

// With a full angle of 160 degrees this means more than 32.
bool Door::IsOpen() const { return OpenShare() > 0.2f; }

bool Door::IsClosed() const { return engine::Mathf::Approximately(_currentOpenT, 0.0f); }

void Door::SetAsOpenAndClose(float openAmount, float waitBeforeClose) {
  _currentOpenT = _smoothedOpenT = openAmount;
  lastDoorPosition = openAmount;  // no squeak or opening sound for the jump itself
  // Needs the smoothed amount set above; OpenShare then reads the angle computed here.
  PoseHinge();
  _visualOpenAmount = OpenShare();
  _playerWantsOpen = false;
  _waitBeforeClose = waitBeforeClose;
  // Without this the closing sound would be skipped at 0.
  _hasPlayedOpen = true;
  if (DoorSqueaking* squeak = DoorSqueaking::Instance()) squeak->SqueakReset();
}

}  // namespace zanthe
