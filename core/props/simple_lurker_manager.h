/*
 * Keeps one set of motion curves and timings for many lurkers, with a snapshot of the player and
 * camera that they can query. Curves are returned as pointers into the lists held here, so a list
 * must not be resized while a caller still uses one. The world-position view test converts to
 * viewport coordinates and passes the result to the static test. The movement flag and both
 * positions are only as fresh as the last Update.
 */
#pragma once
// The scene's lurker keeper: the shared motion curves, handed out in turn across all lurkers,
// the wait ranges, the player's rail walk and the camera, and the touch listener that scares
// lurkers near a press. It only looks at presses: it never claims them.
#include <vector>

#include "engine/math/animation_curve.h"
#include "engine/math/vector2.h"
#include "engine/math/vector3.h"
#include "engine/object/behaviour.h"
#include "engine/render/camera.h"
#include "core/rails/movement_controller_rail.h"
#include "framework/behaviour/single_behaviour.h"
#include "framework/util/vector_animation_curve.h"
#include "kits/touch/simply_touch.h"
#include "kits/touch/st_touch.h"
#include "kits/touch/touch_registration.h"

namespace zanthe {

// The forward declaration is enough for the handles and pointers below; the source file includes
// the full type to call its methods.
class SimpleLurker;

enum class PlayerMovementType : int { Rail = 0, Elevator = 1 };
ENGINE_ENUM_NAMES(PlayerMovementType, {PlayerMovementType::Rail, "Rail"}, {PlayerMovementType::Elevator, "Elevator"})

class SimpleLurkerManager : public SingleBehaviour<SimpleLurkerManager> {
  ENGINE_OBJECT(SimpleLurkerManager, engine::Behaviour)

 public:
  PlayerMovementType playerMovementType = PlayerMovementType::Rail;  // not read
  // Without this walk, Update still refreshes the camera position but leaves the player position,
  // spline times and movement flag at their last values.
  engine::Handle<MovementControllerRail> playerMovement;
  // Found in Start, first from the game and then from the engine's main camera. If both lack one,
  // touches are ignored.
  engine::Handle<engine::Camera> _mainCam;
  engine::Handle<engine::Transform> _mainCamTransform;
  float playerMoveDetectionThreshold = 0.2f;
  std::vector<engine::AnimationCurve> appearCurves;
  std::vector<engine::AnimationCurve> disappearCurves;
  std::vector<engine::AnimationCurve> spiderAppearCurves;
  std::vector<engine::AnimationCurve> spiderDisappearCurves;
  std::vector<engine::AnimationCurve> runCycleCurves;
  std::vector<engine::AnimationCurve> antennaMovementCurves;
  engine::AnimationCurve antennaAppearScaleCurve;
  engine::AnimationCurve antennaDisappearScaleCurve;
  Vector2AnimationCurve shakeCurve;
  engine::AnimationCurve bodyAngleCurve;
  engine::Vector2 hideWaitTime{0.5f, 1.2f};  // seconds a lurker bears being watched
  engine::Vector2 showWaitTime{2.0f, 5.0f};  // seconds a lurker stays hidden
  engine::Vector2 nextLookAtPositionTime{0.4f, 1.5f};
  STTouchPriorityEnum touchPriority = STTouchPriorityEnum::Prio8;
  float touchDistanceToHideLurker = 0.2f;  // viewport units
  // The cursors belong to the manager, not to a lurker, so two lurkers asking one after the other
  // get neighbouring curves from a list of two or more. Each list has its own cursor, so drawing
  // from one does not advance another.
  int _appearCurveIndex = 0;
  int _disappearCurveIndex = 0;
  int _antennaCurveIndex = 0;
  int _runCycleCurveIndex = 0;
  int _spiderAppearCurveIndex = 0;
  int _spiderDisappearCurveIndex = 0;
  float _currentPlayerSplineTime = 0.0f;
  float _previousPlayerSplineTime = 0.0f;
  // Seconds left before the movement flag drops. Update refills it to 0.2 on each frame with
  // detected movement and counts it down otherwise.
  float _playerMoveDetectTime = 0.0f;
  bool _playerMovementIsDetected = false;
  engine::Vector3 _playerPosition;
  engine::Vector3 _cameraPosition;
  // A lurker that no longer exists resolves to null and is skipped by OnTouch, so its entry can
  // stay. AssignSimpleLurker does not check for duplicates.
  std::vector<engine::Handle<SimpleLurker>> _simpleLurkers;

  template <class V>
  void Visit(V& v) {
    // Only the authored settings are visited. The camera handles, curve cursors, movement state
    // and lurker list are left out because they are filled or advanced at run time.
    v("playerMovementType", playerMovementType);
    v("playerMovement", playerMovement);
    v("playerMoveDetectionThreshold", playerMoveDetectionThreshold);
    v("appearCurves", appearCurves);
    v("disappearCurves", disappearCurves);
    v("spiderAppearCurves", spiderAppearCurves);
    v("spiderDisappearCurves", spiderDisappearCurves);
    v("runCycleCurves", runCycleCurves);
    v("antennaMovementCurves", antennaMovementCurves);
    v("antennaAppearScaleCurve", antennaAppearScaleCurve);
    v("antennaDisappearScaleCurve", antennaDisappearScaleCurve);
    v("shakeCurve", shakeCurve);
    v("bodyAngleCurve", bodyAngleCurve);
    v("hideWaitTime", hideWaitTime);
    v("showWaitTime", showWaitTime);
    v("nextLookAtPositionTime", nextLookAtPositionTime);
    v("touchPriority", touchPriority);
    v("touchDistanceToHideLurker", touchDistanceToHideLurker);
  }

  void AssignSimpleLurker(SimpleLurker* lurker);
  // The next curve of each list, in turn; null for an empty list (that motion is skipped).
  const engine::AnimationCurve* GetAppearCurve() { return Next(appearCurves, _appearCurveIndex); }
  const engine::AnimationCurve* GetDisappearCurve() { return Next(disappearCurves, _disappearCurveIndex); }
  const engine::AnimationCurve* GetSpiderAppearCurve() { return Next(spiderAppearCurves, _spiderAppearCurveIndex); }
  const engine::AnimationCurve* GetSpiderDisappearCurve() {
    return Next(spiderDisappearCurves, _spiderDisappearCurveIndex);
  }
  const engine::AnimationCurve* GetAntennaCurve() { return Next(antennaMovementCurves, _antennaCurveIndex); }
  const engine::AnimationCurve* GetRunCycleCurve() { return Next(runCycleCurves, _runCycleCurveIndex); }

  bool IsWithinPlayerViewWorldPos(const engine::Vector3& position, float screenBorder) const;
  static bool IsWithinPlayerViewViewport(const engine::Vector3& viewportPosition, float screenBorder);
  engine::Vector3 GetPositionInView(const engine::Vector3& position) const;
  bool PlayerMovementIsDetected() const { return _playerMovementIsDetected; }
  engine::Vector3 GetPlayerPosition() const { return _playerPosition; }
  engine::Vector3 GetCameraPosition() const { return _cameraPosition; }

  void OnTouch(SimplyTouch::TouchList& touches);

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  const engine::AnimationCurve* Next(const std::vector<engine::AnimationCurve>& list, int& index);

  // Start joins it with a callback bound to this object, so OnDestroy has to leave it before the
  // object goes away.
  TouchRegistration registration_;
};

}  // namespace zanthe
