/*
 * Handles arrival in the hub room. Init looks at the previous level and either starts a camera
 * intro with walking blocked or places the player at a door; Tick ends the intro by elapsed time,
 * frees the walk and stops leftover music. hasVisitedLobby is shared by all lobbies and picks the
 * long or short intro, so Init has to read it before Setup sets it.
 */
#include "rooms/frontend/lobby.h"

#include "core/game/game.h"
#include "core/level/level_manager.h"
#include "core/rails/movement_controller_rail.h"
#include "engine/animation/animation.h"
#include "engine/base/time.h"
#include "engine/object/game_object.h"
#include "engine/platform/application.h"
#include "kits/audio/music_player.h"

namespace zanthe {

// Once cleared, the next arrival from the title gets the long intro again.
void ResetFrontendStatics() { Lobby::hasVisitedLobby = false; }

bool Lobby::CameFromTitle() const {
  const LevelData* previous = _previousLevel.Get();
  return previous != nullptr && previous->levelType == LevelType::StartScreen;
}

void Lobby::Init() {
  Corridor::Init();
  if (!engine::Application::isPlaying()) return;
  const Game* game = Game::Instance();
  const engine::Camera* camera = game != nullptr ? game->mainCamera.Get() : nullptr;
  _cameraTransform = camera != nullptr ? camera->transform() : nullptr;
  Character* player = playerCharacter.Get();
  _movementController = player != nullptr ? player->RailMovement() : nullptr;
  _previousLevel = LevelManager::GetPreviousLevel();
  // With no previous level there is neither an intro nor a placement at a door.
  if (_previousLevel == nullptr) return;
  if (CameFromTitle()) {
    StartIntro(hasVisitedLobby ? LobbyIntroductionType::Short : LobbyIntroductionType::Long);
    return;
  }
  _introType = LobbyIntroductionType::None;
  std::vector<IRoomDoor*> roomDoors;
  // An empty handle goes in as null, so the list keeps the same indices as doors.
  for (const auto& door : doors) roomDoors.push_back(door.Get());
  SetPlayerToDoor(player, navigationSpline.Get(), directionVector.Get(), roomDoors);
}

void Lobby::StartIntro(LobbyIntroductionType type) {
  _introType = type;
  // Only Tick gives walking back at the end of the intro, so the player stays put until it runs.
  if (MovementControllerRail* walk = _movementController.Get()) walk->canMove = false;
  SetPlayerToTransform(playerCharacter.Get(), navigationSpline.Get(), directionVector.Get(),
                       achievementWallPosition.Get());
  engine::AnimationClip* clip = (type == LobbyIntroductionType::Long ? longCameraIntro : shortCameraIntro).Get();
  // Without a clip the length is 0, and the first Tick that gets past the loading check ends the
  // intro.
  _cameraIntroLength = clip != nullptr ? clip->length() : 0.0f;
  _timeStartedIntro = engine::Time::time();
  if (engine::Transform* camera = _cameraTransform.Get(); camera != nullptr && clip != nullptr) {
    engine::GameObject* cameraObject = camera->gameObject();
    engine::Animation* player = cameraObject->GetComponent<engine::Animation>();
    if (player == nullptr) player = cameraObject->AddComponent<engine::Animation>();
    player->AddClip(clip, clip->name());
    player->Play(clip->name());
  }
  if (EntranceDoorLobby* door = entranceDoor.Get()) door->SetAsOpenAndClose(1.0f, _cameraIntroLength);
}

void Lobby::Setup() {
  Corridor::Setup();
  hasVisitedLobby = true;
  if (CameFromTitle()) {
    if (LevelManager* manager = LevelManager::Instance()) manager->SetSpecialTransitionTime(fromTitleScreenTransitionTime);
  }
}

void Lobby::Tick() {
  Corridor::Tick();
  LevelManager* manager = LevelManager::Instance();
  // While a scene loads, the intro cannot end and the music is left alone. The intro's time still
  // runs: begun at 10 s with a 6 s clip, it ends on the first free tick at or after 16 s.
  if (manager != nullptr && manager->IsLoadingScene()) return;
  if (_introType != LobbyIntroductionType::None && engine::Time::time() >= _timeStartedIntro + _cameraIntroLength) {
    if (Character* player = playerCharacter.Get()) player->SetFirstStepMovement(FirstStepMoveDirection::Right);
    if (MovementControllerRail* walk = _movementController.Get()) walk->canMove = true;
    _introType = LobbyIntroductionType::None;
  }
  MusicPlayer* music = MusicPlayer::Instance();
  // No level manager counts as no overlay, so the music can still be stopped.
  const bool overlayGone = manager == nullptr || manager->GetTransitionAmount() <= 0.0f;
  // The lobby has no music of its own.
  if (overlayGone && music != nullptr && music->IsPlaying()) music->StopCurrentSong(true);
}

}  // namespace zanthe
