#pragma once
// Copies of live objects and of templates. A copy takes every component with the fields its
// class declares (Visit); references to objects and components inside the copied subtree point
// to their copies, references outside stay. The name is kept as it is. Wake and enable run
// inside the call (when the copy is active in the hierarchy); Start comes at the next flush.
// Components of unregistered classes cannot be copied: they are left out with an error.
// A live original also hands over what it set at run time (Component::CopyLiveStateFrom): a
// renderer's own material copies become the copy's own copies, clips added to a clip player
// come along with their state settings.
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/object/component.h"
#include "engine/object/game_object.h"

namespace engine {

class Template;
class Transform;

// Under parent (local pose kept) or, without one, at the root of the active scene at the
// original's world pose. Null (error logged) for a destroyed original.
GameObject* Instantiate(const GameObject* original, Transform* parent = nullptr);
// At a world pose.
GameObject* Instantiate(const GameObject* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);
// A template's root: under parent with the template's local pose, or at the root.
GameObject* Instantiate(const Template* original, Transform* parent = nullptr);
GameObject* Instantiate(const Template* original, const Vector3& position, const Quaternion& rotation,
                        Transform* parent = nullptr);

// The copy's counterpart of a component: its object is copied and the matching component
// (same type, same position among that type) is returned.
Component* InstantiateComponent(const Component* original, Transform* parent = nullptr);
template <class T>
  requires std::is_base_of_v<Component, T>
T* Instantiate(const T* original, Transform* parent = nullptr) {
  return static_cast<T*>(InstantiateComponent(original, parent));
}

}  // namespace engine
