/*
 * Places the player at one of the corridor's doors on Init, then drives the corridor's sound from
 * the player's place on the rail. Setup looks up the corridor, the player's rail movement, the
 * window and the fridge door, and each Tick turns the current spline time into sound through the
 * corridor's curves. Setup has to come first: Tick does nothing while the corridor or the rail
 * movement is missing.
 */
#include "rooms/kitchen/kitchen_corridor.h"

#include "core/game/game.h"
#include "core/level/level_manager.h"
#include "engine/base/log.h"
#include "engine/platform/application.h"
#include "kits/audio/audio_hub.h"
#include "kits/audio/audio_manager.h"
#include "rooms/kitchen/kitchen_audio_hubs.h"

namespace zanthe {

// Returns null when neither the corridor nor the game has a character, so callers must test the
// result.
Character* KitchenCorridor::Player() const {
  if (Character* own = playerCharacter.Get()) return own;
  const Game* game = Game::Instance();
  return game != nullptr ? game->character.Get() : nullptr;
}

void KitchenCorridor::Init() {
  Corridor::Init();
  // Outside play mode only the base Init runs and the player is left where it is.
  if (!engine::Application::isPlaying()) return;
  std::vector<IRoomDoor*> roomDoors;
  for (const auto& door : doors) roomDoors.push_back(door.Get());
  SetPlayerToDoor(Player(), navigationSpline.Get(), directionVector.Get(), roomDoors);
}

void KitchenCorridorAudioController::Setup() {
  AudioController::Setup();
  const Game* game = Game::Instance();
  _kitchenCorridor = game != nullptr ? game->kitchenCorridor() : nullptr;
  const KitchenCorridor* corridor = _kitchenCorridor.Get();
  if (corridor == nullptr) return;
  const Character* player = corridor->Player();
  // The cast gives null for a player moved by another kind of controller, and Tick then stays
  // idle.
  _playerMovement = player != nullptr ? dynamic_cast<MovementControllerRail*>(player->movement.Get()) : nullptr;
  _corridorWindow = corridor->slidingWindows.empty() ? nullptr : corridor->slidingWindows.front().Get();
  // A corridor authored with one door has no fridge door: no music through it.
  _fridgeDoor = corridor->doors.size() > 1 ? corridor->doors[1].Get() : nullptr;
  if (!_fridgeDoor) engine::Debug::LogWarning("kitchen corridor: no fridge door (the second door); no kitchen music through it");
}

namespace {
// Kept alive, at pitch 1, while its curve is above 0 here; left alone it fades out.
void KeepAlive(SALoop* loop, SASourceHandle& source, const SplineExtensionValueCurve* curve, float t) {
  // A missing curve counts as volume 0, so its loop is not renewed.
  const float v = curve != nullptr ? curve->Evaluate(t) : 0.0f;
  if (v > 0.0f && loop != nullptr) source = AudioManager::PlayLoop(loop, source, 0.0f, v, 1.0f);
}
}  // namespace

// Tick calls this only after checking the corridor, which is used here without another test.
void KitchenCorridorAudioController::KeepAmbienceAlive(float t) {
  const KitchenCorridor* corridor = _kitchenCorridor.Get();
  KitchenCorridorAudioHub* bank = AudioHub::kitchenCorridor.Get();
  if (bank == nullptr) return;
  KeepAlive(bank->ambienceEnvironmentLoop.Get(), _upperSource, corridor->upperAmbienceKitchen.Get(), t);
  KeepAlive(bank->lowerAmbienceEnvironmentLoop.Get(), _lowerSource, corridor->lowerAmbienceKitchen.Get(), t);
  // Both lava lamp loops follow the same curve and so rise and fall together.
  KeepAlive(bank->lavaLampFloaty.Get(), _floatySource, corridor->lavaLamps.Get(), t);
  KeepAlive(bank->lavalampRegular.Get(), _regularSource, corridor->lavaLamps.Get(), t);
}

void KitchenCorridorAudioController::Tick() {
  const KitchenCorridor* corridor = _kitchenCorridor.Get();
  const MovementControllerRail* movement = _playerMovement.Get();
  if (corridor == nullptr || movement == nullptr) return;
  const float t = movement->GetPlayerSplineTime();
  MusicDoorLowPassFilter(_fridgeDoor.Get(), t, corridor->fridgeMusicVolumeCurve.Get(), corridor->fridgeMusicPanCurve.Get(),
                         corridor->fridgeMusicLowPassCurve.Get(), true);
  const LevelManager* levels = levelManager.Get();
  // During a level transition the ambience is no longer renewed and fades out, while the door
  // music and window sounds carry on.
  if (levels == nullptr || !levels->IsTransitioning()) KeepAmbienceAlive(t);
  // The result is passed back in on the next Tick, which carries the slam state from frame to
  // frame.
  _hasSlammed = PlayWindowAudio(_corridorWindow.Get(), _hasSlammed, corridor->ambienceWindow.Get(), movement);
}

}  // namespace zanthe
