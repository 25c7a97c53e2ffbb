#pragma once
// How clip curves reach properties other than the transform channels: a resolver per component
// type turns (component, property name) into a getter and setter of one float. Behaviours'
// "enabled" and GameObject "active" are built in; modules add their own types (renderers,
// materials, blend shapes) through Register.
#include <functional>
#include <string>
#include <string_view>

#include "engine/base/object.h"

namespace engine {

class Component;
class GameObject;
struct CurveBinding;

struct BoundProperty {
  std::function<float()> get;
  std::function<void(float)> set;
  Handle<Object> owner;  // nothing is written once it is gone

  explicit operator bool() const { return static_cast<bool>(set); }
};

class AnimationBindings {
 public:
  // Returns false when the property is not one this resolver knows.
  using Resolver = std::function<bool(Component& component, std::string_view property, BoundProperty& out)>;

  // For components of typeName and of types derived from it; later registrations are asked first.
  static void Register(std::string typeName, Resolver resolver);

  // Resolves a non-transform binding on target (the object the path led to). False when the
  // object has no such component or the property is unknown.
  static bool Resolve(GameObject& target, const CurveBinding& binding, BoundProperty& out);

  // True for "on" when a float drives a switch.
  static bool IsOn(float value) { return value > 0.5f; }
};

}  // namespace engine
