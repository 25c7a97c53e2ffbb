/*
 * Builds a camera and an inactive root object that carries a director and a particle effect group,
 * fills in both, then activates the root. The director's Start makes the splash instance and
 * starts two routines that run side by side. One plays the pooled sparkle along a line; the other
 * plays the splash at three strengths and then emits it as a moving stream. The director owns the
 * templates that the group and the splash configurations point to, so it has to outlive their use.
 */
#include "app/host/effects_demo.h"

#include <memory>
#include <string>
#include <vector>

#include "effects/particle_effect_group.h"
#include "effects/strength_based_particle_system.h"
#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/object/behaviour.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/platform/json.h"
#include "engine/render/camera.h"
#include "engine/scene/field_reader.h"
#include "engine/scene/template_asset.h"

namespace app {
namespace {

using engine::Debug;

std::string Fixed(float v) { return engine::FormatFixed(v, 2); }

// One play is a single burst of 24 particles at time 0 with no steady rate. Each lives 0.8 s,
// longer than the 0.2 s the system runs.
constexpr const char* kSparkle = R"({"type": "Template", "objects": [{"id": 1, "name": "Sparkle", "components": [
  {"type": "ParticleSystem",
   "main": {"duration": 0.2, "loop": false, "playOnAwake": false, "startLifetime": 0.8, "startSpeed": 3,
            "startSize": 0.3, "startColor": "#FFD040FF", "gravityModifier": 0.3, "simulationSpace": "World"},
   "emission": {"rateOverTime": 0, "bursts": [{"time": 0, "count": 24}]},
   "shape": {"shapeType": "Sphere", "radius": 0.2},
   "trails": {"enabled": true, "lifetime": 0.25, "widthOverTrail": 0.4}},
  {"type": "ParticleSystemRenderer"}]}]})";

// Points up; 30 a second.
constexpr const char* kSplash = R"({"type": "Template", "objects": [{"id": 1, "name": "Splash",
  "rotation": {"euler": [-90, 0, 0]}, "components": [
  {"type": "ParticleSystem",
   "main": {"playOnAwake": false, "startLifetime": 1, "startSpeed": 4, "startSize": 0.35,
            "startColor": "#40A0FFFF", "gravityModifier": 0.5, "simulationSpace": "World"},
   "emission": {"rateOverTime": 30},
   "shape": {"shapeType": "Cone", "angle": 30, "radius": 0.3}},
  {"type": "ParticleSystemRenderer"}]}]})";

// 12 a second, centred on its pivot half a unit above it.
constexpr const char* kDust = R"({"type": "Template", "objects": [{"id": 1, "name": "Dust", "components": [
  {"type": "ParticleSystem",
   "main": {"playOnAwake": false, "startLifetime": 1.5, "startSpeed": 0.8, "startSize": 0.5,
            "startColor": "#E0E0E0C0", "simulationSpace": "World"},
   "emission": {"rateOverTime": 12},
   "shape": {"shapeType": "Sphere", "radius": 0.5}},
  {"type": "ParticleSystemRenderer"}],
  "children": [{"id": 2, "name": "pivot", "position": [0, 0.5, 0]}]}]})";

// Strength 0 to 1: the rate from none to all, speed and size growing with it.
constexpr const char* kCurves = R"({
  "rate": [[0, 0, 1, 1], [1, 1, 1, 1]],
  "speed": [[0, 0.5, 1, 1], [1, 1.5, 1, 1]],
  "size": [[0, 0.6, 0.4, 0.4], [1, 1, 0.4, 0.4]]})";

// Does not stop on bad text, whatever its name suggests: it logs the error and returns a default
// Json, which the caller then uses.
engine::Json MustParse(const char* text) {
  std::string error;
  auto json = engine::ParseJson(text, &error);
  if (!json) Debug::LogError("effects demo: " + error);
  return json ? *json : engine::Json();
}

// Keys that cannot be read are logged, and the curve is returned as the reader left it.
engine::AnimationCurve Curve(const engine::Json& keys) {
  engine::AnimationCurve curve;
  std::string error;
  if (!engine::ReadJsonValue(keys, curve, &error)) Debug::LogError("effects demo: " + error);
  return curve;
}

std::string At(const engine::Vector3& p) { return "(" + Fixed(p.x) + ", " + Fixed(p.y) + ", " + Fixed(p.z) + ")"; }

// Owns the templates and runs the script.
class EffectsDirector : public engine::Behaviour {
  ENGINE_OBJECT(EffectsDirector, engine::Behaviour)

 public:
  // Held by pointer so that a template keeps its address when the vector grows; the raw pointers
  // returned by Keep depend on that.
  std::vector<std::unique_ptr<engine::Template>> templates;
  engine::Handle<zanthe::ParticleEffectGroup> group;
  zanthe::StrengthBasedParticleSystem splash;

  engine::Template* Keep(const char* text) {
    templates.push_back(std::make_unique<engine::Template>(MustParse(text)));
    return templates.back().get();
  }

 protected:
  void Start() override {
    // Replaces the configured description with the instance made from it. This must come before
    // the routines start, since Splashes plays and counts whatever splash holds.
    splash = splash.CreateInstance("Splash", false);
    StartRoutine(Sparkles());
    StartRoutine(Splashes());
  }

 private:
  engine::Routine Sparkles() {
    co_await engine::WaitForSeconds{0.1f};
    zanthe::ParticleEffectPooled* sparkle = group ? group->GetEffect("sparkle") : nullptr;
    // Without a group or an effect of that name the routine ends quietly and the splashes still
    // run.
    if (sparkle == nullptr) co_return;
    for (int i = 0; i < 7; ++i) {
      // Read before Play, because the log below is about the copy this play takes and the index
      // may move on with it.
      const int copy = sparkle->poolIndex();
      // Seven plays one unit apart, from x = -3 to x = 3.
      const engine::Vector3 at(-3.0f + static_cast<float>(i), 2.5f, 0.0f);
      sparkle->Play(at);
      co_await engine::WaitForNextFrame{};  // the burst comes with the copy's next step
      engine::ParticleSystem* system = sparkle->pool()[static_cast<std::size_t>(copy)].particleSystem.Get();
      Debug::Log("effects: 'Sparkle' copy " + std::to_string(copy) + " played at " + At(at) + ", " +
                 std::to_string(system != nullptr ? system->particleCount() : 0) + " particles");
      co_await engine::WaitForSeconds{0.15f};
    }
  }

  std::string Counts() const {
    std::string text;
    for (const auto& w : splash.particleSystems()) {
      // The wrapper and the system it refers to are tested separately, as either may be gone; such
      // entries are left out of the text.
      const engine::ParticleSystem* s = w ? w->particleSystem.Get() : nullptr;
      if (s == nullptr) continue;
      text += (text.empty() ? "" : ", ") + s->gameObject()->name() + " " + std::to_string(s->particleCount());
    }
    return text;
  }

  engine::Routine Splashes() {
    co_await engine::WaitForSeconds{0.4f};
    for (float strength : {0.25f, 0.5f, 1.0f}) {
      // Maps strengths 0.25 to 1 onto x from -2 to 2: 0.25 gives -2, 0.5 gives -2 + 4 * 0.25 /
      // 0.75 = -0.67, and 1 gives 2.
      const engine::Vector3 at(-2.0f + 4.0f * (strength - 0.25f) / 0.75f, -1.5f, 0.0f);
      splash.Play(at, engine::Quaternion::Identity(), strength);
      Debug::Log("effects: splash of strength " + Fixed(strength) + " at " + At(at) + ": " + Counts());
      co_await engine::WaitForSeconds{0.3f};
    }
    // Together with the wait that ends the loop, this leaves 0.6 s between the last splash and the
    // stream.
    co_await engine::WaitForSeconds{0.3f};
    int emitted = 0;
    for (int frame = 0; frame < 60; ++frame) {
      const engine::Vector3 at(-3.0f + 0.1f * static_cast<float>(frame), -2.5f, 0.0f);
      // Particles of the last splash can still be alive, as dust lasts 1.5 s, so the total alone
      // would count them. Taking it just before and after Emit, with no frame between, isolates
      // the new ones: 40 then 42 adds 2.
      const int before = Total();
      splash.Emit(at, engine::Quaternion::Identity(), 1.0f);
      emitted += Total() - before;
      co_await engine::WaitForNextFrame{};
    }
    Debug::Log("effects: a stream over 60 frames emitted " + std::to_string(emitted) + " particles");
  }

  int Total() const {
    int n = 0;
    for (const auto& w : splash.particleSystems()) {
      // Adds up all live particles across the splash's systems, whichever play they came from.
      if (const engine::ParticleSystem* s = w ? w->particleSystem.Get() : nullptr) n += s->particleCount();
    }
    return n;
  }
};

}  // namespace

void BuildEffectsDemo() {
  engine::GameObject* camera = engine::GameObject::Create("Camera");
  camera->transform()->SetPosition({0.0f, 0.0f, -10.0f});
  auto* lens = camera->AddComponent<engine::Camera>();
  lens->SetClearFlags(engine::CameraClearFlags::SolidColor);
  lens->SetBackgroundColor(engine::Color(0.08f, 0.1f, 0.18f, 1.0f));

  engine::GameObject* root = engine::GameObject::Create("Effects demo");
  // Kept inactive while the fields are filled, so that the director does not start on an empty
  // splash or a missing group. Activation comes last.
  root->SetActive(false);
  auto* director = root->AddComponent<EffectsDirector>();
  auto* group = root->AddComponent<zanthe::ParticleEffectGroup>();
  zanthe::ParticleEffectPooled sparkle;
  sparkle.effectName = "Sparkle";
  sparkle.particleReference = director->Keep(kSparkle);
  // The list takes a copy, so name and template must be set before this line. The local one is
  // used again only for its poolAmount in the log.
  group->particleEffects.push_back(sparkle);
  director->group = group;

  const engine::Json curves = MustParse(kCurves);
  // A reference to the director's own member: the configurations and curves go straight into what
  // Start later instantiates.
  zanthe::StrengthBasedParticleSystem& splash = director->splash;
  // Two systems under one set of curves, so a single strength drives the water and the dust
  // together.
  for (const char* text : {kSplash, kDust}) {
    zanthe::ParticleSystemConfiguration config;
    config.particleSystemPrefab = director->Keep(text);
    splash.particleConfigurations.push_back(config);
  }
  splash.strengthToRateModifier = Curve(curves["rate"]);
  splash.strengthToSpeedModifier = Curve(curves["speed"]);
  splash.strengthToSizeModifier = Curve(curves["size"]);
  root->SetActive(true);
  Debug::Log("effects: a pool of " + std::to_string(sparkle.poolAmount) + " sparkles and a splash of " +
             std::to_string(splash.particleConfigurations.size()) + " systems");
}

}  // namespace app
