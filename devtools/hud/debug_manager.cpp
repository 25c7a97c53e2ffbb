/*
 * Watches the touch and key gesture each frame and flips the HUD when it begins, then carries out
 * what the HUD's buttons ask for. Awake registers the buttons with DebugGUI, so the builder has to
 * be enabled by then. The switches for visibility and for disabling are static, while the hold
 * timer and the press latch belong to the instance. Scene reloads and the level buttons all end in
 * LoadLevel, which prefers the LevelManager to the plain scene manager.
 */
#include "devtools/hud/debug_manager.h"

#include "core/level/level_manager.h"
#include "core/save/character_data.h"
#include "devtools/hud/debug_gui.h"
#include "engine/base/delegate.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/object/scene.h"
#include "engine/platform/input.h"
#include "engine/scene/scene_manager.h"

namespace zanthe {
namespace {

// Fingers on the glass: a touch reported as ended or cancelled has already left.
int FingersDown() {
  int count = 0;
  for (const engine::Touch& touch : engine::Input::touches()) {
    if (touch.phase != engine::TouchPhase::Ended && touch.phase != engine::TouchPhase::Canceled) ++count;
  }
  return count;
}

template <auto Method>
OnFunctionDelegate Call(DebugManager* manager) {
  return [bound = engine::Bind<Method>(manager)] { bound.Invoke(); };
}

void ShowOrHide(engine::GameObject* object, bool shown) {
  if (object != nullptr) object->SetActive(shown);
}

}  // namespace

void DebugManager::Awake() {
  instance_ = this;
  // Hides the HUD object before the builder is looked up, so it is hidden even when no buttons can
  // be made.
  SetHudActive(false);
  DebugGUI* builder = DebugGUI::Instance();
  if (builder == nullptr) {
    engine::Debug::LogError("DebugManager: no panel builder is enabled; the HUD has no buttons");
    return;
  }
  builder->Button("Toggle FPS Counter", Call<&DebugManager::ToggleFPSCounter>(this));
  builder->Button("Toggle Logger", Call<&DebugManager::ToggleLogger>(this));
  builder->Button("Disable Debug GUI", Call<&DebugManager::DisableToolActivationCommand>(this));
  builder->Button("Reload", Call<&DebugManager::ReloadScene>(this));
  builder->Button("Toggle Achiev.", Call<&DebugManager::ToggleAchievementsStatus>(this));
}

void DebugManager::OnDestroy() {
  // Clears the instance only if it is still this one, so a manager that woke later keeps its
  // place.
  if (instance_.Refers(this)) instance_.Reset();
  isHudActive_ = false;
}

bool DebugManager::GesturePresent() {
  // The count must match exactly: a sixth finger, or one lifted, sets the timer back to zero. With
  // frames of 0.03 s the hold counts from the fourth frame, at 0.12 s.
  if (FingersDown() == FINGER_COUNT) {
    _fingersTouchingCurrentTime += engine::Time::deltaTime();
  } else {
    _fingersTouchingCurrentTime = 0.0f;
  }
  const bool keys = engine::Input::GetKey(engine::KeyCode::Q) && engine::Input::GetKey(engine::KeyCode::A);
  return keys || _fingersTouchingCurrentTime >= FINGERS_TOUCHING_TIME;
}

void DebugManager::Update() {
  // The latch is released only when the gesture ends, so a long hold flips the HUD once. While
  // disabled it stays released and nothing is flipped.
  if (!GesturePresent() || isDisabled_) {
    _isPressed = false;
  } else if (!_isPressed) {
    SetHudActive(!isHudActive_);
    _isPressed = true;
  }
  // By index: a sub-component may add another.
  for (std::size_t i = 0; i < _subcomponents.size(); ++i) _subcomponents[i]->Update();
}

void DebugManager::SetHudActive(bool active) {
  const bool changed = isHudActive_ != active;
  isHudActive_ = active;
  ShowOrHide(HUD.Get(), active);
  if (active) ListLevels();
  if (changed) engine::Debug::Log(active ? "developer: HUD shown" : "developer: HUD hidden");
}

void DebugManager::ListLevels() {
  LevelManager* levels = LevelManager::Instance();
  DebugGUI* builder = DebugGUI::Instance();
  // The flag is set only once both the level manager and the builder exist, so a failed attempt is
  // repeated the next time the HUD is shown.
  if (levelsListed_ || levels == nullptr || builder == nullptr) return;
  levelsListed_ = true;
  for (std::size_t i = 0; i < levels->levels.size(); ++i) {
    const LevelData* level = levels->levels[i].Get();
    // An empty entry gets no button but keeps its number: with entry 1 empty, the buttons read 0
    // and 2, and each still loads its own table position.
    if (level == nullptr) continue;
    const int index = static_cast<int>(i);
    builder->Button(std::to_string(index) + " " + level->levelName,
                    [bound = engine::Bind<&DebugManager::LoadLevel>(this), index] { bound.Invoke(index); },
                    LEVELS_PANEL);
  }
}

void DebugManager::ToggleFPSCounter() {
  if (FPSCounter) ShowOrHide(FPSCounter.Get(), !FPSCounter->activeSelf());
}

void DebugManager::ToggleLogger() {
  if (Logger) ShowOrHide(Logger.Get(), !Logger->activeSelf());
}

void DebugManager::DisableToolActivationCommand() {
  SetHudActive(false);
  _isPressed = false;
  // Static, so a manager made later is disabled as well, until ResetForTests.
  isDisabled_ = true;
}

void DebugManager::ToggleAchievementsStatus() {
  if (CharacterData* player = CharacterData::Instance) {
    for (AchievementData& achievement : player->achievementDataList) achievement.isCompleted = !achievement.isCompleted;
  }
  ReloadScene();
}

void DebugManager::ReloadScene() {
  if (engine::SceneManager::Exists()) LoadLevel(engine::SceneManager::GetActiveScene().buildIndex());
}

void DebugManager::LoadLevel(int level) {
  engine::Debug::Log("developer: loading level " + std::to_string(level));
  if (LevelManager* levels = LevelManager::Instance()) {
    levels->DebugLoadLevel(level);
  } else if (engine::SceneManager::Exists()) {
    engine::SceneManager::LoadScene(level);
  }
}

void DebugManager::ResetForTests() {
  instance_.Reset();
  isHudActive_ = false;
  isDisabled_ = false;
}

}  // namespace zanthe
