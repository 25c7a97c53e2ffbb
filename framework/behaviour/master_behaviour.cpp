#include "framework/behaviour/master_behaviour.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/platform/application.h"
#include "framework/behaviour/root.h"
#include "framework/behaviour/root_behaviour.h"

namespace zanthe {

void SubComponent::print(std::string_view message) { engine::Debug::Log(message); }

MasterBehaviour::~MasterBehaviour() = default;

void MasterBehaviour::AddSubComponent(SubComponent* sub) {
  if (sub == nullptr) return;
  sub->master = this;
  sub->trans = transform();
  sub->Init();
  if (std::find(components_.begin(), components_.end(), sub) == components_.end()) components_.push_back(sub);
}

bool MasterBehaviour::CanTick() const { return enabled() && !IsDestroyed() && gameObject()->activeSelf(); }

void MasterBehaviour::_Init() {
  trans = transform();
  hasComponents_ = true;
  if (registers_) Root::AddMaster(this);
  Init();
}

void MasterBehaviour::_Setup() {
  Setup();
  ForEachSub([](SubComponent& s) { s.Setup(); });
}

void MasterBehaviour::_Unsetup() {
  ForEachSub([](SubComponent& s) { s.Unsetup(); });
  Unsetup();
}

void MasterBehaviour::_LateSetup() {
  LateSetup();
  ForEachSub([](SubComponent& s) { s.LateSetup(); });
}

template <void (MasterBehaviour::*Own)(), void (SubComponent::*Sub)()>
void MasterBehaviour::Drive() {
  if (!CanTick()) return;
  (this->*Own)();
  ForEachSub([](SubComponent& s) { (s.*Sub)(); });
}

void MasterBehaviour::_Tick() { Drive<&MasterBehaviour::Tick, &SubComponent::Tick>(); }
void MasterBehaviour::_LateTick() { Drive<&MasterBehaviour::LateTick, &SubComponent::LateTick>(); }
void MasterBehaviour::_FixedTick() { Drive<&MasterBehaviour::FixedTick, &SubComponent::FixedTick>(); }

void MasterBehaviour::Start() {
  _Init();
  if (engine::Application::isPlaying()) _Setup();
}

void MasterBehaviour::OnDestroy() {
  _Unsetup();
  Root::RemoveMaster(this);
  Root::ClearIfRoot(this);
}

// ---- Root -----------------------------------------------------------------------------------

void Root::SetRoot(MasterBehaviour* root) {
  masters_.clear();
  root_ = root;
}

MasterBehaviour* Root::root() { return root_.Get(); }

void Root::AddMaster(MasterBehaviour* master) {
  if (root() == nullptr) return;
  masters_.push_back(master);
}

void Root::RemoveMaster(const MasterBehaviour* master) {
  auto it = std::find_if(masters_.begin(), masters_.end(), [master](const auto& h) { return h.Refers(master); });
  if (it != masters_.end()) masters_.erase(it);
}

void Root::ClearIfRoot(const MasterBehaviour* dying) {
  if (!root_.Refers(dying)) return;
  root_.Reset();
  masters_.clear();
}

// ---- RootBehaviour --------------------------------------------------------------------------

void RootBehaviourBase::Awake() {
  Root::SetRoot(this);
  // The root initialises like a master but does not register itself.
  registers_ = false;
  MasterBehaviour::_Init();
  if (engine::Application::isPlaying()) _Setup();
}

void RootBehaviourBase::Start() {
  if (engine::Application::isPlaying()) StartRoutine(LateSetupNextFrame(), "LateSetup");
}

engine::Routine RootBehaviourBase::LateSetupNextFrame() {
  co_await engine::WaitForNextFrame{};
  _LateSetup();
}

void RootBehaviourBase::_LateSetup() {
  MasterBehaviour::_LateSetup();
  const auto& masters = Root::MasterBehaviours();
  for (std::size_t i = 0; i < masters.size(); ++i) {
    if (MasterBehaviour* m = masters[i].Get()) m->_LateSetup();
  }
}

template <void (MasterBehaviour::*Driver)()>
void RootBehaviourBase::TickMasters() {
  const auto& masters = Root::MasterBehaviours();
  // Length re-read before every element: masters registered during the pass tick in it.
  for (std::size_t i = 0; i < masters.size(); ++i) {
    if (MasterBehaviour* m = masters[i].Get()) (m->*Driver)();
  }
}

void RootBehaviourBase::_Tick() {
  MasterBehaviour::_Tick();
  TickMasters<&MasterBehaviour::_Tick>();
}

void RootBehaviourBase::_LateTick() {
  MasterBehaviour::_LateTick();
  TickMasters<&MasterBehaviour::_LateTick>();
}

void RootBehaviourBase::_FixedTick() {
  MasterBehaviour::_FixedTick();
  TickMasters<&MasterBehaviour::_FixedTick>();
}

void RootBehaviourBase::CustomFixedTick() {
  if (engine::Application::isPlaying()) _FixedTick();
}

void RootBehaviourBase::Update() {
  if (engine::Application::isPlaying()) _Tick();
}

void RootBehaviourBase::LateUpdate() {
  if (engine::Application::isPlaying()) _LateTick();
}

void RootBehaviourBase::FixedUpdate() { _FixedTick(); }

}  // namespace zanthe
