#include "framework/behaviour/master_behaviour.h"

#include <algorithm>
#include <cstring>
#include <unordered_map>

#include "engine/base/log.h"
#include "engine/platform/application.h"
#include "framework/behaviour/root.h"
#include "framework/behaviour/root_behaviour.h"

namespace zanthe {

void SubComponent::print(std::string_view message) { engine::Debug::Log(message); }

namespace detail {
namespace {

std::unordered_map<std::type_index, std::uint8_t>& NotedPasses() {
  static auto* noted = new std::unordered_map<std::type_index, std::uint8_t>;
  return *noted;
}

}  // namespace

void NotePasses(std::type_index type, std::uint8_t passes) { NotedPasses().insert_or_assign(type, passes); }

std::uint8_t PassesOf(std::type_index type) {
  const auto& noted = NotedPasses();
  auto it = noted.find(type);
  return it != noted.end() ? it->second : static_cast<std::uint8_t>(kAllPasses | kAllPasses << kDriverShift);
}

}  // namespace detail

MasterBehaviour::~MasterBehaviour() { Root::RemoveAll(this); }

void MasterBehaviour::AddSubComponent(SubComponent* sub) {
  if (sub == nullptr) return;
  sub->master = this;
  sub->trans = transform();
  sub->usedPasses_ = detail::PassesOf(typeid(*sub)) & kAllPasses;
  sub->Init();
  if (std::find(components_.begin(), components_.end(), sub) != components_.end()) return;
  components_.push_back(sub);
  // The new sub-component's hooks are not known to be empty: back into every pass.
  if (leftPasses_ != 0) Root::Rejoin(this);
}

bool MasterBehaviour::CanTick() const { return enabled() && !IsDestroyed() && gameObjectActiveSelf(); }

bool MasterBehaviour::SkipsPass(std::uint8_t pass) const {
  if (usedPasses_ & pass) return false;
  return std::none_of(components_.begin(), components_.end(), [pass](const SubComponent* s) { return (s->usedPasses_ & pass) != 0; });
}

void MasterBehaviour::_Init() {
  trans = transform();
  hasComponents_ = true;
  components_.reserve(4);  // one block, made just before the sub-components it will point at
  (void)GetType();  // notes this object's class, when it is declared as an engine object
  const std::uint8_t passes = detail::PassesOf(typeid(*this));
  usedPasses_ = passes & kAllPasses;
  ownDrivers_ = passes >> detail::kDriverShift;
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

// A sub-component's hook its class keeps empty is not called.
template <std::uint8_t Pass, void (MasterBehaviour::*Own)(), void (SubComponent::*Sub)()>
[[gnu::always_inline]] inline void MasterBehaviour::Drive() {
  if (!CanTick()) return;
  (this->*Own)();
  ForEachSub([](SubComponent& s) {
    if (s.usedPasses_ & Pass) (s.*Sub)();
  });
}

void MasterBehaviour::_Tick() { Drive<kTickPass, &MasterBehaviour::Tick, &SubComponent::Tick>(); }
void MasterBehaviour::_LateTick() { Drive<kLateTickPass, &MasterBehaviour::LateTick, &SubComponent::LateTick>(); }
void MasterBehaviour::_FixedTick() { Drive<kFixedTickPass, &MasterBehaviour::FixedTick, &SubComponent::FixedTick>(); }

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
  Forget();
  root_ = root;
}

MasterBehaviour* Root::root() { return root_.Get(); }

void Root::Forget() {
  masters_.clear();
  raw_.clear();
  passes_.clear();
  ++epoch_;  // every master's entry count is stale now
}

int& Root::EntriesOf(const MasterBehaviour& master) {
  if (master.rootEpoch_ != epoch_) {
    master.rootEpoch_ = epoch_;
    master.rootEntries_ = 0;
  }
  return master.rootEntries_;
}

void Root::AddMaster(MasterBehaviour* master) {
  if (root() == nullptr) return;
  masters_.push_back(master);
  raw_.push_back(master);
  passes_.push_back(kAllPasses);
  ++EntriesOf(*master);
}

// A master listed once is found from the back: a scene's teardown removes the newest first.
void Root::RemoveMaster(const MasterBehaviour* master) {
  if (master == nullptr) return;
  int& entries = EntriesOf(*master);
  auto refers = [master](const auto& h) { return h.Refers(master); };
  std::size_t at = masters_.size();
  if (entries == 1) {
    auto it = std::find_if(masters_.rbegin(), masters_.rend(), refers);
    if (it != masters_.rend()) at = static_cast<std::size_t>(masters_.rend() - it) - 1;
  } else {
    at = static_cast<std::size_t>(std::find_if(masters_.begin(), masters_.end(), refers) - masters_.begin());
  }
  if (at == masters_.size()) return;
  EraseAt(at);
  if (entries > 0) --entries;
}

void Root::EraseAt(std::size_t index) {
  const auto at = static_cast<std::ptrdiff_t>(index);
  masters_.erase(masters_.begin() + at);
  raw_.erase(raw_.begin() + at);
  passes_.erase(passes_.begin() + at);
}

void Root::RemoveAll(const MasterBehaviour* master) {
  int& entries = EntriesOf(*master);
  for (std::size_t i = raw_.size(); entries > 0 && i-- > 0;) {
    if (raw_[i] != master) continue;
    EraseAt(i);
    --entries;
  }
}

void Root::LeavePass(std::size_t index, std::uint8_t pass) {
  passes_[index] &= static_cast<std::uint8_t>(~pass);
  raw_[index]->leftPasses_ |= pass;
}

void Root::Rejoin(MasterBehaviour* master) {
  for (std::size_t i = 0; i < masters_.size(); ++i) {
    if (masters_[i].Refers(master)) passes_[i] = kAllPasses;
  }
  master->leftPasses_ = 0;
}

void Root::ClearIfRoot(const MasterBehaviour* dying) {
  if (!root_.Refers(dying)) return;
  root_.Reset();
  Forget();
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

namespace {

// The first entry from `i` on that runs in `pass`, eight entries at a time while none does.
std::size_t NextInPass(const std::vector<std::uint8_t>& passes, std::size_t i, std::uint8_t pass) {
  const std::uint8_t* in = passes.data();
  const std::size_t count = passes.size();
  const std::uint64_t mask = 0x0101010101010101ull * pass;
  for (std::uint64_t word; i + 8 <= count; i += 8) {
    std::memcpy(&word, in + i, 8);
    if (word & mask) break;
  }
  while (i < count && !(in[i] & pass)) ++i;
  return i;
}

// Masters are seldom in cache at a pass, and the walk would wait on each in turn: the first lines
// of a master a few entries ahead are asked for, so their loads overlap the work before them.
constexpr std::size_t kPrefetchAhead = 4;

}  // namespace

template <std::uint8_t Pass, void (MasterBehaviour::*Driver)(), void (MasterBehaviour::*Own)(), void (SubComponent::*Sub)()>
void RootBehaviourBase::TickMasters() {
  const auto& masters = Root::raw_;
  const auto& passes = Root::passes_;
  // Length re-read before every element: masters registered during the pass tick in it. An entry
  // out of the pass is stepped over as if it had been ticked (its driver would do nothing), so
  // the pass rules hold.
  for (std::size_t i = 0;; ++i) {
    if (i >= passes.size()) return;
    if (!(passes[i] & Pass)) {
      i = NextInPass(passes, i, Pass);
      if (i >= passes.size()) return;
    }
    if (i + kPrefetchAhead < masters.size()) {
      const char* ahead = reinterpret_cast<const char*>(masters[i + kPrefetchAhead]);
      for (int line = 0; line < 3; ++line) __builtin_prefetch(ahead + 64 * line);
    }
    MasterBehaviour* m = masters[i];
    if (m->IsDestroyed()) continue;
    if (m->SkipsPass(Pass)) {
      Root::LeavePass(i, Pass);
      continue;
    }
    if (m->ownDrivers_ & Pass) {
      (m->*Driver)();
    } else {
      m->Drive<Pass, Own, Sub>();  // what the base driver would do, without the virtual call
    }
  }
}

void RootBehaviourBase::_Tick() {
  MasterBehaviour::_Tick();
  TickMasters<kTickPass, &MasterBehaviour::_Tick, &MasterBehaviour::Tick, &SubComponent::Tick>();
}

void RootBehaviourBase::_LateTick() {
  MasterBehaviour::_LateTick();
  TickMasters<kLateTickPass, &MasterBehaviour::_LateTick, &MasterBehaviour::LateTick, &SubComponent::LateTick>();
}

void RootBehaviourBase::_FixedTick() {
  MasterBehaviour::_FixedTick();
  TickMasters<kFixedTickPass, &MasterBehaviour::_FixedTick, &MasterBehaviour::FixedTick, &SubComponent::FixedTick>();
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
