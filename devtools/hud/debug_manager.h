#pragma once
// The developer HUD's controller: five fingers held together for 0.1 s (or Q and A held) toggle
// the HUD once per hold; its buttons show the FPS counter and the log console, reload the
// scene, flip every achievement, open a level of the level table, or switch the HUD off for the
// rest of the process. The program makes it only for developers (see DeveloperTools).
#include <memory>
#include <string>
#include <vector>

#include "engine/base/object.h"
#include "engine/object/behaviour.h"
#include "engine/object/game_object.h"

namespace zanthe {

class DebugManager : public engine::Behaviour {
  ENGINE_OBJECT(DebugManager, engine::Behaviour)

 public:
  // Developer code run by the manager each frame.
  class DebugSubcomponent {
   public:
    virtual ~DebugSubcomponent() = default;
    // Once, when added.
    virtual void Start() {}
    // Every frame, after the gesture.
    virtual void Update() {}
  };

  static constexpr int FINGER_COUNT = 5;
  static constexpr float FINGERS_TOUCHING_TIME = 0.1f;
  // The panel that lists the level table.
  static constexpr const char* LEVELS_PANEL = "Levels";

  engine::Handle<engine::GameObject> HUD;
  engine::Handle<engine::GameObject> FPSCounter;
  engine::Handle<engine::GameObject> Logger;

  static DebugManager* Instance() { return instance_.Get(); }
  static bool isHudActive() { return isHudActive_; }
  static bool isDisabled() { return isDisabled_; }

  void SetHudActive(bool active);
  void ToggleFPSCounter();
  void ToggleLogger();
  void DisableToolActivationCommand();
  // Flips every achievement of the player record (none without one), then reloads the scene.
  void ToggleAchievementsStatus();
  // Through the level manager when there is one, else the scene of that build index.
  void LoadLevel(int level);
  void ReloadScene();

  // Only while a manager exists: makes a T, keeps it and starts it. Null otherwise.
  template <class T>
  static T* AddDebugSubcomponent() {
    DebugManager* manager = Instance();
    if (manager == nullptr) return nullptr;
    auto owned = std::make_unique<T>();
    T* raw = owned.get();
    manager->_subcomponents.push_back(std::move(owned));
    raw->Start();
    return raw;
  }

  // Tests and the program start afresh.
  static void ResetForTests();

 protected:
  // Contract: the panel builder (DebugGUI) on the HUD is already enabled.
  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  bool GesturePresent();
  // Fills the level panel from the current level manager's table, once.
  void ListLevels();

  bool _isPressed = false;
  float _fingersTouchingCurrentTime = 0.0f;
  bool levelsListed_ = false;
  std::vector<std::unique_ptr<DebugSubcomponent>> _subcomponents;

  static inline engine::Handle<DebugManager> instance_;
  static inline bool isHudActive_ = false;
  static inline bool isDisabled_ = false;
};

}  // namespace zanthe
