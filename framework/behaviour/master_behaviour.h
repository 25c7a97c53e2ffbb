#pragma once
// Master behaviours and their sub-components. A master's per-frame logic runs from the scene
// root, which ticks every registered master in registration order; a master drives its own hook
// first, then each sub-component's, in list order.
#include <memory>
#include <string_view>
#include <vector>

#include "engine/object/behaviour.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"

namespace zanthe {

class MasterBehaviour;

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
};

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
    if (sub == nullptr) {
      auto owned = std::make_unique<T>();
      sub = owned.get();
      owned_.push_back(std::move(owned));
    }
    AddSubComponent(sub);
    return sub;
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

 protected:
  // The engine's start: initialise and register, then set up while the game is playing.
  void Start() override;
  // The engine's destroy: tear sub-components down first, then this master; deregister.
  void OnDestroy() override;

  // Ticks run only while enabled and while the object is active by itself.
  bool CanTick() const;
  // One tick kind: the master's own hook, then each sub-component's.
  template <void (MasterBehaviour::*Own)(), void (SubComponent::*Sub)()>
  void Drive();

  template <class F>
  void ForEachSub(F&& f) {
    if (!hasComponents_) return;
    // Length re-read before every element: additions run in this pass, a removal skips one.
    for (std::size_t i = 0; i < components_.size(); ++i) f(*components_[i]);
  }

 private:
  std::vector<SubComponent*> components_;
  std::vector<std::unique_ptr<SubComponent>> owned_;
  bool hasComponents_ = false;
  bool registers_ = true;  // the scene root does not tick itself as a master
  friend class RootBehaviourBase;
};

}  // namespace zanthe
