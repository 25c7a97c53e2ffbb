/*
 * Builds a small scene in which a JSON clip turns a clock hand and a JSON state machine drives a
 * waving monster. The clip and controller are parsed first and kept by a component on the root
 * object, because the players built afterwards hold only handles to them. From then on control
 * comes from the engine: clip events reach methods registered by name in DeclareMethods, and a
 * routine fires the trigger that starts each wave. Object names, event names and parameter names
 * in the JSON have to match the strings used in the code.
 */
#include "app/host/animation_demo.h"

#include <cstdio>
#include <memory>
#include <string>

#include "engine/base/text.h"
#include "engine/animation/animation.h"
#include "engine/animation/animator.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/object/behaviour.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/platform/json.h"

namespace app {
namespace {

using engine::Debug;

std::string Fixed(float v) { return engine::FormatFixed(v, 2); }

// The clock's hand turns once a second and chimes half way round.
constexpr const char* kClockClip = R"({
  "name": "tick", "wrapMode": "Loop",
  "curves": [{"path": "Hand", "type": "Transform", "property": "localEulerAngles.z",
              "keys": [[0, 0, -360, -360], [1, -360, -360, -360]]}],
  "events": [{"time": 0.5, "functionName": "Chime", "stringParameter": "dong"}]
})";

// The Wave trigger leads from Idle to Wave over a 0.1 blend, while the way back has no condition
// and relies on exitTime alone. The SetBool behaviour names the same IsWaving parameter that
// MonsterWatcher reads for its log line.
constexpr const char* kMonsterController = R"({
  "name": "Monster",
  "parameters": [{"name": "Wave", "type": "Trigger"}, {"name": "IsWaving", "type": "Bool"}],
  "layers": [{"name": "Base Layer", "defaultState": "Idle", "states": [
    {"name": "Idle", "tag": "Idling",
     "clip": {"wrapMode": "Loop", "curves": [{"type": "Transform", "property": "localPosition.y",
              "keys": [[0, 0], [0.5, 0.1], [1, 0]]}]},
     "transitions": [{"destination": "Wave", "duration": 0.1, "conditions": [{"parameter": "Wave", "mode": "If"}]}]},
    {"name": "Wave", "tag": "Reacting",
     "clip": {"curves": [{"path": "Arm", "type": "Transform", "property": "localEulerAngles.z",
              "keys": [[0, 0], [0.4, 80], [0.8, 0]]}],
              "events": [{"time": 0.4, "functionName": "Waved", "intParameter": 1}]},
     "behaviours": [{"type": "SetBool", "parameter": "IsWaving"}],
     "transitions": [{"destination": "Idle", "exitTime": 1, "duration": 0.2}]}
  ]}]
})";

// Bad JSON does not stop the program: the error is logged and a default Json is returned, so the
// caller still has to check what FromJson makes of it.
engine::Json MustParse(const char* text) {
  std::string error;
  auto json = engine::ParseJson(text, &error);
  if (!json) Debug::LogError("animation demo: " + error);
  return json ? *json : engine::Json();
}

// Owns the demo's clip and controller for as long as the scene lives.
class AnimationAssets : public engine::Behaviour {
  ENGINE_OBJECT(AnimationAssets, engine::Behaviour)

 public:
  // Both stay null until BuildAnimationDemo fills them. The Animation and Animator point into
  // these objects, so neither may be replaced while the clock or the monster is using it.
  std::unique_ptr<engine::AnimationClip> clip;
  std::unique_ptr<engine::AnimatorController> controller;
};

// Receives the clock clip's event.
class Chime : public engine::Behaviour {
  ENGINE_OBJECT(Chime, engine::Behaviour)

 public:
  // The clip's stringParameter arrives here as the sound, so the event logs "dong". The result of
  // Find is used unchecked, which makes a child called Hand a precondition.
  void Ring(std::string sound) {
    Debug::Log("clock: chime '" + sound + "', hand at " + Fixed(transform()->Find("Hand")->localEulerAngles().z));
  }
  static void DeclareMethods(engine::MethodTable<Chime>& t) { t.Add("Chime", &Chime::Ring); }
};

// Pokes the monster now and then and tells what its animator does.
class MonsterWatcher : public engine::Behaviour {
  ENGINE_OBJECT(MonsterWatcher, engine::Behaviour)

 public:
  void Waved(int times) { Debug::Log("monster: waved " + std::to_string(times) + " time at its peak"); }
  static void DeclareMethods(engine::MethodTable<MonsterWatcher>& t) { t.Add("Waved", &MonsterWatcher::Waved); }

 protected:
  void Start() override {
    // The Animator sits on the same object and is added before this component; LateUpdate and Poke
    // both use the pointer without a null test.
    animator_ = GetComponent<engine::Animator>();
    StartRoutine(Poke(), "Poke");
  }
  void LateUpdate() override {
    const engine::AnimatorStateInfo now = animator_->GetCurrentAnimatorStateInfo(0);
    const bool moving = animator_->IsInTransition(0);
    // Only a change of state or of the transition flag is logged, not every frame. A poke in Idle
    // can thus give "Idle -> Wave" while blending and "Wave" once the blend is over.
    if (now.name != last_ || moving != wasMoving_) {
      std::string line = "monster: state " + now.name;
      if (moving) line += " -> " + animator_->GetNextAnimatorStateInfo(0).name;
      Debug::Log(line + (animator_->GetBool("IsWaving") ? " (waving)" : ""));
      last_ = now.name;
      wasMoving_ = moving;
    }
  }

 private:
  engine::Routine Poke() {
    for (;;) {
      // The wait comes before the trigger, so the first poke falls 1.5 seconds after Start and the
      // monster is seen idling first.
      co_await engine::WaitForSeconds{1.5f};
      Debug::Log("monster: poked (trigger Wave)");
      animator_->SetTrigger("Wave");
    }
  }

  engine::Animator* animator_ = nullptr;
  std::string last_;
  bool wasMoving_ = false;
};

}  // namespace

void BuildAnimationDemo() {
  engine::GameObject* root = engine::GameObject::Create("AnimationDemo");
  auto* assets = root->AddComponent<AnimationAssets>();
  std::string error;
  assets->clip = engine::AnimationClip::FromJson(MustParse(kClockClip), &error);
  assets->controller = engine::AnimatorController::FromJson(MustParse(kMonsterController), &error);
  // On failure the root and its assets component remain, but no clock or monster is made.
  if (!assets->clip || !assets->controller) {
    Debug::LogError("animation demo: " + error);
    return;
  }

  engine::GameObject* clock = engine::GameObject::Create("Clock", root->transform());
  // The name is the curve's path in the clip, as Arm is for the monster's Wave state.
  engine::GameObject::Create("Hand", clock->transform());
  clock->AddComponent<Chime>();
  auto* player = clock->AddComponent<engine::Animation>();
  player->clip = engine::Handle<engine::AnimationClip>(assets->clip.get());

  engine::GameObject* monster = engine::GameObject::Create("Monster", root->transform());
  engine::GameObject::Create("Arm", monster->transform());
  auto* animator = monster->AddComponent<engine::Animator>();
  animator->controller = engine::Handle<engine::AnimatorController>(assets->controller.get());
  monster->AddComponent<MonsterWatcher>();
}

}  // namespace app
