/*
 * Creates a scene that exercises object lifecycle, routines, timing and touch input, and logs what
 * happens. A director on the root runs a timed script that creates, toggles and destroys a second
 * object, whose callbacks log themselves. Beside it, one component reports touches and another
 * turns a child object steadily. The components share no state, so their lines simply interleave
 * in the log.
 */
#include "app/host/demo_scene.h"

#include <cstdio>
#include <string>

#include "engine/base/text.h"
#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/math/random.h"
#include "engine/object/behaviour.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/platform/input.h"

namespace app {
namespace {

using engine::Debug;

std::string Fixed(float v) { return engine::FormatFixed(v, 2); }

const char* PhaseName(engine::TouchPhase p) {
  switch (p) {
    case engine::TouchPhase::Began: return "began";
    case engine::TouchPhase::Moved: return "moved";
    case engine::TouchPhase::Stationary: return "stationary";
    case engine::TouchPhase::Ended: return "ended";
    case engine::TouchPhase::Canceled: return "canceled";
  }
  // Reached only by a value outside the listed phases, as each case returns.
  return "?";
}

// Reports each touch that begins, moves or ends.
class TouchReporter : public engine::Behaviour {
  ENGINE_OBJECT(TouchReporter, engine::Behaviour)

 protected:
  void Update() override {
    for (int i = 0; i < engine::Input::touchCount(); ++i) {
      const engine::Touch t = engine::Input::GetTouch(i);
      // A resting finger would otherwise write a line every frame.
      if (t.phase == engine::TouchPhase::Stationary) continue;
      Debug::Log("touch " + std::to_string(t.fingerId) + " " + PhaseName(t.phase) + " at (" + Fixed(t.position.x) + ", " +
                 Fixed(t.position.y) + ")");
    }
  }
};

// Turns at a fixed rate; says where it points once a second.
class Spinner : public engine::Behaviour {
  ENGINE_OBJECT(Spinner, engine::Behaviour)

 protected:
  void Start() override { StartRoutine(Report()); }
  // Scaling by the frame time makes the rate 90 degrees a second whatever the frame rate, so a
  // full turn takes 4 seconds and successive reports lie roughly 90 degrees apart.
  void Update() override { transform()->Rotate(engine::Vector3(0, 90.0f * engine::Time::deltaTime(), 0)); }

 private:
  engine::Routine Report() {
    for (;;) {
      co_await engine::WaitForSeconds{1.0f};
      Debug::Log("spinner heading " + Fixed(transform()->eulerAngles().y));
    }
  }
};

// Narrates its own lifecycle.
class Visitor : public engine::Behaviour {
  ENGINE_OBJECT(Visitor, engine::Behaviour)

 protected:
  void Awake() override { Debug::Log("visitor awake"); }
  void OnEnable() override { Debug::Log("visitor enabled"); }
  void Start() override { Debug::Log("visitor started"); }
  void OnDisable() override { Debug::Log("visitor disabled"); }
  void OnDestroy() override { Debug::Log("visitor destroyed"); }
};

// Runs the scene's little script of events.
class Director : public engine::Behaviour {
  ENGINE_OBJECT(Director, engine::Behaviour)

 protected:
  void Start() override { StartRoutine(Script(), "Script"); }

 private:
  // Counted from Start, the visitor appears at about 0.5 seconds, is switched off at 1.0, comes
  // back one frame later and is destroyed some 0.25 seconds after that. The waits set the order of
  // the log lines.
  engine::Routine Script() {
    Debug::Log("director: random draw " + Fixed(engine::Random::Range(0.0f, 100.0f)));
    co_await engine::WaitForSeconds{0.5f};
    engine::GameObject* visitor = engine::GameObject::Create("Visitor");
    visitor->AddComponent<Visitor>();
    co_await engine::WaitForSeconds{0.5f};
    visitor->SetActive(false);
    // The visitor stays off across a frame boundary, so disabling and enabling are separate events
    // in different frames.
    co_await engine::WaitForNextFrame{};
    visitor->SetActive(true);
    co_await engine::WaitForSeconds{0.25f};
    // The pointer is not to be used after this call.
    engine::Object::Destroy(visitor);
    co_await engine::WaitForEndOfFrame{};
    Debug::Log("director: script done");
  }
};

}  // namespace

void BuildDemoScene() {
  engine::GameObject* root = engine::GameObject::Create("Demo");
  root->AddComponent<Director>();
  root->AddComponent<TouchReporter>();
  // The spinner gets its own child object because its component rotates the transform it sits on;
  // placed on the root, it would turn the whole demo.
  engine::GameObject* spinner = engine::GameObject::Create("Spinner", root->transform());
  spinner->AddComponent<Spinner>();
}

}  // namespace app
