/*
 * Keeps the settings and running state of five behaviours, with motion that lasts over several
 * frames declared as routines. The moon case, the constellations and the star scope each hold a
 * TouchRegistration and take touches through OnTouch, while a single moon has no registration and
 * offers public methods for touching and turning it. The falling star has neither, just Start and
 * its routine. Each Visit pairs names with fields, and the registrations and routine handles stay
 * outside what a visitor sees.
 */
#pragma once
// The night-sky toys of the top-floor corridor: a moon case whose moons turn, constellations
// whose lines fade in and out, a star scope that tilts through fixed angles and a falling star
// that shoots across the sky by itself. Each keeps its own state for the visit.
#include <vector>

#include "engine/loop/routine.h"
#include "engine/math/animation_curve.h"
#include "engine/math/vector2.h"
#include "engine/object/behaviour.h"
#include "engine/particles/line_renderer.h"
#include "engine/particles/particle_system.h"
#include "engine/particles/trail_renderer.h"
#include "engine/physics3d/collider.h"
#include "engine/render/renderer.h"
#include "kits/touch/touch_registration.h"

namespace zanthe {

class TopFloorCorridorMoonCaseMoon : public engine::Behaviour {
  ENGINE_OBJECT(TopFloorCorridorMoonCaseMoon, engine::Behaviour)

 public:
  engine::Handle<engine::Collider> col;
  engine::Handle<engine::Transform> moonTransform;
  float moonRotY = 0.0f;  // target yaw, degrees
  engine::Handle<engine::ParticleSystem> touchPS;
  // Starts equal to orbitDots1Speed, both 10, as the second ring's pair starts at 15, so by
  // default neither ring begins away from its init speed.
  float initOrbitDots1Speed = 10.0f;
  float orbitDots1Speed = 10.0f;
  engine::Handle<engine::Transform> orbitDots1;
  engine::Handle<engine::Renderer> orbitDots1Renderer;
  float initOrbitDots2Speed = 15.0f;
  float orbitDots2Speed = 15.0f;
  engine::Handle<engine::Transform> orbitDots2;
  engine::Handle<engine::Renderer> orbitDots2Renderer;
  float bobAmount = 0.0f;
  float bobSpeed = 1.0f;
  float turnAmount = 45.0f;  // degrees per touch
  engine::AnimationCurve touchScaleCurve;

  // A new field reaches visitors only once it has a line here. The keys are plain strings, so
  // renaming a member leaves its key unchanged unless the string is edited too.
  template <class V>
  void Visit(V& v) {
    v("col", col);
    v("moonTransform", moonTransform);
    v("moonRotY", moonRotY);
    v("touchPS", touchPS);
    v("initOrbitDots1Speed", initOrbitDots1Speed);
    v("orbitDots1Speed", orbitDots1Speed);
    v("orbitDots1", orbitDots1);
    v("orbitDots1Renderer", orbitDots1Renderer);
    v("initOrbitDots2Speed", initOrbitDots2Speed);
    v("orbitDots2Speed", orbitDots2Speed);
    v("orbitDots2", orbitDots2);
    v("orbitDots2Renderer", orbitDots2Renderer);
    v("bobAmount", bobAmount);
    v("bobSpeed", bobSpeed);
    v("turnAmount", turnAmount);
    v("touchScaleCurve", touchScaleCurve);
  }

  engine::Vector3 initPos;
  float bobStartOffset = 0.0f;

  void TouchMoon();
  void TurnMoon(const engine::AnimationCurve& curve);
  // Subtracts without wrapping: with turnAmount at 45, eight calls take the target from 0 to -360,
  // not back to 0.
  void UpdateTargetRotY() { moonRotY -= turnAmount; }

 protected:
  void Start() override;
  void Update() override;

 private:
  // Takes the curve by value so the routine has its own copy. It can outlast the call that started
  // it, when a reference like the one TurnMoon receives might no longer be valid.
  engine::Routine TurnRoutine(engine::AnimationCurve curve);
  engine::Routine TouchFeedbackRoutine();
  // Static and handed everything it works on, so the same code can serve both rings. speed is a
  // reference, so a change lands in the caller's variable and is still there on the next call;
  // rest and slowing are copies.
  static void SpinRing(engine::Transform* ring, engine::Renderer* renderer, float& speed, float rest, float slowing);

  engine::RoutineHandle turn_, feedback_;
};

class TopFloorCorridorMoonCase : public engine::Behaviour {
  ENGINE_OBJECT(TopFloorCorridorMoonCase, engine::Behaviour)

 public:
  engine::Handle<engine::Transform> playerTransform;
  engine::AnimationCurve moonRotCurve;
  // An entry may resolve to null, so code that walks the list has to check each handle before
  // using the moon.
  std::vector<engine::Handle<TopFloorCorridorMoonCaseMoon>> moons;
  engine::Handle<engine::Transform> skyMoonGroup;
  engine::Handle<engine::Transform> skyMoonTurnObject;

  template <class V>
  void Visit(V& v) {
    v("playerTransform", playerTransform);
    v("moonRotCurve", moonRotCurve);
    v("moons", moons);
    v("skyMoonGroup", skyMoonGroup);
    v("skyMoonTurnObject", skyMoonTurnObject);
  }

  void OnTouch(SimplyTouch::TouchList& touches);
  // Takes a reference, so the caller must already have resolved the moon's handle to a live
  // object.
  void OnMoonTouch(TopFloorCorridorMoonCaseMoon& moon);

 protected:
  void Start() override;
  void Update() override;

 private:
  engine::Routine TurnMoonsRoutine();

  TouchRegistration registration_;
  engine::RoutineHandle turning_;
};

class TopFloorCorridorStarConstellation : public engine::Behaviour {
  ENGINE_OBJECT(TopFloorCorridorStarConstellation, engine::Behaviour)

 public:
  // stars and starsRotSpeed run in parallel by index. Adding or removing a star means changing
  // both, or an index valid in one runs past the end of the other.
  struct Constellation {
    engine::Handle<engine::GameObject> lineObject;
    engine::Handle<engine::LineRenderer> lineRenderer;
    std::vector<engine::Handle<engine::Transform>> stars;
    std::vector<float> starsRotSpeed;  // degrees per second, one per star
    std::vector<engine::Handle<engine::Collider>> starColliders;

    template <class V>
    void Visit(V& v) {
      v("lineObject", lineObject);
      v("lineRenderer", lineRenderer);
      v("stars", stars);
      v("starsRotSpeed", starsRotSpeed);
      v("starColliders", starColliders);
    }
  };

  engine::Handle<engine::ParticleSystem> touchPS;
  std::vector<Constellation> constellations;
  float lineWidth = 1.0f;
  engine::Vector2 starsRotSpeedRange;
  // Separate from the list of the same name inside Constellation: the behaviour's own methods get
  // this one by the plain name.
  std::vector<engine::Handle<engine::Collider>> starColliders;
  // One flag for the whole behaviour, just as there is one fade_ handle, so visibility is not
  // tracked per constellation.
  bool isVisible = true;

  template <class V>
  void Visit(V& v) {
    v("touchPS", touchPS);
    v("constellations", constellations);
    v("lineWidth", lineWidth);
    v("starsRotSpeedRange", starsRotSpeedRange);
    v("starColliders", starColliders);
    v("isVisible", isVisible);
  }

  void OnTouch(SimplyTouch::TouchList& touches);
  // The first star collider the touch's ray meets, with the touch particles played there.
  engine::Collider* AnyColliderHit(const STTouch& touch);

 protected:
  void Start() override;
  void Update() override;

 private:
  void StartFade(bool fadeIn);
  engine::Routine FadeInOuteLines(float target);

  TouchRegistration registration_;
  engine::RoutineHandle fade_;
};

class TopFloorCorridorStarScope : public engine::Behaviour {
  ENGINE_OBJECT(TopFloorCorridorStarScope, engine::Behaviour)

 public:
  engine::Handle<engine::Collider> col;
  engine::Handle<engine::Transform> tiltTransform;
  engine::AnimationCurve tiltCurve;
  std::vector<float> tiltRotX;  // degrees
  // A position in tiltRotX, so it must stay between 0 and size minus 1: with three angles the last
  // valid value is 2, and an empty list has no valid value.
  int currentTiltIndex = 0;

  template <class V>
  void Visit(V& v) {
    v("col", col);
    v("tiltTransform", tiltTransform);
    v("tiltCurve", tiltCurve);
    v("tiltRotX", tiltRotX);
    v("currentTiltIndex", currentTiltIndex);
  }

  void OnTouch(SimplyTouch::TouchList& touches);

 protected:
  void Start() override;

 private:
  // Receives the angle itself rather than an index, so a later change of currentTiltIndex does not
  // move the target of a tilt already running.
  engine::Routine TiltRoutine(float targetX);

  TouchRegistration registration_;
  engine::RoutineHandle tilt_;
};

class TopFloorCorridorFallingStar : public engine::Behaviour {
  ENGINE_OBJECT(TopFloorCorridorFallingStar, engine::Behaviour)

 public:
  engine::Handle<engine::GameObject> starObject;
  engine::Handle<engine::TrailRenderer> starTrail;
  // The default ranges put the lower bound in x and the upper in y, here 1 and 2.
  engine::Vector2 fallDuration{1.0f, 2.0f};
  engine::Vector2 fallInterval{3.0f, 6.0f};
  // Keeps the low-to-high order with negative numbers, -2 before -1. The X range is positive, so a
  // default fall could be 6 across and -1.5 in height.
  engine::Vector2 fallDistanceRangeY{-2.0f, -1.0f};
  engine::Vector2 fallDistanceRangeX{4.0f, 8.0f};
  float trailWidth = 1.0f;
  engine::AnimationCurve scaleCurve;
  engine::Handle<engine::Transform> characterTransform;
  engine::Vector2 characterRotRange{-30.0f, 30.0f};

  template <class V>
  void Visit(V& v) {
    v("starObject", starObject);
    v("starTrail", starTrail);
    v("fallDuration", fallDuration);
    v("fallInterval", fallInterval);
    v("fallDistanceRangeY", fallDistanceRangeY);
    v("fallDistanceRangeX", fallDistanceRangeX);
    v("trailWidth", trailWidth);
    v("scaleCurve", scaleCurve);
    v("characterTransform", characterTransform);
    v("characterRotRange", characterRotRange);
  }

 protected:
  void Start() override;

 private:
  engine::Routine FallRoutine();
};

}  // namespace zanthe
