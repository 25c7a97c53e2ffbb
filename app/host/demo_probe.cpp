/*
 * Watches a list of scene objects and logs changes in their position, doors, props, buttons and
 * lurkers. WatchObjects resolves the names and creates the probe; Start then looks up each
 * object's components once and subscribes to its button, and Update polls the rest every frame.
 * Each object has a record of what was last logged, and the report methods compare against it so
 * that an unchanged object stays quiet. The records run parallel to the watch list, so the same
 * index has to mean the same object in both.
 */
#include "app/host/demo_probe.h"

#include <cmath>
#include <string>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "kits/buttons/st_collider_button.h"
#include "core/props/simple_lurker.h"
#include "core/props/tap_pot_with_objects.h"
#include "kits/interactibles/bowl_spin_on_tap_drag.h"
#include "kits/interactibles/open_close_interactible.h"
#include "kits/interactibles/simple_play_interactible.h"
#include "kits/interactibles/simple_rotate_interactible.h"
#include "kits/interactibles/tap_pot_with_lid.h"

namespace app {

using engine::Debug;
using zanthe::STColliderButton;

namespace {

std::string At(const engine::Vector3& p) {
  return "(" + engine::FormatFixed(p.x, 2) + ", " + engine::FormatFixed(p.y, 2) + ", " +
         engine::FormatFixed(p.z, 2) + ")";
}

}  // namespace

void DemoProbe::Start() {
  // Every entry gets a record, even a null one, to keep the indices aligned.
  state_.assign(watch.size(), {});
  for (size_t i = 0; i < watch.size(); ++i) {
    engine::GameObject* g = watch[i].Get();
    if (g == nullptr) continue;
    // The starting position counts as already logged, so the first line appears only after a move
    // of moveStep.
    state_[i].loggedPosition = g->transform()->position();
    state_[i].door = g->GetComponent<zanthe::OpenCloseInteractible>();
    state_[i].play = g->GetComponent<zanthe::SimplePlayInteractible>();
    state_[i].spin = g->GetComponent<zanthe::SimpleRotateInteractible>();
    state_[i].lidPot = g->GetComponent<zanthe::TapPotWithLid>();
    state_[i].stewPot = g->GetComponent<zanthe::TapPotWithObjects>();
    state_[i].bowl = g->GetComponent<zanthe::BowlSpinOnTapDrag>();
    state_[i].lurker = g->GetComponent<zanthe::SimpleLurker>();
    HookButton(*g);
  }
}

void DemoProbe::HookButton(engine::GameObject& g) {
  auto* button = g.GetComponent<STColliderButton>();
  if (button == nullptr) return;
  // The handlers keep their own copy of the name, so they do not depend on the object reference
  // after this method returns. The verbs are string literals and outlive them anyway.
  const std::string name = g.name();
  auto say = [name](const char* what) {
    return [name, what](STColliderButton*, zanthe::STTouch*) { Debug::Log("probe: button '" + name + "' " + what); };
  };
  // The subscriptions are stored because their lifetime is what keeps the handlers attached.
  hooks_.push_back(button->OnSTColliderButtonPress.Subscribe(say("pressed")));
  hooks_.push_back(button->OnSTColliderButtonRelease.Subscribe(say("released")));
  hooks_.push_back(button->OnSTColliderButtonCancel.Subscribe(say("cancelled")));
}

void DemoProbe::Update() {
  // The second bound covers a watch list that has grown since Start and has no record for the new
  // entries.
  for (size_t i = 0; i < watch.size() && i < state_.size(); ++i) {
    engine::GameObject* g = watch[i].Get();
    if (g == nullptr) continue;
    ReportMove(*g, state_[i]);
    ReportDoor(*g, state_[i]);
    ReportProp(*g, state_[i]);
    ReportLurker(*g, state_[i]);
  }
}

void DemoProbe::ReportMove(engine::GameObject& g, Watched& w) {
  const engine::Vector3 p = g.transform()->position();
  // The distance is measured from the last logged spot, not from the previous frame, so a slow
  // drift adds up until it is reported. A moveStep of zero or less turns these lines off.
  if (moveStep <= 0.0f || engine::Vector3::Distance(p, w.loggedPosition) < moveStep) return;
  w.loggedPosition = p;
  Debug::Log("probe: '" + g.name() + "' at " + At(p));
}

void DemoProbe::ReportDoor(const engine::GameObject& g, Watched& w) {
  const zanthe::OpenCloseInteractible* door = w.door.Get();
  if (door == nullptr || openStep <= 0.0f) return;
  const float open = door->_currentOpenT;
  // Rounding to the nearest step gives one line per step crossed. With openStep 0.25, an opening
  // of 0.60 is 2.4 steps and counts as 2, while 0.65 is 2.6 and counts as 3. A closed door matches
  // the initial 0 and logs nothing.
  const int step = static_cast<int>(std::lround(open / openStep));
  if (step == w.loggedOpenStep) return;
  w.loggedOpenStep = step;
  Debug::Log("probe: door '" + g.name() + "' open " + engine::FormatFixed(open, 2));
}

// The branches share loggedCount, with a different meaning in each: plays, whole degrees a second,
// hops or pieces in flight. The scheme expects a watched object to carry one of these components.
void DemoProbe::ReportProp(const engine::GameObject& g, Watched& w) {
  const std::string name = "'" + g.name() + "'";
  if (const zanthe::SimplePlayInteractible* play = w.play.Get()) {
    const int n = play->animationPlays() + play->particlePlays() + play->soundPlays();
    if (n != w.loggedCount) {
      Debug::Log("probe: prop " + name + " plays: clip " + std::to_string(play->animationPlays()) + ", particles " +
                 std::to_string(play->particlePlays()) + ", sound " + std::to_string(play->soundPlays()));
    }
    w.loggedCount = n;
  }
  if (const zanthe::SimpleRotateInteractible* spin = w.spin.Get()) ReportSpin("prop " + name, spin->_angularVelocity, w);
  if (const zanthe::BowlSpinOnTapDrag* bowl = w.bowl.Get()) ReportSpin("bowl " + name, bowl->_angularSpinVelocity, w);
  if (const zanthe::TapPotWithLid* pot = w.lidPot.Get()) {
    if (pot->jumps() != w.loggedCount) Debug::Log("probe: pot " + name + " hops (" + std::to_string(pot->jumps()) + ")");
    w.loggedCount = pot->jumps();
  }
  if (const zanthe::TapPotWithObjects* pot = w.stewPot.Get()) {
    int flying = 0;
    // This counts what is in the air now, so landings produce a line as well as launches.
    for (const auto& r : pot->_stewPool) flying += r.IsFlying() ? 1 : 0;
    if (flying != w.loggedCount) Debug::Log("probe: pot " + name + " has " + std::to_string(flying) + " in the air");
    w.loggedCount = flying;
  }
}

void DemoProbe::ReportSpin(const std::string& what, float speed, Watched& w) {
  const bool moving = speed != 0.0f;
  // A line is due when a spin starts from rest or when the speed exceeds the whole part of the
  // previous frame's speed. After 120, a speed of 180 is logged and 100 is not.
  if (moving && (!w.loggedMoving || speed > static_cast<float>(w.loggedCount))) {
    Debug::Log("probe: " + what + " spins at " + engine::FormatFixed(speed, 0) + " degrees a second");
  } else if (!moving && w.loggedMoving) {
    Debug::Log("probe: " + what + " is at rest");
  }
  w.loggedMoving = moving;
  w.loggedCount = static_cast<int>(speed);
}

void DemoProbe::ReportLurker(const engine::GameObject& g, Watched& w) {
  const zanthe::SimpleLurker* lurker = w.lurker.Get();
  if (lurker == nullptr) return;
  static constexpr const char* kStates[] = {"none", "coming out", "hiding", "shown", "hidden"};
  const int state = static_cast<int>(lurker->state());
  // The table is indexed by the state's numeric value, so its order has to follow the enum. A
  // value outside 0 to 4 is skipped and not remembered. As loggedState starts at -1, the first
  // valid state is always logged.
  if (state == w.loggedState || state < 0 || state > 4) return;
  w.loggedState = state;
  Debug::Log("probe: lurker '" + g.name() + "' " + kStates[state]);
}

// All names are resolved before the probe is created, so a missing one leaves the scene as it was.
// An empty list succeeds with a probe that watches nothing.
bool WatchObjects(engine::Runtime& runtime, const std::vector<std::string>& names, std::string* error) {
  std::vector<engine::Handle<engine::GameObject>> watched;
  for (const std::string& name : names) {
    engine::GameObject* g = runtime.FindGameObject(name);
    if (g == nullptr) {
      if (error != nullptr) *error = "--watch: no object named '" + name + "' in the scene";
      return false;
    }
    watched.emplace_back(g);
  }
  engine::GameObject* probe = engine::GameObject::Create("Demo Probe");
  // Start sizes its records from watch, so the list has to be filled before Start runs.
  probe->AddComponent<DemoProbe>()->watch = std::move(watched);
  return true;
}

}  // namespace app
