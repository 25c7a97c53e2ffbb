/*
 * Each part keeps the tuning that Visit hands out by name apart from the state that changes while
 * it runs. The lid is a state machine around a single angle, fed by RegisterTouch and ClearTouch.
 * The others take work through calls such as ShootToy, Add or the delayed PlayToyShootOut, hold it
 * in a list and finish it in Tick. Toys are held through handles that can come back empty, whereas
 * the lid's touch is a plain borrowed pointer.
 */
#pragma once
// The toy dispenser's parts: the hinged lid a finger opens, the shooter that throws toys out of
// the wall, the recycler that takes idle toys back with a jump or a shrink, and the puffs.
#include <algorithm>
#include <vector>

#include "core/rails/ferrow_spline.h"
#include "engine/math/animation_curve.h"
#include "engine/object/transform.h"
#include "engine/particles/particle_system.h"
#include "framework/behaviour/master_behaviour.h"
#include "kits/audio/sa_source.h"

namespace zanthe {

class KitchenToy;
class KitchenToyDispenser;
class STTouch;

class KitchenToyDispenserLid : public SubComponent {
 public:
  // None lets the lid ease shut. Empty has no branch in Tick, so a lid in that state keeps its
  // angle.
  enum class LidStatus : int { None = 0, Touch = 1, Tap = 2, Closing = 3, Empty = 4, RecievingToy = 5 };
  static constexpr float MAX_TARGET_ROTATION = 140.0f;
  // Lies 20 degrees above MAX_TARGET_ROTATION, which lets the spring swing past its target before
  // the clamp stops it.
  static constexpr float MAX_CURRENT_ROTATION = 160.0f;
  // IsOpen needs more than this; exactly 55 degrees is not open.
  static constexpr float SHOOT_ROTATION = 55.0f;
  static constexpr float MIN_OPEN_TIME = 0.8f;

  engine::Handle<engine::Transform> kitchenLidPivot;
  engine::AnimationCurve openAnimation, openCloseAnimation, closeAnimation, tapAnimation, recievedToyAnimation;
  // With speed and damping both at 10 the lid settles on a steady target without swinging past it;
  // at the same damping, a speed above 25 would make it swing.
  float springSpeed = 10.0f;
  float springDamping = 10.0f;
  engine::AnimationCurve rotationToVolume;

  template <class V>
  void Visit(V& v) {
    v("kitchenLidPivot", kitchenLidPivot);
    v("openAnimation", openAnimation);
    v("openCloseAnimation", openCloseAnimation);
    v("closeAnimation", closeAnimation);
    v("tapAnimation", tapAnimation);
    v("recievedToyAnimation", recievedToyAnimation);
    v("springSpeed", springSpeed);
    v("springDamping", springDamping);
    v("rotationToVolume", rotationToVolume);
  }

  // With every close value at 0, starting here keeps the angle at 0, and the status drops to None
  // once the clock is past 0.
  LidStatus lidStatus = LidStatus::Closing;

  void Tick() override;
  void RegisterTouch(STTouch* touch);
  void ClearTouch();
  void ReleaseLid();
  void PlayRecieveToy();
  bool IsOpen() const { return _currentRotation > SHOOT_ROTATION; }
  bool IsTouch() const { return lidStatus == LidStatus::Touch; }
  float rotation() const { return _currentRotation; }
  bool haveBeenOpened() const { return _haveBeenOpened; }

 private:
  float OpenTarget();
  void TickSpring(float dt);
  // Takes a share of the remaining angle: a step of 0.02 seconds brings 80 degrees to 72. The cap
  // at 1 keeps a frame longer than 0.2 seconds from swinging the lid below 0.
  void EaseShut(float dt) { _currentRotation += (0.0f - _currentRotation) * std::min(1.0f, 5.0f * dt); }
  void PlaySounds(float r0, float dt);

  // Not owned; it has to stay valid from RegisterTouch until ClearTouch sets it back to null.
  STTouch* _activeTouch = nullptr;
  engine::Vector3 _touchStartPos;
  float _currentTouchTest = 0.0f;
  float _springVelocity = 0.0f;
  float _currentRotation = 0.0f;
  bool _haveBeenOpened = false;
  float _closeTimestamp = 0.0f, _closeRotation = 0.0f, _closeDuration = 0.0f;
  float _tapTimestamp = 0.0f, _tapRotation = 0.0f, _tapDuration = 0.0f;
  float _recieveTimestamp = 0.0f, _recieveDuration = 0.0f;
  SASourceHandle _loop;
  // Seconds since the shutting sound last played.
  float currentTime = 0.0f;
};

class KitchenToyDispenserShooter : public SubComponent {
 public:
  static constexpr float SHOOT_SPEED = 28.0f;
  static constexpr float SHOOT_VARIANCE = 3.0f;
  static constexpr float SHOOT_ANGULAR_SPEED = 720.0f;
  static constexpr float SHOOT_HEIGHT_VARIANCE = 0.4f;

  engine::Handle<engine::Transform> shootDirection;
  engine::Handle<FerrowSpline> shotSpline;

  template <class V>
  void Visit(V& v) {
    v("shootDirection", shootDirection);
    v("shotSpline", shotSpline);
  }

  void ShootToy(KitchenToy* toy);
  void Tick() override;
  // Handles of destroyed toys can still be in here until the next Tick removes them.
  const std::vector<engine::Handle<KitchenToy>>& flying() const { return _shootKitchenToys; }

 private:
  void Land(KitchenToy* toy);
  std::vector<engine::Handle<KitchenToy>> _shootKitchenToys;
};

class KitchenToyDispencerRecycler : public SubComponent {
 public:
  enum class ResycleType : int { Jump = 0, Scale = 1, None = 2 };
  static constexpr float RECYCLE_TIME_JUMP = 1.0f;
  static constexpr float RECYCLE_TIME_SCALE = 0.1f;
  // Above 0 because Tick divides by the recycle time.
  static constexpr float RECYCLE_TIME_NONE = 0.01f;

  ResycleType recycleType = ResycleType::Jump;
  engine::Handle<FerrowSpline> jumpOfSpline;
  engine::AnimationCurve jumpProggress;

  template <class V>
  void Visit(V& v) {
    v("recycleType", recycleType);
    v("jumpOfSpline", jumpOfSpline);
    v("jumpProggress", jumpProggress);
  }

  void Add(KitchenToy* toy);
  int Count() const { return static_cast<int>(_recycleList.size()); }
  float RecycleTime() const;
  void Tick() override;

 private:
  struct ToyRecycle {
    engine::Handle<KitchenToy> toy;
    engine::Vector3 startPos;
    float timestamp = 0.0f;
    // Multiplied by progress and not by time, so it is the whole sideways distance of the jump.
    float xVelocity = 0.0f;
  };
  std::vector<ToyRecycle> _recycleList;
};

class KitchenToyDispenserParticles : public SubComponent {
 public:
  engine::Handle<engine::ParticleSystem> toyShootOutParticle, toySpitParticle;

  template <class V>
  void Visit(V& v) {
    v("toyShootOutParticle", toyShootOutParticle);
    v("toySpitParticle", toySpitParticle);
  }

  void StartSpitParticle();
  void StopSpitParticle();
  void PlayToyShootOut();
  // Only queues the puff. Tick counts the seconds down, and a delay of 0 plays on the next Tick.
  void PlayToyShootOut(float delay) { _delays.push_back(delay); }
  void Tick() override;
  int puffs() const { return _puffs; }

 private:
  std::vector<float> _delays;
  int _puffs = 0;
};

}  // namespace zanthe
