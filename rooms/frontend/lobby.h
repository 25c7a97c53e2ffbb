#pragma once
// The hub room. Coming from the title it plays a camera intro with the entrance door held open
// and then lets the player walk to the right; coming back from another level it places the
// player at that level's door.
#include <vector>

#include "core/character/character.h"
#include "core/game/corridor.h"
#include "core/rails/ferrow_spline.h"
#include "core/rails/spline_extension_direction_vector.h"
#include "core/rails/spline_extension_value_curve.h"
#include "engine/animation/animation_clip.h"
#include "engine/base/text.h"
#include "rooms/frontend/door_base.h"
#include "rooms/frontend/entrance_door_lobby.h"
#include "rooms/frontend/sliding_door.h"

namespace zanthe {

class MovementControllerRail;

class Lobby : public Corridor {
  ENGINE_OBJECT(Lobby, Corridor)

 public:
  enum class LobbyIntroductionType : int { None = 0, Long = 1, Short = 2 };

  std::vector<engine::Handle<DoorBase>> doors;
  std::vector<engine::Handle<SlidingDoor>> slidingWindows;
  std::vector<engine::Handle<SplineExtensionValueCurve>> windowAmbienceCurves;
  engine::Handle<Character> playerCharacter;
  engine::Handle<engine::Transform> achievementWallPosition;
  engine::Handle<EntranceDoorLobby> entranceDoor;
  engine::Handle<FerrowSpline> navigationSpline;
  engine::Handle<SplineExtensionDirectionVector> directionVector;
  float fromTitleScreenTransitionTime = 2.0f;
  engine::Handle<engine::AnimationClip> shortCameraIntro;
  engine::Handle<engine::AnimationClip> longCameraIntro;

  template <class V>
  void Visit(V& v) {
    Corridor::Visit(v);
    v("doors", doors);
    v("slidingWindows", slidingWindows);
    v("windowAmbienceCurves", windowAmbienceCurves);
    v("playerCharacter", playerCharacter);
    v("achievementWallPosition", achievementWallPosition);
    v("entranceDoor", entranceDoor);
    v("navigationSpline", navigationSpline);
    v("directionVector", directionVector);
    v("fromTitleScreenTransitionTime", fromTitleScreenTransitionTime);
    v("shortCameraIntro", shortCameraIntro);
    v("longCameraIntro", longCameraIntro);
  }

  // Set at every lobby's setup for the rest of the process, until a reader clears it.
  static inline bool hasVisitedLobby = false;

  void Init() override;
  void Setup() override;
  void Tick() override;

  LobbyIntroductionType introType() const { return _introType; }

  float _cameraIntroLength = 0.0f;
  float _timeStartedIntro = 0.0f;
  LobbyIntroductionType _introType = LobbyIntroductionType::None;
  engine::Handle<MovementControllerRail> _movementController;
  engine::Handle<engine::Transform> _cameraTransform;
  engine::Handle<LevelData> _previousLevel;

 private:
  void StartIntro(LobbyIntroductionType type);
  bool CameFromTitle() const;
};

ENGINE_ENUM_NAMES(Lobby::LobbyIntroductionType, {Lobby::LobbyIntroductionType::None, "None"},
                  {Lobby::LobbyIntroductionType::Long, "Long"}, {Lobby::LobbyIntroductionType::Short, "Short"})

// Puts the front end's class-wide values back to their start-up state.
void ResetFrontendStatics();

}  // namespace zanthe
