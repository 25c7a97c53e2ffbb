#pragma once
// One particle system and every particle system below it, played as a burst or emitted one
// particle at a time under its emission rule, with start speed, start size and emitter radius
// scaled from the authored values.
//
// Every system below the wrapped one gets a wrapper of its own, and each of those wraps every
// system below itself again, so a system two levels down is driven by two wrappers. The
// authored effect amounts were tuned with this, so it stays. A system listed in the wrapped
// system's sub-emitters is spawned by the engine and never emitted on directly.
#include <memory>
#include <optional>
#include <vector>

#include "effects/emission_wrapper.h"
#include "effects/min_max_curve_wrapper.h"
#include "engine/math/animation_curve.h"
#include "engine/math/color.h"
#include "engine/math/quaternion.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/particles/particle_system.h"

namespace zanthe {

class ParticleSystemWrapper {
 public:
  ParticleSystemWrapper(engine::ParticleSystem* system, std::optional<engine::AnimationCurve> rateCurve,
                        bool isSubEmitterParticleSystem);

  engine::Handle<engine::ParticleSystem> particleSystem;
  engine::Handle<engine::Transform> transform;
  engine::Handle<engine::GameObject> gameObject;
  MinMaxCurveWrapper startSizeCurve;
  MinMaxCurveWrapper startSpeedCurve;
  float startShapeSize = 0.0f;  // the authored radius when the shape module is on
  engine::Quaternion originalRotation;
  bool isSubemitterParticle = false;
  std::vector<ParticleSystemWrapper> subEmitters;

  static bool IsSubEmitter(const engine::SubEmittersModule& module, const engine::ParticleSystem* system);

  void SetValues(float speedModifier, float sizeModifier, float shapeSizeModifier);
  // A burst of round(rate value x rateModifier) particles (halves to even) here and below.
  void Play(float rateModifier, float speedModifier, float sizeModifier, float shapeSizeModifier);
  // One particle on each system whose rule is due.
  void Emit(float rateModifier, float speedModifier, float sizeModifier, float shapeSizeModifier);
  void Emit(const engine::Vector3& position, const engine::Quaternion& rotation);
  bool IsPlaying() const;
  void SetStartColor(const engine::Color& color, float blendAmount);
  // Switches the object off and on, which clears and restarts its systems.
  void Reset();
  // childRotation has no effect: the systems below go back to their rotations when wrapped.
  void SetRotation(const engine::Quaternion& topRotation, const engine::Quaternion& childRotation);

  EmissionWrapper& emission() { return *_emission; }

 private:
  std::unique_ptr<EmissionWrapper> _emission;
};

}  // namespace zanthe
