#pragma once
// Levels and the transition between them: the room exits and saves, touch goes off, the screen
// fades to the target's colour, the next scene loads behind the loading screen and fades in.
// The current and previous level survive scene changes.
#include <memory>
#include <string>
#include <vector>

#include "core/level/level_data.h"
#include "engine/math/vector3.h"
#include "engine/scene/scene_manager.h"
#include "framework/behaviour/single_behaviour.h"

namespace zanthe {

class LoadingScreen;
class OverlayGUI;
class SceneGUI;

class LevelManager : public SingleBehaviour<LevelManager> {
  ENGINE_OBJECT(LevelManager, engine::Behaviour)

 public:
  // Every level, at the position of its build index.
  std::vector<engine::Handle<LevelData>> levels;

  template <class V>
  void Visit(V& v) {
    v("levels", levels);
  }

  // Ignored while a target is pending, and for no level at all.
  void LoadLevelWithTransition(LevelData* level, const engine::Vector3& targetPosition, bool useTargetPosition);
  // Replaces the transition time until the next fade in ends; survives this manager's start.
  void SetSpecialTransitionTime(float transitionTime);
  bool IsPreparingToLoadLevel() const { return _levelToLoadAfterTransition != nullptr; }
  LevelData* GetLoadingLevelData() const { return _levelToLoadAfterTransition.Get(); }
  bool IsTransitioning() const { return _currentTransitionAlpha > 0.0f; }
  float GetTransitionAmount() const { return _currentTransitionAlpha; }
  bool IsLoadingScene() const { return _isLoadingScene && !_asyncSceneLoadIsDone; }
  bool ShouldUseTargetPosition() const { return _useTargetPosition; }
  engine::Vector3 GetTargetPosition() const { return _targetPosition; }
  void SetTargetPosition(const engine::Vector3& p) { _targetPosition = p; }

  static LevelData* GetCurrentLevel() { return _currentLevel.Get(); }
  static LevelData* GetPreviousLevel() { return _previousLevel.Get(); }
  LevelType GetCurrentLevelType() const;
  LevelType GetPreviousLevelType() const;
  LevelData* GetLevelDataBySceneIndex(int sceneIndex) const;
  // Immediate load for the developer tools; an index outside the table loads that scene
  // directly.
  void DebugLoadLevel(int levelIndex);

  // Whether leaving `from` for `to` plays the music's door-transition loop; `fast` towards the
  // start screen.
  static bool PlaysDoorTransitionLoop(LevelType from, LevelType to, bool* fast);

  // Tests and the program start afresh.
  static void ResetForTests();

  static constexpr float kDefaultTransitionTime = 0.4f;

 protected:
  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void PollSceneLoad();
  void ProcessAndroidBackButton();
  // The change of alpha for a frame step: a cut for a transition time of 0.
  float FadeDelta(float step) const;
  void Fade(float step);
  // False when the load could not start; the old levels are then kept.
  bool LoadLevelAsync(LevelData* level);
  // A load that did not start or failed: the levels go back to what they were, the loading
  // screen lets go and the scene fades back in. `why` is a copy: the load's own text goes with it.
  void KeepLevelAfterFailedLoad(std::string why);

  static inline engine::Handle<LevelData> _currentLevel;
  static inline engine::Handle<LevelData> _previousLevel;
  // A special time set before this scene's manager started (the title and lobby set it in
  // their own start, whose order against this one is not fixed).
  static inline float pendingSpecialTime_ = -1.0f;

  engine::Handle<LevelData> _levelToLoadAfterTransition;
  // The previous level before the running load, put back when it fails.
  engine::Handle<LevelData> previousLevelBeforeLoad_;
  engine::Handle<SceneGUI> _sceneGui;
  engine::Handle<OverlayGUI> _overlayGui;
  engine::Handle<LoadingScreen> _loadingScreen;
  std::shared_ptr<engine::SceneLoadOperation> _asyncSceneLoad;
  float _transitionTime = kDefaultTransitionTime;
  bool specialTimeActive_ = false;
  float _currentTransitionAlpha = 0.0f;
  engine::Vector3 _targetPosition;
  bool _useTargetPosition = true;
  bool _isLoadingScene = false;
  bool _asyncSceneLoadIsDone = false;
  int _framesToWaitAtStartOfLoad = 0;
  bool _started = false;
};

}  // namespace zanthe
