#pragma once
// A shy creature peeking out from behind something: it hides when watched for a while as the
// player walks, or when a press lands near it on the screen, and comes out again once the
// player stands still or looks away. Its antennas wobble and its pupils follow the player.
#include <optional>
#include <vector>

#include "engine/math/animation_curve.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "framework/behaviour/master_behaviour.h"
#include "framework/util/vector_animation_curve.h"
#include "kits/audio/sa_source.h"
#include "kits/interactibles/simple_animation_interactible.h"

namespace zanthe {

class SimpleLurkerManager;

enum class LurkerType : int { None = 0, Runner = 1, Spider = 2 };
ENGINE_ENUM_NAMES(LurkerType, {LurkerType::None, "None"}, {LurkerType::Runner, "Runner"}, {LurkerType::Spider, "Spider"})

enum class LurkerState : int { None = 0, Appearing = 1, Disappearing = 2, IdlingShow = 3, IdlingHide = 4 };

enum class AntennaState : int { None = 0, Hiding = 1, Appearing = 2, IdleHidden = 3, IdleShowing = 4, Running = 5 };

struct LurkerAntenna {
  engine::Handle<engine::Transform> antennaTransform;
  engine::Vector3 antennaAxis{0.0f, 0.0f, 1.0f};
  bool scaleOnAppear = true;
  bool runOnAppear = true;
  bool idle = true;
  float appearTime = 1.0f;
  float disappearTime = 1.0f;
  // Copies of the manager's curves; absent when its list is empty.
  std::optional<engine::AnimationCurve> _antennaMovementCurve;
  std::optional<engine::AnimationCurve> _antennaRunCurve;
  float _currentAntennaMoveTime = 0.0f;
  engine::Quaternion _initAntennaRot = engine::Quaternion::Identity();
  engine::Vector3 _initAntennaScale = engine::Vector3::One();
  engine::Quaternion _currentRunRot = engine::Quaternion::Identity();
  float _antennaAppearT = 0.0f;
  float _antennaHideT = 0.0f;
  float _antennaRunT = 0.0f;
  float _runTime = 1.0f;
  AntennaState _antennaState = AntennaState::None;

  template <class V>
  void Visit(V& v) {
    v("antennaTransform", antennaTransform);
    v("antennaAxis", antennaAxis);
    v("scaleOnAppear", scaleOnAppear);
    v("runOnAppear", runOnAppear);
    v("idle", idle);
    v("appearTime", appearTime);
    v("disappearTime", disappearTime);
  }

  void Initialize(SimpleLurkerManager& manager, float runTime);
  void AntennaHide();
  void AntennaAppear();
  void AntennaRun();
  void Update(const SimpleLurkerManager& manager, float dt);
};

struct LurkerEye {
  engine::Handle<engine::Transform> pupilTransform;
  float pupilSpeed = 10.0f;
  float pupilLookDist = 0.97f;
  float pupilMoveMax = 0.18f;
  engine::Vector3 _initPos;
  engine::Vector3 _pupilSmoothPos;

  template <class V>
  void Visit(V& v) {
    v("pupilTransform", pupilTransform);
    v("pupilSpeed", pupilSpeed);
    v("pupilLookDist", pupilLookDist);
    v("pupilMoveMax", pupilMoveMax);
  }

  void Initialize();
  void Update(const engine::Vector3& target, const engine::Transform& lurker, bool invert, float dt);
};

class SimpleLurker : public MasterBehaviour {
  ENGINE_OBJECT(SimpleLurker, MasterBehaviour)

 public:
  LurkerType lurkerType = LurkerType::Runner;
  engine::Handle<engine::Transform> bodyTransform;
  float appearTime = 1.0f;
  float disappearTime = 0.5f;
  engine::Vector3 hiddenPosition;  // an offset in the lurker's own space
  float soundEffectVolume = 0.25f;
  std::vector<LurkerAntenna> antennas;
  std::vector<LurkerEye> eyes;
  bool invertEyeMovement = false;
  bool rotateBody = false;
  float bodyRotateTime = 3.0f;
  float bodyRotateMultiplier = 1.0f;
  bool shake = false;
  float shakeTime = 0.5f;
  float shakeMultiplier = 1.0f;
  engine::Handle<SimpleAnimationInteractible> sendTouchToInteractible;  // poked when it hides

  // Copies of the manager's curves; absent when its list is empty.
  std::optional<engine::AnimationCurve> _appearCurve;
  std::optional<engine::AnimationCurve> _disappearCurve;
  engine::AnimationCurve _bodyAngleCurve;
  Vector2AnimationCurve _shakeCurve;
  float _playerViewTimer = 0.0f;
  float _timeUntilHide = 0.0f;
  float _timeUntilShow = 0.0f;
  float _appearT = 0.0f;
  float _disappearT = 0.0f;
  float _currentHiddenT = 0.0f;
  float _shakeT = 0.0f;
  float _bodyRotateT = 0.0f;
  LurkerState _lurkerState = LurkerState::None;
  engine::Vector3 _showingPosition;  // world
  engine::Vector3 _hiddenPosition;   // world
  engine::Vector3 _shakeInitPosition;
  engine::Quaternion _shakeInitRotation = engine::Quaternion::Identity();
  SASourceHandle _runLoopSource;
  engine::Vector3 _lookAroundPos;
  float _nextLookPositionTimer = 0.0f;

  template <class V>
  void Visit(V& v) {
    v("lurkerType", lurkerType);
    v("bodyTransform", bodyTransform);
    v("appearTime", appearTime);
    v("disappearTime", disappearTime);
    v("hiddenPosition", hiddenPosition);
    v("soundEffectVolume", soundEffectVolume);
    v("antennas", antennas);
    v("eyes", eyes);
    v("invertEyeMovement", invertEyeMovement);
    v("rotateBody", rotateBody);
    v("bodyRotateTime", bodyRotateTime);
    v("bodyRotateMultiplier", bodyRotateMultiplier);
    v("shake", shake);
    v("shakeTime", shakeTime);
    v("shakeMultiplier", shakeMultiplier);
    v("sendTouchToInteractible", sendTouchToInteractible);
  }

  // Starts to hide, from showing only; any call restarts the hidden time.
  void Hide();
  // New curves and waits, hidden.
  void Refresh();
  engine::Vector3 GetTransformPosition() const { return transform()->position(); }
  LurkerState state() const { return _lurkerState; }

  // Needs the scene's manager; without one it stays as placed.
  void Setup() override;
  void Tick() override;

 private:
  void PickLookPosition();
  void MoveBody(float dt);
  // Returns false when the tick ends here (a hide just finished).
  bool StepState(float dt, bool inView);
  void KeepRunLoop(bool inView);

  engine::Handle<SimpleLurkerManager> manager_;
};

}  // namespace zanthe
