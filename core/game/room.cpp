/*
 * Takes a room from entry to exit and puts the player in its place. Setup fetches the save manager
 * and the current level, reports the entry and may start the music; _LateSetup then lets a derived
 * room read its saved state. Both placement methods end in PlacePlayerOnSpline, which turns a
 * world position into a spline time, a point and a rotation. The exit report and the music volume
 * use the level stored by Setup, so Setup has to come first.
 */
#include "core/game/room.h"

#include "core/character/character.h"
#include "core/game/game.h"
#include "core/level/level_loader_collider.h"
#include "core/level/level_manager.h"
#include "core/rails/ferrow_spline.h"
#include "core/rails/spline_extension_direction_vector.h"
#include "platform/tracking.h"
#include "engine/math/random.h"
#include "kits/audio/audio_hub.h"
#include "kits/audio/music_player.h"

namespace zanthe {

void Room::Setup() {
  Game* game = Game::Instance();
  applicationDataManager = game != nullptr ? game->applicationDataManager : nullptr;
  _currentLevel = LevelManager::GetCurrentLevel();
  Tracking::OnEnterRoom(_currentLevel != nullptr ? _currentLevel->levelName : std::string());
  if (playMusicAutomatically && audioHub) PlayRoomMusic();
}

void Room::_LateSetup() {
  MasterBehaviour::_LateSetup();
  LoadData();
}

void Room::OnRoomExit() { Tracking::OnExitRoom(_currentLevel != nullptr ? _currentLevel->levelName : std::string()); }

namespace {

// Puts the player on the spline at the point closest to `position`, looking along the spline's
// direction keys there.
void PlacePlayerOnSpline(Character* player, FerrowSpline* spline, SplineExtensionDirectionVector* dirVector,
                         const engine::Vector3& position) {
  if (player == nullptr || spline == nullptr) return;
  const SplinePositionTime closest = spline->ClosestSplinePositionAndTime(position, 16);
  // Without direction keys the player looks along world forward.
  const engine::Vector3 look = dirVector != nullptr ? dirVector->GetInterpolatedDirectionVector(closest.time)
                                                    : engine::Vector3::Forward();
  // A zero vector gives no direction to look along, so the rotation falls back to identity.
  const engine::Quaternion rotation = look.SqrMagnitude() > 0.0f
                                          ? engine::Quaternion::LookRotation(look, engine::Vector3::Up())
                                          : engine::Quaternion::Identity();
  player->SetRailMovementInfo(closest.time, closest.position, rotation);
}

}  // namespace

IRoomDoor* Room::GetDoorWithLevel(const LevelData* level, const std::vector<IRoomDoor*>& doors) {
  for (IRoomDoor* door : doors) {
    const LevelLoaderCollider* loader = door != nullptr ? door->ConnectedLevelLoader() : nullptr;
    // Levels are matched by address, not by name. A null level would match a loader that has no
    // target; SetPlayerToDoor rules that out by returning early when there is no previous level.
    if (loader != nullptr && loader->levelToLoad.Get() == level) return door;
  }
  return nullptr;
}

void Room::SetPlayerToDoor(Character* player, FerrowSpline* navigationSpline, SplineExtensionDirectionVector* dirVector,
                           const std::vector<IRoomDoor*>& doors) {
  const LevelData* previous = LevelManager::GetPreviousLevel();
  if (previous == nullptr) return;
  IRoomDoor* door = GetDoorWithLevel(previous, doors);
  if (door == nullptr) return;
  // The loader needs no null check here, since GetDoorWithLevel returns only doors that have one.
  const engine::Vector3 doorPosition = door->ConnectedLevelLoader()->transform()->position();
  PlacePlayerOnSpline(player, navigationSpline, dirVector, doorPosition);
  FirstStepMoveDirection direction = door->GetFirstStepMoveDirection();
  // Random is settled here by an even draw, below 0.5 for Left and otherwise Right, so the player
  // is given a definite side.
  if (direction == FirstStepMoveDirection::Random) {
    direction = engine::Random::value() < 0.5f ? FirstStepMoveDirection::Left : FirstStepMoveDirection::Right;
  }
  if (player != nullptr) player->SetFirstStepMovement(direction);
  door->SetAsOpenAndClose(0.5f, 0.0f);
  // This and the door's closing happen even when the player or the spline is missing; only the
  // placement itself is skipped then.
  if (LevelManager* manager = LevelManager::Instance()) manager->SetTargetPosition(doorPosition);
}

void Room::SetPlayerToTransform(Character* player, FerrowSpline* navigationSpline,
                                SplineExtensionDirectionVector* dirVector, const engine::Transform* positionTransform) {
  if (positionTransform == nullptr) return;
  PlacePlayerOnSpline(player, navigationSpline, dirVector, positionTransform->position());
}

void Room::PlayRoomMusic() {
  SceneAudioHub* hub = audioHub.Get();
  if (hub == nullptr) return;
  MusicPlayer* music = MusicPlayer::Instance();
  // The track list takes precedence: the hub's single clip is used only when the list is empty.
  if (!hub->musicTracks.empty()) {
    if (music != nullptr) {
      for (const auto& clip : hub->musicTracks) music->SetMusicTrack(clip.Get(), false);
    }
  } else if (hub->music && music != nullptr) {
    music->SetMusicTrack(hub->music.Get(), true);
  }
  if (music != nullptr && _currentLevel != nullptr) {
    music->SetMasterVolume(_currentLevel->musicVolume, _currentLevel->levelType == LevelType::Hub ? 1.0f : 10.0f);
  }
}

void Room::PreloadRoomMusic() {
  SceneAudioHub* hub = audioHub.Get();
  if (hub == nullptr) return;
  for (const auto& clip : hub->musicTracks) {
    if (clip) clip->LoadAudioData();
  }
}

}  // namespace zanthe
