#pragma once
// A set of particle systems that follows one number, the strength of an event: four curves map
// it to rate, speed, size and emitter-radius modifiers (a curve with no keys gives 1). A record
// read with a room's data is a template; CreateInstance makes a live instance that builds its
// own particle objects once, parked out of sight until the first positioned play or emit.
// A copy of a live instance drives the same objects.
#include <memory>
#include <string>
#include <vector>

#include "effects/particle_system_configuration.h"
#include "effects/particle_system_wrapper.h"
#include "engine/math/animation_curve.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/object/transform.h"

namespace zanthe {

class StrengthBasedParticleSystem {
 public:
  std::vector<ParticleSystemConfiguration> particleConfigurations;
  engine::AnimationCurve strengthToRateModifier;
  engine::AnimationCurve strengthToSpeedModifier;
  engine::AnimationCurve strengthToSizeModifier;
  engine::AnimationCurve strengthToShapeSizeModifier;
  engine::Handle<engine::Transform> transform;  // the live root; none in a template

  template <class V>
  void Visit(V& v) {
    v("particleConfigurations", particleConfigurations);
    v("strengthToRateModifier", strengthToRateModifier);
    v("strengthToSpeedModifier", strengthToSpeedModifier);
    v("strengthToSizeModifier", strengthToSizeModifier);
    v("strengthToShapeSizeModifier", strengthToShapeSizeModifier);
  }

  StrengthBasedParticleSystem CreateInstance(const std::string& name, bool usePrefabLocalTransform) const;
  // Builds the root and one wrapped system per configuration; nothing once there is a root.
  void Setup(const std::string& name, bool usePrefabLocalTransform);

  void Play(float strength);
  // Moves the root, clears every system, then bursts.
  void Play(const engine::Vector3& position, const engine::Quaternion& rotation, float strength);
  void Emit(float strength);
  void Emit(const engine::Vector3& position, const engine::Quaternion& rotation, float strength);
  void Reset();
  bool IsPlaying() const;
  void SetStartColor(const engine::Color& color);
  // The first childCount systems take topRotation (their sub-systems their own rotations).
  void SetRotation(const engine::Quaternion& topRotation, const engine::Quaternion& childRotation, int childCount);
  void SetLayer(int layer);

  // One per configuration, in order; none where a configuration's template has no system.
  const std::vector<std::shared_ptr<ParticleSystemWrapper>>& particleSystems() const { return _particleSystems; }

 private:
  struct Modifiers {
    float rate, speed, size, shapeSize;
  };
  Modifiers ModifiersFor(float strength) const;
  std::shared_ptr<ParticleSystemWrapper> Build(const ParticleSystemConfiguration& config, bool usePrefabLocalTransform);
  template <class F>
  void ForEachWrapper(F&& f);

  std::vector<std::shared_ptr<ParticleSystemWrapper>> _particleSystems;
};

}  // namespace zanthe
