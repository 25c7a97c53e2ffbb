/*
 * Resets and copies poses, and searches a hierarchy by object name. The recursive searches all go
 * through Walk with a different name test: First stops it at one hit, while
 * FindAllMatchingRecursively lets it collect every hit. FindMatchingInChildren has its own loop
 * because it looks at direct children only.
 */
#include "framework/util/transform_extensions.h"

#include <functional>
#include <string>

#include "engine/object/game_object.h"

namespace zanthe {
namespace {

using engine::Transform;
using Test = std::function<bool(const std::string&)>;

const std::string& NameOf(const Transform& t) { return t.gameObject()->name(); }

// Depth first, parent before children; stops at the first hit unless all is set.
bool Walk(Transform& t, bool testThis, const Test& test, bool all, std::vector<Transform*>& out) {
  // Ends the walk for this whole subtree, and comes before NameOf, which dereferences the game
  // object.
  if (t.IsDestroyed()) return false;
  if (testThis && test(NameOf(t))) {
    out.push_back(&t);
    if (!all) return true;
  }
  for (int i = 0; i < t.childCount(); ++i) {
    Transform* child = t.GetChild(i);
    // The result only signals an early stop. With all set it is false even after hits, so callers
    // read out instead.
    if (child != nullptr && Walk(*child, true, test, all, out) && !all) return true;
  }
  return false;
}

Transform* First(Transform& t, bool includeThis, const Test& test) {
  std::vector<Transform*> found;
  Walk(t, includeThis, test, false, found);
  return found.empty() ? nullptr : found.front();
}

}  // namespace

void TransformExtensions::ResetToPivot(Transform& trans) {
  trans.SetLocalPosition(engine::Vector3::Zero());
  trans.SetLocalScale(engine::Vector3::One());
  trans.SetLocalRotation(engine::Quaternion::Identity());
}

void TransformExtensions::ParentAndReset(Transform& trans, Transform* parent) {
  // Reparenting comes first so that the local values written by the reset are relative to the new
  // parent.
  trans.SetParent(parent);
  ResetToPivot(trans);
}

void TransformExtensions::CopyTR(Transform& trans, const Transform& transToCopy) {
  trans.SetPositionAndRotation(transToCopy.position(), transToCopy.rotation());
}

Transform* TransformExtensions::FindRecursively(Transform& trans, std::string_view name,
                                                bool includeThisTransform) {
  // The lambda keeps a view of name, not a copy; that is enough because the walk ends before this
  // call returns.
  return First(trans, includeThisTransform, [name](const std::string& n) { return n == name; });
}

Transform* TransformExtensions::FindMatchingInChildren(Transform& trans,
                                                       const engine::Regex* expression) {
  if (expression == nullptr) return nullptr;
  for (int i = 0; i < trans.childCount(); ++i) {
    Transform* child = trans.GetChild(i);
    if (child != nullptr && !child->IsDestroyed() &&
        engine::RegexSearch(*expression, NameOf(*child))) {
      return child;
    }
  }
  return nullptr;
}

Transform* TransformExtensions::FindMatchingRecursively(Transform& trans,
                                                        const engine::Regex* expression,
                                                        bool includeThisTransform) {
  if (expression == nullptr) return nullptr;
  return First(trans, includeThisTransform,
               [expression](const std::string& n) { return engine::RegexSearch(*expression, n); });
}

std::vector<Transform*> TransformExtensions::FindAllMatchingRecursively(
    Transform& trans, const engine::Regex* expression, bool includeThisTransform) {
  std::vector<Transform*> found;
  if (expression == nullptr) return found;
  Walk(trans, includeThisTransform,
       [expression](const std::string& n) { return engine::RegexSearch(*expression, n); }, true,
       found);
  return found;
}

}  // namespace zanthe
