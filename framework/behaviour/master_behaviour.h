#pragma once
// Master behaviours and their sub-components. A master's per-frame logic runs from the scene
// root, which ticks every registered master in registration order; a master drives its own hook
// first, then each sub-component's, in list order.
//
// A pass skips what cannot do anything in it: a master whose class keeps the base driver and hook
// of that pass, and whose sub-components' classes keep the base hook, leaves that pass. What a
// class keeps is read from its declarations: masters declared with ENGINE_OBJECT, sub-components
// made by InitSubComponent. A class not known that way is taken to use every pass.
#include <cstdint>
#include <memory>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <typeinfo>
#include <vector>

#include "engine/object/behaviour.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"

namespace zanthe {

class MasterBehaviour;

// The three ticking passes, as bits.
enum MasterPass : std::uint8_t {
  kTickPass = 1 << 0,
  kLateTickPass = 1 << 1,
  kFixedTickPass = 1 << 2,
  kAllPasses = kTickPass | kLateTickPass | kFixedTickPass,
};

// A plain object owned by one master, with the same hooks. `master` and `trans` are set when
// the master attaches it; like every handle they read empty once the master's destruction is
// asked for, so in Unsetup too.
class SubComponent {
 public:
  virtual ~SubComponent() = default;

  engine::Handle<MasterBehaviour> master;
  engine::Handle<engine::Transform> trans;

  virtual void Init() {}
  virtual void Setup() {}
  virtual void LateSetup() {}
  virtual void Tick() {}
  virtual void LateTick() {}
  virtual void FixedTick() {}
  virtual void Unsetup() {}

  static void print(std::string_view message);

  // The passes whose hook T declares again.
  template <class T>
  static constexpr std::uint8_t PassesUsedBy() {
    using Base = void (SubComponent::*)();
    std::uint8_t used = kAllPasses;
    if constexpr (requires { requires std::is_same_v<decltype(&T::Tick), Base>; }) used &= ~kTickPass;
    if constexpr (requires { requires std::is_same_v<decltype(&T::LateTick), Base>; }) used &= ~kLateTickPass;
    if constexpr (requires { requires std::is_same_v<decltype(&T::FixedTick), Base>; }) used &= ~kFixedTickPass;
    return used;
  }

 private:
  friend class MasterBehaviour;
  std::uint8_t usedPasses_ = kAllPasses;
};

namespace detail {
// What is known of a class's passes, by its type: the passes it uses and, shifted up by
// kDriverShift, the passes whose framework driver a master class declares again.
inline constexpr int kDriverShift = 3;
void NotePasses(std::type_index type, std::uint8_t passes);
std::uint8_t PassesOf(std::type_index type);  // every pass and driver when the type was never noted
}  // namespace detail

class MasterBehaviour : public engine::Behaviour {
  ENGINE_OBJECT(MasterBehaviour, engine::Behaviour)

 public:
  ~MasterBehaviour() override;

  // Cached at initialisation; reads empty from the moment the master is being destroyed (teardown
  // code asks transform()).
  engine::Handle<engine::Transform> trans;
  // Absent until the master initialises. Not owned unless attached through InitSubComponent.
  std::vector<SubComponent*>* components() { return hasComponents_ ? &components_ : nullptr; }

  // Sets master and trans, runs the sub-component's Init (again on every call), lists it once.
  void AddSubComponent(SubComponent* sub);
  // Creates the sub-component when `sub` is empty (owned by this master), then attaches it.
  template <class T>
  T* InitSubComponent(T*& sub) {
    detail::NotePasses(typeid(T), SubComponent::PassesUsedBy<T>());
    if (sub == nullptr) {
      auto owned = std::make_unique<T>();
      sub = owned.get();
      owned_.push_back(std::move(owned));
    }
    AddSubComponent(sub);
    return sub;
  }
  // Attaches a sub-component this master holds as a member (never owned).
  template <class T>
  T* AttachSubComponent(T& member) {
    T* sub = &member;
    return InitSubComponent(sub);
  }
  template <class T>
  T* InitPublicSubComponent(T*& sub) {
    return InitSubComponent(sub);
  }
  // The T on this object, added when there is none.
  template <class T>
  T* InitComponent(T*& comp) {
    comp = gameObject()->GetComponent<T>();
    if (comp == nullptr) comp = gameObject()->AddComponent<T>();
    return comp;
  }
  // The first T on this object or its children; none when there is none.
  template <class T>
  T* InitChildComponent(T*& comp) {
    comp = gameObject()->GetComponentInChildren<T>();
    return comp;
  }

  // Framework drivers; an override calls the base version.
  virtual void _Init();
  virtual void _Setup();
  virtual void _Unsetup();
  virtual void _LateSetup();
  virtual void _Tick();
  virtual void _LateTick();
  virtual void _FixedTick();

  // Game hooks; empty here.
  virtual void Init() {}
  virtual void Setup() {}
  virtual void LateSetup() {}
  virtual void Tick() {}
  virtual void LateTick() {}
  virtual void FixedTick() {}
  virtual void Unsetup() {}

  // Run for every class declared with ENGINE_OBJECT that declares no methods of its own: notes
  // the passes the class uses.
  template <class C>
  static void DeclareMethods(engine::MethodTable<C>&) {
    detail::NotePasses(typeid(C), PassesUsedBy<C>() | DriversDeclaredBy<C>() << detail::kDriverShift);
  }

 protected:
  // The engine's start: initialise and register, then set up while the game is playing.
  void Start() override;
  // The engine's destroy: tear sub-components down first, then this master; deregister.
  void OnDestroy() override;

  // Ticks run only while enabled and while the object is active by itself.
  bool CanTick() const;
  // One tick kind: the master's own hook, then each sub-component's.
  template <std::uint8_t Pass, void (MasterBehaviour::*Own)(), void (SubComponent::*Sub)()>
  void Drive();

  // Whether the root may leave this master out of the pass from now on.
  bool SkipsPass(std::uint8_t pass) const;

  template <class F>
  void ForEachSub(F&& f) {
    if (!hasComponents_) return;
    // Length re-read before every element: additions run in this pass, a removal skips one.
    for (std::size_t i = 0; i < components_.size(); ++i) f(*components_[i]);
  }

 private:
  // The passes whose driver or hook C declares again: a member named through C keeps
  // MasterBehaviour's member type unless a class redeclared it (one C cannot name counts as used).
  template <class C>
  static constexpr std::uint8_t PassesUsedBy() {
    using Base = void (MasterBehaviour::*)();
    std::uint8_t used = kAllPasses;
    if constexpr (requires {
                    requires std::is_same_v<decltype(&C::_Tick), Base> && std::is_same_v<decltype(&C::Tick), Base>;
                  }) {
      used &= ~kTickPass;
    }
    if constexpr (requires {
                    requires std::is_same_v<decltype(&C::_LateTick), Base> &&
                                 std::is_same_v<decltype(&C::LateTick), Base>;
                  }) {
      used &= ~kLateTickPass;
    }
    if constexpr (requires {
                    requires std::is_same_v<decltype(&C::_FixedTick), Base> &&
                                 std::is_same_v<decltype(&C::FixedTick), Base>;
                  }) {
      used &= ~kFixedTickPass;
    }
    return used;
  }

  // The passes whose driver C declares again (the root calls the others' base driver directly).
  template <class C>
  static constexpr std::uint8_t DriversDeclaredBy() {
    using Base = void (MasterBehaviour::*)();
    std::uint8_t own = kAllPasses;
    if constexpr (requires { requires std::is_same_v<decltype(&C::_Tick), Base>; }) own &= ~kTickPass;
    if constexpr (requires { requires std::is_same_v<decltype(&C::_LateTick), Base>; }) own &= ~kLateTickPass;
    if constexpr (requires { requires std::is_same_v<decltype(&C::_FixedTick), Base>; }) own &= ~kFixedTickPass;
    return own;
  }

  // What a pass reads of each master comes first.
  bool hasComponents_ = false;
  bool registers_ = true;  // the scene root does not tick itself as a master
  std::uint8_t usedPasses_ = kAllPasses;  // by this object's class
  std::uint8_t ownDrivers_ = kAllPasses;  // passes whose driver this object's class declares again
  std::uint8_t leftPasses_ = 0;           // passes the root has left this master out of
  std::vector<SubComponent*> components_;
  std::vector<std::unique_ptr<SubComponent>> owned_;
  // How many entries the root's current list holds for this master (valid for rootEpoch_).
  mutable int rootEntries_ = 0;
  mutable std::uint32_t rootEpoch_ = 0;
  friend class RootBehaviourBase;
  friend class Root;
};

}  // namespace zanthe
