/*
 * Builds objects, attaches components and keeps the active state consistent down the tree.
 * activeInHierarchy_ is a cached result: the own flag combined with the parent's cached value.
 * SetActive stores the own flag, then RefreshHierarchyActive pushes the result downwards and tells
 * the Runtime about each object whose result flips.
 */
#include "engine/object/game_object.h"

#include "engine/base/log.h"
#include "engine/loop/runtime.h"
#include "engine/object/behaviour.h"
#include "engine/object/scene.h"
#include "engine/object/transform.h"

namespace engine {

Transform* Component::transform() const { return gameObject_ != nullptr ? gameObject_->transform() : nullptr; }
bool Component::CompareTag(std::string_view tag) const { return gameObject_->CompareTag(tag); }

GameObject::GameObject(std::string name) : Object(std::move(name)) {
  // Wired by hand instead of through Attach, so the runtime gets no OnComponentAdded for it. The
  // list owns the Transform as its first entry; transform_ is only a shortcut to it.
  auto t = std::unique_ptr<Transform>(new Transform());
  t->gameObject_ = this;
  transform_ = t.get();
  components_.push_back(std::move(t));
}

GameObject::~GameObject() {
  // Children first, then components in reverse, so nothing outlives what it points at.
  children_.clear();
  while (!components_.empty()) components_.pop_back();
}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  auto owned = std::unique_ptr<GameObject>(new GameObject(std::move(name)));
  GameObject* g = owned.get();
  if (parent != nullptr) {
    GameObject* p = parent->gameObject();
    g->parent_ = p;
    g->scene_ = p->scene_;
    // A new object's own flag is true, so the parent's cached value is already the right result.
    g->activeInHierarchy_ = p->activeInHierarchy_;
    p->children_.push_back(std::move(owned));
  } else {
    Scene& scene = Runtime::Current().activeScene();
    g->activeInHierarchy_ = true;
    scene.Adopt(std::move(owned));
  }
  return g;
}

void GameObject::Attach(std::unique_ptr<Component> component) {
  Component& c = *component;
  c.gameObject_ = this;
  c.objectActiveSelf_ = activeSelf_;
  components_.push_back(std::move(component));
  // The component is still stored, so the pointer AddComponent returns has an owner, but it is
  // marked destroyed and not announced to the runtime.
  if (IsDestroyed()) {
    c.MarkDestroyed();
    return;
  }
  Runtime::Current().OnComponentAdded(c);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active || IsDestroyed()) return;
  StoreActiveSelf(active);
  // Under an inactive parent only the own flag changes: the result stays false and no callback
  // runs until the parent is activated.
  RefreshHierarchyActive(parent_ != nullptr ? parent_->activeInHierarchy_ : true);
}

void GameObject::StoreActiveSelf(bool active) {
  activeSelf_ = active;
  for (const auto& c : components_) c->objectActiveSelf_ = active;
}

void GameObject::RefreshHierarchyActive(bool parentActive) {
  const bool now = activeSelf_ && parentActive;
  // Also prunes the walk: when a parent wakes, a child whose own flag is off stays false, and
  // nothing below it is visited.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  Runtime& rt = Runtime::Current();
  if (now) {
    rt.OnObjectActivated(*this);
  } else {
    rt.OnObjectDeactivated(*this);
  }
  // Callbacks may have changed the hierarchy: index loop, fresh state each step.
  for (std::size_t i = 0; i < children_.size(); ++i) children_[i]->RefreshHierarchyActive(activeInHierarchy_);
}

bool GameObject::SendMessage(std::string_view method, const MessageArg& arg) {
  bool received = false;
  // Indexed because a called method may add components and reallocate the list; ones appended
  // during the loop are reached too.
  for (std::size_t i = 0; i < components_.size(); ++i) {
    Component* c = components_[i].get();
    if (c->IsDestroyed()) continue;
    const MethodEntry* entry = c->GetType().FindMethod(method);
    if (entry == nullptr) continue;
    if (entry->call(c, arg)) {
      received = true;
    } else {
      Debug::LogError("SendMessage " + std::string(method) + ": argument does not fit on " + c->GetType().name());
    }
  }
  return received;
}

void GameObject::DestroyComponentImmediate(Component* component) {
  Runtime::Current().DestroyComponentImmediate(component);
}

}  // namespace engine
