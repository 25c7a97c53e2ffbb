/*
 * Copies live objects by walking their hierarchy, and creates template instances by running a
 * scene builder on the template's document. Both paths finish the hierarchy and its pose before
 * activating it, so code that runs on waking finds complete objects. For a live original, a first
 * pass creates the copies and records each original with its counterpart in a table, and a second
 * pass uses that table to redirect references. Failures are logged and give null, except that an
 * unregistered component is merely left out.
 */
#include "engine/scene/instantiate.h"

#include "engine/base/log.h"
#include "engine/loop/runtime.h"
#include "engine/object/transform.h"
#include "engine/scene/component_registry.h"
#include "engine/scene/scene_builder.h"
#include "engine/scene/template_asset.h"

namespace engine {
namespace {

struct Copier {
  RemapTable table;
  // Each added component with its registry entry, kept so that the remap pass need not search the
  // new hierarchy or look types up again.
  std::vector<std::pair<const ComponentType*, Component*>> copied;

  // Fills `copy` from `source`, children included (their own active flags too).
  void CopyInto(const GameObject& source, GameObject* copy) {
    table[&source] = copy;
    // The component loop below skips transforms, so references to one can only be redirected
    // through this entry.
    table[source.transform()] = copy->transform();
    copy->SetLayer(source.layer());
    copy->SetTag(source.tag());
    const Transform* st = source.transform();
    copy->transform()->SetLocalPositionAndRotation(st->localPosition(), st->localRotation());
    copy->transform()->SetLocalScale(st->localScale());
    for (const auto& c : source.components()) {
      if (c->IsDestroyed() || dynamic_cast<const Transform*>(c.get()) != nullptr) continue;
      const ComponentType* type = ComponentRegistry::Find(c->GetType());
      if (type == nullptr) {
        Debug::LogError(std::string("Instantiate: ") + c->GetType().name() + " on '" + source.name() +
                        "' is not a registered component and is not copied");
        continue;
      }
      Component* added = type->add(*copy);
      type->copy(*c, *added);
      added->CopyLiveStateFrom(*c);
      // The cast relies on the registry entry having added the same class as the source component.
      if (auto* from = dynamic_cast<const Behaviour*>(c.get())) static_cast<Behaviour*>(added)->SetEnabled(from->enabled());
      table[c.get()] = added;
      copied.emplace_back(type, added);
    }
    for (const auto& child : source.children()) {
      if (child->IsDestroyed()) continue;
      GameObject* childCopy = GameObject::Create(child->name(), copy->transform());
      CopyInto(*child, childCopy);
      // Set after the child's subtree is filled. The top copy is still inactive, so this restores
      // the child's own flag without making it active in the hierarchy.
      childCopy->SetActive(child->activeSelf());
    }
  }

  void Remap() {
    // Needs the full table: a component on the first child may refer to the second child, which
    // has no entry until its turn in the walk.
    for (const auto& [type, component] : copied) type->remap(*component, table);
  }
};

// Position and rotation come as a pair, both set or both null; only position is tested before both
// are read.
GameObject* Clone(const GameObject* original, Transform* parent, const Vector3* position, const Quaternion* rotation) {
  if (!IsAlive(original)) {
    Debug::LogError("Instantiate: the original is missing or destroyed");
    return nullptr;
  }
  if (parent != nullptr && parent->IsChildOf(original->transform())) {
    // Copying into its own subtree would walk the copy as it grows.
    Debug::LogError("Instantiate: cannot place a copy of '" + original->name() + "' inside itself");
    return nullptr;
  }
  Copier copier;
  GameObject* filled = GameObject::Create(original->name(), parent);
  filled->SetActive(false);  // held while it is filled in
  copier.CopyInto(*original, filled);
  if (position != nullptr) {
    filled->transform()->SetPositionAndRotation(*position, *rotation);
  } else if (parent == nullptr) {
    // The copied local pose was relative to the original's parent. With an unrotated, unscaled
    // parent at x = 10 and a local x of 1, the unparented copy must go to x = 11.
    filled->transform()->SetPositionAndRotation(original->transform()->position(), original->transform()->rotation());
  }
  copier.Remap();
  // The original's own flag is applied only now, so a copy of an inactive object stays inactive.
  Runtime::Current().ActivateBuilt({{filled, original->activeSelf()}});
  return filled;
}

GameObject* Build(const Template* original, Transform* parent, const Vector3* position, const Quaternion* rotation) {
  if (!IsAlive(original)) {
    Debug::LogError("Instantiate: the template is missing");
    return nullptr;
  }
  SceneBuilder builder(original->path().empty() ? original->name() : original->path());
  if (!builder.Build(original->document(), parent) || builder.roots().size() != 1) {
    // An empty builder error here means that the build succeeded but the root count was not one.
    Debug::LogError("Instantiate: " + (builder.error().empty() ? std::string("a template has one root") : builder.error()));
    return nullptr;
  }
  GameObject* root = builder.roots().front();
  if (position != nullptr) root->transform()->SetPositionAndRotation(*position, *rotation);
  builder.Activate();
  return root;
}

}  // namespace

GameObject* Instantiate(const GameObject* original, Transform* parent) { return Clone(original, parent, nullptr, nullptr); }

GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  return Clone(original, parent, &position, &rotation);
}

GameObject* Instantiate(const Template* original, Transform* parent) { return Build(original, parent, nullptr, nullptr); }

GameObject* Instantiate(const Template* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent) {
  return Build(original, parent, &position, &rotation);
}

Component* InstantiateComponent(const Component* original, Transform* parent) {
  if (!IsAlive(original) || original->gameObject() == nullptr) {
    Debug::LogError("Instantiate: the original component is missing or destroyed");
    return nullptr;
  }
  const GameObject* source = original->gameObject();
  int position = 0;
  for (const auto& c : source->components()) {
    if (c.get() == original) break;
    // Counts same-type components ahead of the original: with two before it, position is 2.
    if (&c->GetType() == &original->GetType()) ++position;
  }
  GameObject* copy = Instantiate(source, parent);
  if (copy == nullptr) return nullptr;
  int seen = 0;
  for (const auto& c : copy->components()) {
    // The counter advances only on a type match, so position 2 picks the third match. If the type
    // was not copied, the loop finds nothing and null is returned, though the copied object
    // remains.
    if (&c->GetType() == &original->GetType() && seen++ == position) return c.get();
  }
  return nullptr;
}

}  // namespace engine
