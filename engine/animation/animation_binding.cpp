/*
 * Turns a clip curve's binding into a getter and setter for one float on a game object or one of
 * its components. Resolve handles the object's "active" itself; for components it picks one whose
 * type matches and asks the resolvers in the process-wide list that Register fills. When none of
 * them answers, "enabled" on a behaviour is the last resort.
 */
#include "engine/animation/animation_binding.h"

#include <vector>

#include "engine/animation/animation_clip.h"
#include "engine/object/behaviour.h"
#include "engine/object/game_object.h"

namespace engine {
namespace detail {
void RegisterRenderBindings();
}  // namespace detail

namespace {

struct Entry {
  std::string typeName;
  AnimationBindings::Resolver resolver;
};

std::vector<Entry>& Entries() {
  static std::vector<Entry> entries;
  return entries;
}

// The engine's own resolvers go in first, so later (game) registrations are asked before them.
std::vector<Entry>& Registry() {
  static bool builtIn = false;
  if (!builtIn) {
    // Set before the call, so a Register made from inside it passes straight through here instead
    // of starting the built-in registration again.
    builtIn = true;
    detail::RegisterRenderBindings();
  }
  return Entries();
}

// Walks from the type up through its bases, so a curve or resolver naming a base also fits derived
// types.
bool TypeNamed(const TypeInfo& type, std::string_view name) {
  for (const TypeInfo* t = &type; t != nullptr; t = t->base()) {
    if (name == t->name()) return true;
  }
  return false;
}

bool ResolveEnabled(Component& c, std::string_view property, BoundProperty& out) {
  auto* b = ComponentCast<Behaviour>(&c);
  if (b == nullptr || property != "enabled") return false;
  Handle<Behaviour> h(b);
  out.owner = Handle<Object>(b);
  out.get = [h] { return h && h->enabled() ? 1.0f : 0.0f; };
  out.set = [h](float v) {
    if (Behaviour* target = h.Get()) target->SetEnabled(AnimationBindings::IsOn(v));
  };
  return true;
}

}  // namespace

void AnimationBindings::Register(std::string typeName, Resolver resolver) {
  std::vector<Entry>& entries = Registry();
  entries.push_back({std::move(typeName), std::move(resolver)});
}

bool AnimationBindings::Resolve(GameObject& target, const CurveBinding& binding, BoundProperty& out) {
  if (binding.type == "GameObject") {
    if (binding.property != "active") return false;
    Handle<GameObject> h(&target);
    out.owner = Handle<Object>(&target);
    out.get = [h] { return h && h->activeSelf() ? 1.0f : 0.0f; };
    out.set = [h](float v) {
      if (GameObject* g = h.Get()) g->SetActive(IsOn(v));
    };
    return true;
  }
  for (const auto& owned : target.components()) {
    Component* c = owned.get();
    if (c->IsDestroyed() || !TypeNamed(c->GetType(), binding.type)) continue;
    const auto& entries = Registry();
    for (auto it = entries.rbegin(); it != entries.rend(); ++it) {
      if (TypeNamed(c->GetType(), it->typeName) && it->resolver(*c, binding.property, out)) return true;
    }
    // The first live component of a matching type settles the answer; a second one is not tried
    // when the property is unknown here.
    return ResolveEnabled(*c, binding.property, out);
  }
  return false;
}

}  // namespace engine
