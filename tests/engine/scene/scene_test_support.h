/*
 * Supplies the scene tests with a component that carries many kinds of field and one that reports
 * its callbacks as "label:event". Their Visit templates hand each field, under its name in the
 * files, to whatever visitor the engine passes. RegisterTestTypes has to run before a scene file
 * is loaded, as it registers the type names and sets the asset root. The probe's recorder and hook
 * are static and shared by all probes, so a test that sets them must clear them again.
 */
#pragma once
// Components and paths shared by the scene tests.
#include <array>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

#include "engine/math/animation_curve.h"
#include "engine/math/gradient.h"
#include "engine/math/min_max_curve.h"
#include "engine/object/behaviour.h"
#include "engine/object/transform.h"
#include "engine/physics3d/box_collider.h"
#include "engine/physics3d/register_physics3d_types.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/register_render_types.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/bound_event.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/layer_mask.h"
#include "engine/scene/register_scene_types.h"
#include "tests/support/recorder.h"

namespace scene_test {

// The environment variable wins over the path compiled in, so a built test can run against another
// source tree.
inline std::string SourceDir() {
  if (const char* env = std::getenv("ZANTHE_SOURCE_DIR")) return env;
  return ZANTHE_SOURCE_DIR;
}

inline std::string FixturesDir() { return SourceDir() + "/tests/engine/scene/fixtures"; }
inline std::string Fixture(const std::string& name) { return FixturesDir() + "/" + name; }

// The values leave a gap, so the place of Busy in the list (1) differs from its value (3) and a
// mix-up of the two would show.
enum class Mood { Calm = 0, Busy = 3 };
ENGINE_ENUM_NAMES(Mood, {Mood::Calm, "Calm"}, {Mood::Busy, "Busy"})

struct Slot {
  std::string label;
  engine::Handle<engine::GameObject> target;

  // Works with any visitor that can be called with a name and a field. Fields go by reference, so
  // a visitor can write them as well as read them.
  template <class V>
  void Visit(V& v) {
    v("label", label);
    v("target", target);
  }
};

// One field of every kind the scene files can carry.
class FieldZoo : public engine::Behaviour {
  ENGINE_OBJECT(FieldZoo, engine::Behaviour)

 public:
  bool flag = false;
  int count = 0;
  float speed = 0.0f;
  std::string text;
  Mood mood = Mood::Calm;
  engine::Vector2 v2;
  engine::Vector3 v3;
  engine::Vector4 v4;
  engine::Quaternion turn;
  engine::Color tint;
  engine::Color32 bytes;
  engine::Rect area;
  engine::Bounds box;
  engine::LayerMask mask;
  engine::AnimationCurve curve;
  engine::Gradient gradient;
  engine::MinMaxCurve minMax;
  engine::MinMaxGradient minMaxColor;
  std::vector<int> numbers;
  // The braces set the three floats to zero; without them they would start out indeterminate.
  std::array<float, 3> triple{};
  std::map<std::string, int> table;
  Slot slot;
  std::vector<Slot> slots;
  engine::Handle<engine::GameObject> other;
  engine::Handle<engine::Transform> otherTransform;
  engine::Handle<engine::BoxCollider> otherBox;
  engine::Handle<engine::Camera> secondCamera;
  engine::Handle<engine::Material> material;
  engine::Handle<engine::Mesh> mesh;
  engine::Handle<engine::GameObject> nothing;
  engine::BoundEvent onPoke;

  // A field has to be listed here to be filled from a file, and the name must match the file's
  // key, since an unknown key fails the load.
  template <class V>
  void Visit(V& v) {
    v("flag", flag);
    v("count", count);
    v("speed", speed);
    v("text", text);
    v("mood", mood);
    v("v2", v2);
    v("v3", v3);
    v("v4", v4);
    v("turn", turn);
    v("tint", tint);
    v("bytes", bytes);
    v("area", area);
    v("box", box);
    v("mask", mask);
    v("curve", curve);
    v("gradient", gradient);
    v("minMax", minMax);
    v("minMaxColor", minMaxColor);
    v("numbers", numbers);
    v("triple", triple);
    v("table", table);
    v("slot", slot);
    v("slots", slots);
    v("other", other);
    v("otherTransform", otherTransform);
    v("otherBox", otherBox);
    v("secondCamera", secondCamera);
    v("material", material);
    v("mesh", mesh);
    v("nothing", nothing);
    v("onPoke", onPoke);
  }
};

// Reports its callbacks to a shared recorder under the label the scene file gives it, and
// offers methods for bound events.
class SceneProbe : public engine::Behaviour {
  ENGINE_OBJECT(SceneProbe, engine::Behaviour)

 public:
  // Static because the loader creates the probes and wakes them before a test could hand anything
  // to an instance.
  static inline testing_support::Recorder* recorder = nullptr;
  std::string label;
  float value = 0.0f;
  engine::Handle<engine::GameObject> partner;
  // Belongs to one probe and is not visited, so scene files cannot set it.
  std::function<void()> onAwake;

  void Ping() { Say("ping"); }
  void SetValue(float v) { value = v, Say("value"); }
  // The joined text is a temporary that lives until the end of this statement, long enough for Say
  // to use the pointer.
  void Shout(std::string words) { Say(("shout " + words).c_str()); }

  template <class V>
  void Visit(V& v) {
    v("label", label);
    v("value", value);
    v("partner", partner);
  }

  // These are the names a bound event may give as its method; a scene file that names another one
  // fails to load.
  static void DeclareMethods(engine::MethodTable<SceneProbe>& t) {
    t.Add("Ping", &SceneProbe::Ping);
    t.Add("SetValue", &SceneProbe::SetValue);
    t.Add("Shout", &SceneProbe::Shout);
  }

 protected:
  // Does nothing without a recorder, which lets probes outlive the test that was listening.
  void Say(const char* what) {
    if (recorder != nullptr) recorder->Add(label + ":" + what);
  }
  // The record comes first, so whatever onAwake or the hook sets off appears after this probe's
  // "awake".
  void Awake() override {
    Say("awake");
    if (onAwake) onAwake();
    if (hook) hook(*this);
  }
  void OnEnable() override { Say("enable"); }
  void Start() override { Say("start"); }
  void OnDisable() override { Say("disable"); }
  void OnDestroy() override { Say("destroy"); }

 public:
  // Runs inside every probe's Awake (tests use it to act from a wake).
  static inline std::function<void(SceneProbe&)> hook;
};

// A probe type the tests give its own execution order.
class EarlyProbe : public SceneProbe {
  ENGINE_OBJECT(EarlyProbe, SceneProbe)

 public:
  template <class V>
  void Visit(V& v) {
    // This Visit hides the inherited one, so it has to pass on the base fields or label, value and
    // partner would be lost.
    SceneProbe::Visit(v);
  }
};

// Called from SetUp and so repeated for each test in a process; registering the same names again
// has to work.
inline void RegisterTestTypes() {
  engine::RegisterComponent<EarlyProbe>("EarlyProbe");
  engine::RegisterSceneTypes();
  engine::RegisterRenderTypes();
  engine::RegisterPhysics3DTypes();
  engine::RegisterComponent<FieldZoo>("FieldZoo");
  engine::RegisterComponent<SceneProbe>("SceneProbe");
  // Asset paths in tests and scene files, such as "materials/red.mat.json", are relative to this
  // folder.
  engine::AssetDatabase::SetRoot(FixturesDir());
}

}  // namespace scene_test
