#pragma once
// A traveller's eyes at the feast: they pop out of the head on springy stalks, fly to the food,
// stay there while it is eaten (an eating sound whose pitch follows their speed) and fly back
// into their sockets. Each eye moves a copy made from a template; the head's own eye stays put.
#include <cstdint>
#include <vector>

#include "effects/jiggle_bone.h"
#include "effects/monster.h"
#include "engine/loop/routine.h"
#include "engine/math/animation_curve.h"
#include "engine/scene/template_asset.h"
#include "kits/audio/sa_source.h"

namespace zanthe {

class TopFloorMonster;

class TopFloorMonsterEyes : public MonsterSubComponent<TopFloorMonster> {
 public:
  enum class State : std::int32_t { None = 0, PopOut = 1, PopIn = 2 };

  class TopFloorMonsterEye : public MonsterSubComponent<TopFloorMonster> {
   public:
    engine::Handle<engine::Transform> transform, animatedTransform;
    // z x 10 is the launch speed along the socket's forward direction.
    engine::Vector3 startingDirection{0.0f, 0.0f, 1.0f};

    template <class V>
    void Visit(V& v) {
      v("transform", transform);
      v("animatedTransform", animatedTransform);
      v("startingDirection", startingDirection);
    }

    void Setup() override;
    void Tick() override;
    void Unsetup() override;

    void PopEyeOut();
    void PopEyeIn();
    float GetVelocitySqrMagnitude() const { return _velocity.SqrMagnitude(); }
    engine::GameObject* proceduralEye() const { return _proceduralEye.Get(); }
    bool IsOut() const;

   private:
    TopFloorMonsterEyes* Owner() const;
    void TickPopOut(float dt);
    void TickPopIn(const TopFloorMonsterEyes& eyes, float dt);

    engine::Handle<engine::GameObject> _proceduralEye;
    engine::Handle<JiggleBone> _jiggle;
    engine::Vector3 _velocity, _startVelocity, _startPosition, _prevPos;
    engine::Quaternion _startRotation;
    float _eyePopOutAnimationTime = -1.0f;
    engine::Vector3 _originalScale = engine::Vector3::One();
  };

  std::vector<TopFloorMonsterEye> eyes;
  engine::Handle<engine::Template> eyeTemplate;
  // Its length is the pop-out's nominal duration.
  engine::AnimationCurve popOutSpeedCurve = engine::AnimationCurve::Linear(0.0f, 0.0f, 1.0f, 1.0f);
  engine::AnimationCurve popInCurve = engine::AnimationCurve::EaseInOut(0.0f, 0.0f, 0.6f, 1.0f);
  engine::AnimationCurve popInScaleCurve = engine::AnimationCurve::Linear(0.0f, 1.0f, 1.0f, 0.0f);
  float audioPan = 0.0f;

  template <class V>
  void Visit(V& v) {
    v("eyes", eyes);
    v("eyeTemplate", eyeTemplate);
    v("popOutSpeedCurve", popOutSpeedCurve);
    v("popInCurve", popInCurve);
    v("popInScaleCurve", popInScaleCurve);
    v("audioPan", audioPan);
  }

  void Init() override;
  void LateTick() override;
  void Unsetup() override;

  void StartEating(engine::Transform* eatingPivot, engine::Transform* eyesPivot);
  void PopEyesOut();
  void StopEating();

  State state() const { return _state; }
  float stateAnimationTime() const { return _stateAnimationTime; }
  float stateNormalizedAnimationTime() const { return _stateNormalizedAnimationTime; }
  float prevStateNormalizedAnimationTime() const { return _prevStateNormalizedAnimationTime; }
  float stateNormalizedLerp() const { return _stateNormalizedLerp; }
  engine::Vector3 eatingTargetPosition() const { return _eatingTargetPosition; }
  float eatingPitch() const { return _smoothAudioEatingPitch; }

 private:
  void EnterState(State state);
  // PopOut runs on the pop-out curve, PopIn on the return curve.
  const engine::AnimationCurve& CurrentCurve() const { return _state == State::PopIn ? popInCurve : popOutSpeedCurve; }
  engine::Routine EndOfFrameRoutine();
  // One run of the end-of-frame work; false once the eyes are home and the state is None.
  bool EndOfFrame();
  void FollowFood(float dt);
  void KeepEatingLoop(float dt);

  State _state = State::None;
  float _stateAnimationTime = 0.0f, _stateNormalizedAnimationTime = 0.0f, _prevStateNormalizedAnimationTime = 0.0f;
  float _stateNormalizedLerp = 0.0f;
  float _currentCurveDuration = 0.0f;
  engine::Handle<engine::Transform> eyesTarget, eatingTarget;
  engine::Vector3 _eatingTargetPosition;
  bool _fetchTargetPosition = false;
  SASourceHandle _eatingAudioLoop;
  float _smoothAudioEatingPitch = 0.5f;
  bool _eatingLoopAnnounced = false;
  engine::RoutineHandle _routine;
};

using TopFloorMonsterEye = TopFloorMonsterEyes::TopFloorMonsterEye;

// On the traveller's animated model: its eating animation's event launches the eyes.
class TopFloorMonsterAnimatorEvents : public engine::Behaviour {
  ENGINE_OBJECT(TopFloorMonsterAnimatorEvents, engine::Behaviour)

 public:
  engine::Handle<TopFloorMonster> topFloorMonster;
  template <class V>
  void Visit(V& v) {
    v("topFloorMonster", topFloorMonster);
  }

  void PopEyesOut();

  static void DeclareMethods(engine::MethodTable<TopFloorMonsterAnimatorEvents>& t) {
    t.Add("PopEyesOut", &TopFloorMonsterAnimatorEvents::PopEyesOut);
  }
};

}  // namespace zanthe
