#pragma once
// A GameObject: name, layer, tag, two activity flags, a Transform and an ordered list of
// components. Its scene (or its parent) owns it; everything else holds a Handle.
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/object/component.h"

namespace engine {

class Scene;
class Transform;

class GameObject final : public Object {
  ENGINE_OBJECT(GameObject, Object)

 public:
  // A new empty object at the root of the active scene, or under `parent` (local pose reset).
  static GameObject* Create(std::string name = "GameObject", Transform* parent = nullptr);
  ~GameObject() override;

  Transform* transform() const { return transform_; }
  Scene* scene() const { return scene_; }

  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer & 31; }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }

  // Own flag only: masters tick on this.
  bool activeSelf() const { return activeSelf_; }
  // Own flag of this object and every ancestor: gates every engine callback.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);

  // Adds a component; Awake and OnEnable run inside this call when the object is active.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    auto owned = std::unique_ptr<T>(new T(std::forward<Args>(args)...));
    T* raw = owned.get();
    Attach(std::move(owned));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (const auto& c : components_) {
      if (T* t = ComponentCast<T>(c.get())) return t;
    }
    return nullptr;
  }
  template <class T>
  void GetComponents(std::vector<T*>& out) const {
    for (const auto& c : components_) {
      if (T* t = ComponentCast<T>(c.get())) out.push_back(t);
    }
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    GetComponents(out);
    return out;
  }
  // Depth-first pre-order, self first; inactive objects are skipped unless asked for.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    T* found = nullptr;
    Walk(includeInactive, [&](const GameObject& g) {
      found = g.GetComponent<T>();
      return found == nullptr;
    });
    return found;
  }
  template <class T>
  void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const {
    Walk(includeInactive, [&](const GameObject& g) {
      g.GetComponents(out);
      return true;
    });
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    GetComponentsInChildren(out, includeInactive);
    return out;
  }
  template <class T>
  T* GetComponentInParent() const {
    for (const GameObject* g = this; g != nullptr; g = g->parent_) {
      if (T* t = g->GetComponent<T>()) return t;
    }
    return nullptr;
  }

  // Calls `method` on every component of this object that registered it. Returns whether any did.
  bool SendMessage(std::string_view method, const MessageArg& arg = {});

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  GameObject* parent() const { return parent_; }
  const std::vector<std::unique_ptr<GameObject>>& children() const { return children_; }

  // Frees a component now (its OnDisable and OnDestroy run first). Not for the Transform.
  void DestroyComponentImmediate(Component* component);

 private:
  friend class Transform;
  friend class Scene;
  friend class Runtime;

  explicit GameObject(std::string name);
  void Attach(std::unique_ptr<Component> component);
  // Sets the own flag and its copy on every component.
  void StoreActiveSelf(bool active);
  void RefreshHierarchyActive(bool parentActive);

  template <class F>
  bool Walk(bool includeInactive, F&& visit) const {
    if (!includeInactive && !activeInHierarchy_) return true;
    if (!visit(*this)) return false;
    for (const auto& child : children_) {
      if (child->IsDestroyed()) continue;
      if (!child->Walk(includeInactive, visit)) return false;
    }
    return true;
  }

  std::vector<std::unique_ptr<Component>> components_;
  std::vector<std::unique_ptr<GameObject>> children_;
  Transform* transform_ = nullptr;
  GameObject* parent_ = nullptr;
  Scene* scene_ = nullptr;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
};

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}

}  // namespace engine
