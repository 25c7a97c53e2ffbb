#include "app/host/demo_probe.h"

#include <cmath>
#include <string>

#include "engine/base/log.h"
#include "engine/base/text.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "kits/buttons/st_collider_button.h"
#include "kits/interactibles/open_close_interactible.h"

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
  state_.assign(watch.size(), {});
  for (size_t i = 0; i < watch.size(); ++i) {
    engine::GameObject* g = watch[i].Get();
    if (g == nullptr) continue;
    state_[i].loggedPosition = g->transform()->position();
    state_[i].door = g->GetComponent<zanthe::OpenCloseInteractible>();
    HookButton(*g);
  }
}

void DemoProbe::HookButton(engine::GameObject& g) {
  auto* button = g.GetComponent<STColliderButton>();
  if (button == nullptr) return;
  const std::string name = g.name();
  auto say = [name](const char* what) {
    return [name, what](STColliderButton*, zanthe::STTouch*) { Debug::Log("probe: button '" + name + "' " + what); };
  };
  hooks_.push_back(button->OnSTColliderButtonPress.Subscribe(say("pressed")));
  hooks_.push_back(button->OnSTColliderButtonRelease.Subscribe(say("released")));
  hooks_.push_back(button->OnSTColliderButtonCancel.Subscribe(say("cancelled")));
}

void DemoProbe::Update() {
  for (size_t i = 0; i < watch.size() && i < state_.size(); ++i) {
    engine::GameObject* g = watch[i].Get();
    if (g == nullptr) continue;
    ReportMove(*g, state_[i]);
    ReportDoor(*g, state_[i]);
  }
}

void DemoProbe::ReportMove(engine::GameObject& g, Watched& w) {
  const engine::Vector3 p = g.transform()->position();
  if (moveStep <= 0.0f || engine::Vector3::Distance(p, w.loggedPosition) < moveStep) return;
  w.loggedPosition = p;
  Debug::Log("probe: '" + g.name() + "' at " + At(p));
}

void DemoProbe::ReportDoor(const engine::GameObject& g, Watched& w) {
  const zanthe::OpenCloseInteractible* door = w.door.Get();
  if (door == nullptr || openStep <= 0.0f) return;
  const float open = door->_currentOpenT;
  const int step = static_cast<int>(std::lround(open / openStep));
  if (step == w.loggedOpenStep) return;
  w.loggedOpenStep = step;
  Debug::Log("probe: door '" + g.name() + "' open " + engine::FormatFixed(open, 2));
}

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
  probe->AddComponent<DemoProbe>()->watch = std::move(watched);
  return true;
}

}  // namespace app
