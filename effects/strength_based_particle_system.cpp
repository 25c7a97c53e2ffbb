/*
 * Drives a group of particle systems from one strength value. Setup creates a root object and
 * Build adds one wrapped system per configuration; after that, Play and Emit turn the strength
 * into four factors through the curves and pass them to every wrapper. Until Setup has run there
 * are no wrappers, so these calls do nothing. CreateInstance lets one configured object serve as a
 * pattern for many running ones.
 */
#include "effects/strength_based_particle_system.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/scene/instantiate.h"

namespace zanthe {
namespace {

// Out of sight below the world until the first positioned play or emit.
const engine::Vector3 kParked(0.0f, -42.0f, 0.0f);

// An empty curve means no change, so its factor is 1 rather than whatever an empty curve would
// evaluate to.
float Modifier(const engine::AnimationCurve& curve, float strength) {
  return curve.length() == 0 ? 1.0f : curve.Evaluate(strength);
}

}  // namespace

// Copies only the configurations and curves, then runs Setup on the new object, which gets its own
// root and systems. The source stays as it was.
StrengthBasedParticleSystem StrengthBasedParticleSystem::CreateInstance(const std::string& name,
                                                                       bool usePrefabLocalTransform) const {
  StrengthBasedParticleSystem instance;
  instance.particleConfigurations = particleConfigurations;
  instance.strengthToRateModifier = strengthToRateModifier;
  instance.strengthToSpeedModifier = strengthToSpeedModifier;
  instance.strengthToSizeModifier = strengthToSizeModifier;
  instance.strengthToShapeSizeModifier = strengthToShapeSizeModifier;
  instance.Setup(name, usePrefabLocalTransform);
  return instance;
}

void StrengthBasedParticleSystem::Setup(const std::string& name, bool usePrefabLocalTransform) {
  // A second call keeps the existing root and systems; they are built anew only if the root is
  // gone.
  if (transform) return;
  engine::GameObject* root = engine::GameObject::Create(name.empty() ? "StrengthBasedParticleSystem" : name);
  root->transform()->SetPosition(kParked);
  transform = root->transform();
  _particleSystems.clear();
  for (const ParticleSystemConfiguration& config : particleConfigurations) {
    // A failed build leaves a null entry, which keeps each index in line with its configuration;
    // code that walks the list must check for it.
    _particleSystems.push_back(Build(config, usePrefabLocalTransform));
  }
}

std::shared_ptr<ParticleSystemWrapper> StrengthBasedParticleSystem::Build(const ParticleSystemConfiguration& config,
                                                                          bool usePrefabLocalTransform) {
  engine::Transform* root = transform.Get();
  const engine::Template* prefab = config.particleSystemPrefab.Get();
  engine::GameObject* copy = prefab != nullptr ? engine::Instantiate(prefab) : nullptr;
  engine::ParticleSystem* system = copy != nullptr ? copy->GetComponentInChildren<engine::ParticleSystem>() : nullptr;
  if (system == nullptr) {
    engine::Debug::LogError("StrengthBasedParticleSystem '" + root->gameObject()->name() +
                            "': a configuration has no particle system template");
    return nullptr;
  }
  // The system's pose in the template, before the copy moves to the root.
  engine::Transform* t = system->transform();
  const engine::Vector3 localPosition = t->localPosition();
  const engine::Quaternion localRotation = t->localRotation();
  const engine::Vector3 localScale = t->localScale();
  copy->transform()->SetPosition(root->position());
  t->SetParent(root);
  if (usePrefabLocalTransform) {
    t->SetLocalPosition(localPosition);
    t->SetLocalRotation(localRotation);
    t->SetLocalScale(localScale);
  } else if (const engine::Transform* pivot = t->Find("pivot")) {
    // Moves the system so its pivot lands on the root: with the root at y -42 and the pivot at
    // -41, it goes down by 1.
    t->SetPosition(t->position() + (root->position() - pivot->position()));
  }
  std::optional<engine::AnimationCurve> rateCurve;
  // An empty curve is passed on as no curve at all.
  if (config.optionalEmissionRateCurve.length() > 0) rateCurve = config.optionalEmissionRateCurve;
  auto wrapper = std::make_shared<ParticleSystemWrapper>(system, rateCurve, false);
  // A blend of 0 or less leaves the template's start colour untouched.
  if (config.colorBlendAmount > 0.0f) wrapper->SetStartColor(config.customStartColor, config.colorBlendAmount);
  return wrapper;
}

StrengthBasedParticleSystem::Modifiers StrengthBasedParticleSystem::ModifiersFor(float strength) const {
  return {Modifier(strengthToRateModifier, strength), Modifier(strengthToSpeedModifier, strength),
          Modifier(strengthToSizeModifier, strength), Modifier(strengthToShapeSizeModifier, strength)};
}

// Defined in this .cpp, so only code here can use it.
template <class F>
void StrengthBasedParticleSystem::ForEachWrapper(F&& f) {
  for (const auto& wrapper : _particleSystems) {
    if (wrapper) f(*wrapper);
  }
}

void StrengthBasedParticleSystem::Play(float strength) {
  const Modifiers m = ModifiersFor(strength);
  ForEachWrapper([&](ParticleSystemWrapper& w) { w.Play(m.rate, m.speed, m.size, m.shapeSize); });
}

// Moves the root first, then resets and plays, so the systems start over at the new place.
void StrengthBasedParticleSystem::Play(const engine::Vector3& position, const engine::Quaternion& rotation, float strength) {
  if (engine::Transform* root = transform.Get()) root->SetPositionAndRotation(position, rotation);
  Reset();
  Play(strength);
}

void StrengthBasedParticleSystem::Emit(float strength) {
  const Modifiers m = ModifiersFor(strength);
  ForEachWrapper([&](ParticleSystemWrapper& w) { w.Emit(m.rate, m.speed, m.size, m.shapeSize); });
}

// Unlike the positioned Play, this does no reset between bursts.
void StrengthBasedParticleSystem::Emit(const engine::Vector3& position, const engine::Quaternion& rotation, float strength) {
  if (engine::Transform* root = transform.Get()) root->SetPositionAndRotation(position, rotation);
  Emit(strength);
}

void StrengthBasedParticleSystem::Reset() {
  ForEachWrapper([](ParticleSystemWrapper& w) { w.Reset(); });
}

bool StrengthBasedParticleSystem::IsPlaying() const {
  return std::any_of(_particleSystems.begin(), _particleSystems.end(),
                     [](const auto& w) { return w != nullptr && w->IsPlaying(); });
}

// Uses a full blend of 1, whatever colorBlendAmount the configuration has.
void StrengthBasedParticleSystem::SetStartColor(const engine::Color& color) {
  ForEachWrapper([&](ParticleSystemWrapper& w) { w.SetStartColor(color, 1.0f); });
}

void StrengthBasedParticleSystem::SetRotation(const engine::Quaternion& topRotation, const engine::Quaternion& childRotation,
                                              int childCount) {
  // Limits the count to the list: -1 gives 0, and 10 with three systems gives 3. The negative
  // value must be raised before the cast, which would otherwise turn it into a huge number. Null
  // entries count towards it too.
  const std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(std::max(childCount, 0)), _particleSystems.size());
  for (std::size_t i = 0; i < n; ++i) {
    if (_particleSystems[i]) _particleSystems[i]->SetRotation(topRotation, childRotation);
  }
}

void StrengthBasedParticleSystem::SetLayer(int) {}

}  // namespace zanthe
