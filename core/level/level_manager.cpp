/*
 * Runs a level change as a fade out, an asynchronous load and a fade in. LoadLevelWithTransition
 * records the target and calls the room's hooks; Update then raises the transition alpha to 1,
 * where Fade starts the load, and PollSceneLoad holds back activation until the loading screen is
 * gone. The current and previous level are class-wide, so the next scene's manager finds them set.
 * A failed load restores both, and the same Fade uncovers the old scene again.
 */
#include "core/level/level_manager.h"

#include <algorithm>
#include <limits>
#include <string>

#include "core/game/game.h"
#include "core/game/overlay_gui.h"
#include "core/game/room.h"
#include "core/game/scene_gui.h"
#include "core/level/loading_screen.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/object/scene.h"
#include "engine/platform/application.h"
#include "engine/platform/input.h"
#include "kits/audio/audio_manager.h"
#include "kits/audio/music_player.h"
#include "kits/touch/simply_touch.h"
#include "platform/facade.h"

namespace zanthe {
namespace {

// Caps one fade step: after a stall of 0.5 s, a 0.4 s fade moves by 0.083 instead of ending in a
// single frame.
constexpr float kMaxStep = 1.0f / 30.0f;

bool IsDoorTransitionKind(LevelType t) { return t == LevelType::Hub || t == LevelType::Corridor; }

// A scene outside the level table fades with the default time and shows no level's colour or
// back button.
void WarnNotInLevelTable(const engine::Scene& scene) {
  engine::Debug::LogWarning("level: the scene '" + scene.name() + "' (build index " +
                            std::to_string(scene.buildIndex()) + ") is not in the level table");
}

Room* CurrentRoom() {
  Game* game = Game::Instance();
  return game != nullptr ? game->currentRoom.Get() : nullptr;
}

}  // namespace

// True when leaving a hub or corridor for a hub, a corridor or the start screen. Corridor to Hub
// gives true with fast off, Hub to StartScreen true with fast on, and StartScreen to Hub false.
// The fast flag is written whatever the result.
bool LevelManager::PlaysDoorTransitionLoop(LevelType from, LevelType to, bool* fast) {
  *fast = to == LevelType::StartScreen;
  return (to == LevelType::StartScreen || IsDoorTransitionKind(to)) && IsDoorTransitionKind(from);
}

void LevelManager::ResetForTests() {
  _currentLevel = nullptr;
  _previousLevel = nullptr;
  // Negative means that no time is pending; 0 is a valid time and stands for a cut.
  pendingSpecialTime_ = -1.0f;
}

void LevelManager::Awake() {
  _loadingScreen = LoadingScreen::Instance();
  const int index = engine::SceneManager::Exists() ? engine::SceneManager::GetActiveScene().buildIndex() : -1;
  // The level is looked up only while none is known, as in the first scene; after a transition
  // LoadLevelAsync has already set it.
  if (_currentLevel == nullptr && index >= 0 && index <= static_cast<int>(levels.size())) {
    _currentLevel = GetLevelDataBySceneIndex(index);
  }
  if (engine::SceneManager::Exists() && GetLevelDataBySceneIndex(index) == nullptr) {
    WarnNotInLevelTable(engine::SceneManager::GetActiveScene());
  }
}

void LevelManager::Start() {
  _started = true;
  if (_currentLevel != nullptr) engine::Debug::Log("level: '" + _currentLevel->levelName + "' starts");
  Game* game = Game::Instance();
  _sceneGui = game != nullptr ? game->sceneGui.Get() : nullptr;
  if (SceneGUI* gui = _sceneGui.Get()) {
    _overlayGui = gui->overlayGui;
  } else if (Room* room = CurrentRoom()) {
    _overlayGui = room->OwnOverlay();
  }
  // Starting at full cover makes the first fade of every scene a fade in.
  _currentTransitionAlpha = 1.0f;
  // A special time requested before Start is taken up here. With 2.0 pending, the fade lasts 2
  // seconds, and the active flag stops the level's own time from replacing it further down.
  if (pendingSpecialTime_ >= 0.0f) {
    _transitionTime = pendingSpecialTime_;
    specialTimeActive_ = true;
  }
  pendingSpecialTime_ = -1.0f;
  if (_currentLevel == nullptr) return;  // an unlisted scene: default time, no colour or button
  if (OverlayGUI* overlay = _overlayGui.Get()) overlay->SetOverlayColor(_currentLevel->transitionColor);
  // Update turns the steps of the next two frames into 0, so the overlay stays opaque and the fade
  // in begins to move on the third.
  _framesToWaitAtStartOfLoad = 2;
  if (!specialTimeActive_) _transitionTime = _currentLevel->transitionTime;
  if (SceneGUI* gui = _sceneGui.Get()) {
    if (_currentLevel->backButtonType == BackButtonType::None) {
      gui->ShowBackButton(false);
    } else {
      gui->ShowBackButton(true);
      // The button leads to the level the player really came from; without one, the target set in
      // the scene stays.
      if (_previousLevel != nullptr) gui->levelToLoadOnBackButton = _previousLevel;
    }
  }
}

// Overrides the fade time until Fade drops it, once the alpha falls below 0. Before Start the
// value is also stored as pending, because Start would otherwise apply the level's time.
void LevelManager::SetSpecialTransitionTime(float transitionTime) {
  _transitionTime = transitionTime;
  specialTimeActive_ = true;
  if (!_started) pendingSpecialTime_ = transitionTime;
}

LevelType LevelManager::GetCurrentLevelType() const {
  return _currentLevel != nullptr ? _currentLevel->levelType : LevelType::MonsterRoom;
}

LevelType LevelManager::GetPreviousLevelType() const {
  // Without a previous level the current type is returned, so a comparison of the two shows no
  // change.
  return _previousLevel != nullptr ? _previousLevel->levelType : GetCurrentLevelType();
}

LevelData* LevelManager::GetLevelDataBySceneIndex(int sceneIndex) const {
  for (const auto& l : levels) {
    if (l && l->levelIndex == sceneIndex) return l.Get();
  }
  return nullptr;
}

void LevelManager::LoadLevelWithTransition(LevelData* level, const engine::Vector3& targetPosition, bool useTargetPosition) {
  // A request made during a fade out is ignored, so the target cannot change halfway and the
  // room's exit hooks do not run twice.
  if (_levelToLoadAfterTransition != nullptr || level == nullptr) return;
  engine::Debug::Log("level: leaving for '" + level->levelName + "'");
  Room* room = CurrentRoom();
  if (room != nullptr) room->OnRoomExit();
  _levelToLoadAfterTransition = level;
  if (OverlayGUI* overlay = _overlayGui.Get()) overlay->SetOverlayColor(level->transitionColor);
  _currentTransitionAlpha = 0.0f;
  _targetPosition = targetPosition;
  _useTargetPosition = useTargetPosition;
  if (room != nullptr) room->UpdateSaveData();
  // Saving has to follow UpdateSaveData, or the room's latest state would be missing from what is
  // saved.
  if (Game* game = Game::Instance()) game->SaveData();
  engine::Debug::Log("level: room state saved");
  // Touches stay off through the fade out and the load; Fade turns them on again when the fade in
  // starts.
  if (SimplyTouch* touch = SimplyTouch::Instance()) touch->Deactivate();
  bool fast = false;
  if (_currentLevel != nullptr && PlaysDoorTransitionLoop(_currentLevel->levelType, level->levelType, &fast)) {
    if (MusicPlayer* music = MusicPlayer::Instance()) music->StartTransitioningLoop(fast);
  }
  if (room != nullptr) room->OnRoomLeave();
  engine::Debug::Log("level: room left; fading out");
}

void LevelManager::Update() {
  // While a load is pending, Update stops after polling, so neither the Escape key nor the fade is
  // handled. Once it is done, failed or not, the same frame carries on below.
  if (_isLoadingScene && _asyncSceneLoad) {
    PollSceneLoad();
    if (!_asyncSceneLoadIsDone) return;
  }
  ProcessAndroidBackButton();
  float step = std::min(engine::Time::deltaTime(), kMaxStep);
  if (_framesToWaitAtStartOfLoad > 0) {
    --_framesToWaitAtStartOfLoad;
    step = 0.0f;
  }
  Fade(step);
  if (MusicPlayer* music = MusicPlayer::Instance()) music->SetTransitionAlpha(_currentTransitionAlpha);
  const float overlayAlpha = _overlayGui ? _overlayGui->GetAlpha() : _currentTransitionAlpha;
  // Sound follows the overlay in reverse: an overlay alpha of 0.25 gives a volume of 0.75.
  AudioManager::levelLoadingVolume = 1.0f - overlayAlpha;
}

void LevelManager::PollSceneLoad() {
  _asyncSceneLoadIsDone = _asyncSceneLoad->isDone();
  if (_asyncSceneLoadIsDone && !_asyncSceneLoad->error().empty()) {
    // The old scene still runs: it fades back in below, with its own levels.
    KeepLevelAfterFailedLoad(_asyncSceneLoad->error());
    return;
  }
  LoadingScreen* screen = _loadingScreen.Get();
  // At 0.9 the loading screen is only asked to go. Activation waits until it reports itself
  // inactive, which may take several frames, so both checks are repeated on each poll.
  if (_asyncSceneLoad->progress() == 0.9f && screen != nullptr) screen->SetTargetActive(false);
  // A missing loading screen counts as hidden, so the level still loads.
  if ((screen == nullptr || !screen->IsActive()) && !_asyncSceneLoad->allowSceneActivation()) {
    engine::Debug::Log("level: the loading screen let go; activating");
    _asyncSceneLoad->SetAllowSceneActivation(true);
  }
}

float LevelManager::FadeDelta(float step) const {
  // This test has to come before the one for the transition time: a held frame with step 0 must
  // not move the alpha, even when the time is 0 and any real step would finish the fade.
  if (step <= 0.0f) return 0.0f;
  // No time at all is a cut: the whole fade in one step.
  return _transitionTime > 0.0f ? step / _transitionTime : std::numeric_limits<float>::infinity();
}

void LevelManager::Fade(float step) {
  OverlayGUI* overlay = _overlayGui.Get();
  const float delta = FadeDelta(step);
  if (_levelToLoadAfterTransition != nullptr) {
    _currentTransitionAlpha += delta;
    if (_currentTransitionAlpha >= 1.0f) {
      // Fetched before the load starts, because LoadLevelAsync empties the member while the
      // target's colour is still needed.
      LevelData* target = _levelToLoadAfterTransition.Get();
      engine::Debug::Log("level: loading '" + target->levelName + "' behind the loading screen");
      LoadingScreen* screen = _loadingScreen.Get();
      if (LoadLevelAsync(target) && screen != nullptr) {
        screen->ShowLoadingScreen(engine::Color::Approximately(target->transitionColor, engine::Color::White()));
      }
      // Removes the overshoot. After a cut the alpha is infinite, and no later subtraction could
      // bring it down again.
      _currentTransitionAlpha = 1.0f;
      if (overlay != nullptr) overlay->SetOverlayAlpha(1.0f);
    } else if (overlay != nullptr) {
      overlay->SetOverlayAlpha(_currentTransitionAlpha);
    }
    return;
  }
  if (_currentTransitionAlpha <= 0.0f) return;
  // Holds at the start of a fade in, including the frames with step 0, so Reactivate can be called
  // several times; the log line waits for the first real step.
  if (engine::Mathf::Approximately(_currentTransitionAlpha, 1.0f)) {
    if (SimplyTouch* touch = SimplyTouch::Instance()) touch->Reactivate();
    if (step > 0.0f) engine::Debug::Log("level: fading in");
  }
  _currentTransitionAlpha -= delta;
  if (_currentTransitionAlpha < 0.0f) {
    if (MusicPlayer* music = MusicPlayer::Instance()) music->StopTransitioningLoop();
    specialTimeActive_ = false;
    _transitionTime = _currentLevel != nullptr ? _currentLevel->transitionTime : kDefaultTransitionTime;
    _currentTransitionAlpha = 0.0f;
    if (overlay != nullptr) overlay->SetOverlayAlpha(0.0f);
    engine::Debug::Log("level: fade in done");
  } else if (overlay != nullptr) {
    overlay->SetOverlayAlpha(_currentTransitionAlpha);
  }
}

bool LevelManager::LoadLevelAsync(LevelData* level) {
  // Kept so that a failed load can undo both changes. Going from A to B and then trying C, this
  // holds A, the previous level becomes B and the current one C; on failure they return to A and
  // B.
  previousLevelBeforeLoad_ = _previousLevel;
  _previousLevel = _currentLevel;
  _currentLevel = level;
  _levelToLoadAfterTransition = nullptr;
  const bool scenes = engine::SceneManager::Exists();
  _asyncSceneLoad = scenes ? engine::SceneManager::LoadSceneAsync(level->levelIndex) : nullptr;
  if (!_asyncSceneLoad) {
    KeepLevelAfterFailedLoad(scenes ? "its scene is not in the build list" : "no scene manager");
    return false;
  }
  // Without this the new scene could appear before the loading screen has gone; PollSceneLoad
  // lifts the hold.
  _asyncSceneLoad->SetAllowSceneActivation(false);
  _isLoadingScene = true;
  _asyncSceneLoadIsDone = false;
  return true;
}

// The reason is taken by value because PollSceneLoad passes the load's own error text, and the
// load is released before the message is written.
void LevelManager::KeepLevelAfterFailedLoad(std::string why) {
  // Remembered before the rollback overwrites it, since the error message names the level that was
  // not reached.
  LevelData* unreached = _currentLevel.Get();
  _currentLevel = _previousLevel;
  _previousLevel = previousLevelBeforeLoad_;
  _isLoadingScene = false;
  _asyncSceneLoad.reset();
  if (LoadingScreen* screen = _loadingScreen.Get()) screen->SetTargetActive(false);
  engine::Debug::LogError("level: '" + unreached->levelName + "' could not be loaded (" + why + "); staying in '" +
                          (_currentLevel != nullptr ? _currentLevel->levelName : std::string("this scene")) + "'");
}

void LevelManager::ProcessAndroidBackButton() {
  // The key counts only once the scene is fully uncovered, so it cannot interrupt a fade.
  if (!engine::Input::GetKeyDown(engine::KeyCode::Escape) || _currentTransitionAlpha > 0.0f || _currentLevel == nullptr) return;
  // The key follows the connected level from the table, whereas the on-screen button prefers the
  // level last visited.
  if (_currentLevel->levelType != LevelType::StartScreen) {
    // No connected level: nothing to go back to.
    LoadLevelWithTransition(_currentLevel->connectedPreviousLevel.Get(), engine::Vector3::Zero(), false);
  } else if (!Facade::IsParentalLockVisible() && !Facade::IsModalOpen()) {
    engine::Application::Quit();
  }
}

// Jumps directly to a scene, without the fade, the room hooks or the save of a normal transition.
// An index outside the table leaves the current level as it was, but the scene load is still
// requested.
void LevelManager::DebugLoadLevel(int levelIndex) {
  if (MusicPlayer* music = MusicPlayer::Instance()) music->StopCurrentSong(true);
  if (levelIndex >= 0 && static_cast<std::size_t>(levelIndex) < levels.size() && levels[static_cast<std::size_t>(levelIndex)]) {
    _currentLevel = levels[static_cast<std::size_t>(levelIndex)].Get();
    if (_currentLevel->connectedPreviousLevel) _previousLevel = _currentLevel->connectedPreviousLevel.Get();
  }
  if (engine::SceneManager::Exists()) engine::SceneManager::LoadScene(levelIndex);
}

}  // namespace zanthe
