/*
 * Stores each pose relative to the parent and derives the world pose on demand. Setters write
 * local fields and MarkDirty flags the subtree; a world read runs Recompute, which climbs until it
 * meets a clean ancestor. World-space setters first convert their input into the parent's space.
 * Parent and child links live in GameObject, so reparenting moves owning pointers between child
 * lists and scene roots, then refreshes pose and active state.
 */
#include "engine/object/transform.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/object/scene.h"

namespace engine {
namespace {


// A parent scale of 0 on an axis cannot be undone, so the value passes through undivided: 3 over 0
// gives 3 rather than infinity.
float SafeDivide(float a, float b) { return b == 0.0f ? a : a / b; }

}  // namespace

void Transform::SetLocalPosition(const Vector3& p) {
  localPosition_ = p;
  MarkDirty();
}
void Transform::SetLocalRotation(const Quaternion& q) {
  // Kept at unit length because Rotate multiplies onto the stored value, and rounding would
  // otherwise add up over many calls.
  localRotation_ = q.Normalized();
  MarkDirty();
}
void Transform::SetLocalScale(const Vector3& s) {
  localScale_ = s;
  MarkDirty();
}
void Transform::SetLocalPositionAndRotation(const Vector3& p, const Quaternion& q) {
  localPosition_ = p;
  localRotation_ = q.Normalized();
  MarkDirty();
}

void Transform::MarkDirty() {
  // Both counts move before the early return, so a repeated write to a transform that is already
  // dirty still registers here.
  ++anyChangeCount_;
  ++changes_;
  // A descendant still dirty from an earlier change has not been read since: its count moved then.
  if (dirty_ && hasChanged_) return;  // descendants are dirty whenever this one is
  // Also reached when the transform is still dirty but hasChanged_ is down, so that the flag goes
  // up again.
  dirty_ = true;
  hasChanged_ = true;
  for (const auto& child : gameObject()->children_) child->transform_->MarkDirty();
}

void Transform::Recompute() const {
  if (!dirty_) return;
  const Matrix4x4 local = Matrix4x4::TRS(localPosition_, localRotation_, localScale_);
  if (const Transform* p = parent()) {
    // Reading the parent's matrix brings the parent up to date first. Local applies before parent:
    // under an unrotated parent at (10, 0, 0) with scale 2, local (1, 0, 0) lands at (12, 0, 0).
    localToWorld_ = p->localToWorldMatrix() * local;
    // Rotation is multiplied separately instead of being extracted from the matrix, so scale does
    // not disturb it.
    worldRotation_ = (p->rotation() * localRotation_).Normalized();
  } else {
    localToWorld_ = local;
    worldRotation_ = localRotation_;
  }
  dirty_ = false;
}

// The reference points at the cache, whose content changes with a later recompute; copy it to keep
// an old pose.
const Matrix4x4& Transform::localToWorldMatrix() const {
  Recompute();
  return localToWorld_;
}

Vector3 Transform::position() const { return localToWorldMatrix().GetPosition(); }

Quaternion Transform::rotation() const {
  Recompute();
  return worldRotation_;
}

Vector3 Transform::lossyScale() const {
  const Transform* p = parent();
  // Multiplies local scales per axis and ignores rotation: 2 over 3 on x gives 6 even if the child
  // is turned.
  return p != nullptr ? Vector3::Scale(p->lossyScale(), localScale_) : localScale_;
}

void Transform::SetPosition(const Vector3& p) {
  const Transform* parentT = parent();
  // Reverses the parent's transform: with the parent at (10, 0, 0) and scale 2, world (12, 0, 0)
  // is stored as local (1, 0, 0).
  localPosition_ = parentT != nullptr ? parentT->InverseTransformPoint(p) : p;
  MarkDirty();
}

void Transform::SetRotation(const Quaternion& q) {
  const Transform* parentT = parent();
  // World is parent times local, so local is the inverse parent times world: 120 degrees about Y
  // under a parent at 90 stores 30.
  localRotation_ = (parentT != nullptr ? Quaternion::Inverse(parentT->rotation()) * q : q).Normalized();
  MarkDirty();
}

void Transform::SetPositionAndRotation(const Vector3& p, const Quaternion& q) {
  SetPosition(p);
  SetRotation(q);
}

Vector3 Transform::InverseTransformPoint(const Vector3& p) const {
  return worldToLocalMatrix().MultiplyPoint3x4(p);
}

void Transform::Translate(const Vector3& delta, Space space) {
  SetPosition(position() + (space == Space::Self ? TransformDirection(delta) : delta));
}

void Transform::Rotate(const Vector3& eulerDegrees, Space space) {
  const Quaternion q = Quaternion::Euler(eulerDegrees);
  if (space == Space::Self) {
    // Multiplying on the right turns about the transform's own axes; the world branch multiplies
    // on the left to turn about world axes.
    SetLocalRotation(localRotation_ * q);
  } else {
    SetRotation(q * rotation());
  }
}

void Transform::Rotate(const Vector3& axis, float degrees, Space space) {
  const Quaternion q = Quaternion::AngleAxis(degrees, axis);
  if (space == Space::Self) {
    SetLocalRotation(localRotation_ * q);
  } else {
    SetRotation(q * rotation());
  }
}

void Transform::RotateAround(const Vector3& point, const Vector3& axis, float degrees) {
  const Quaternion q = Quaternion::AngleAxis(degrees, axis);
  // Swings the offset from the pivot: half a turn about Y around (5, 0, 0) takes (7, 0, 0) to (3,
  // 0, 0). The rotation below then turns the object by the same amount.
  SetPosition(point + q * (position() - point));
  SetRotation(q * rotation());
}

void Transform::LookAt(const Vector3& target, const Vector3& up) {
  const Vector3 forwardDir = target - position();
  // Closer than 1e-6 units there is no usable direction, so the rotation is left alone.
  if (forwardDir.SqrMagnitude() < 1e-12f) return;
  SetRotation(Quaternion::LookRotation(forwardDir, up));
}

// ---- hierarchy ------------------------------------------------------------------------------

Transform* Transform::parent() const {
  GameObject* p = gameObject()->parent_;
  return p != nullptr ? p->transform_ : nullptr;
}

Transform* Transform::root() const {
  const Transform* t = this;
  while (Transform* p = t->parent()) t = p;
  return const_cast<Transform*>(t);
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
  GameObject* g = gameObject();
  GameObject* np = newParent != nullptr ? newParent->gameObject() : nullptr;
  if (np == g->parent_) return;
  // IsChildOf counts the transform itself, so this also refuses making an object its own parent.
  if (newParent != nullptr && newParent->IsChildOf(this)) {
    Debug::LogError("SetParent: '" + g->name() + "' cannot become a child of its own descendant");
    return;
  }
  // The world pose must be read before the links change, since these getters climb through the
  // current parent.
  const Vector3 worldPos = position();
  const Quaternion worldRot = rotation();
  const Vector3 worldScale = lossyScale();

  std::unique_ptr<GameObject> owned;
  if (GameObject* old = g->parent_) {
    auto& siblings = old->children_;
    auto it = std::find_if(siblings.begin(), siblings.end(), [&](const auto& p) { return p.get() == g; });
    // Only the owning pointer moves, so g stays valid; the emptied slot is erased at once.
    owned = std::move(*it);
    siblings.erase(it);
  } else {
    owned = g->scene_->Take(g);
  }
  if (np != nullptr) {
    auto setScene = [](auto& self, GameObject& o, Scene* s) -> void {
      o.scene_ = s;
      for (auto& c : o.children_) self(self, *c, s);
    };
    // The new parent may belong to another scene, so the whole subtree takes over its scene. For a
    // new root, Adopt does this.
    setScene(setScene, *g, np->scene_);
    g->parent_ = np;
    np->children_.push_back(std::move(owned));
  } else {
    Scene* scene = g->scene_ != nullptr ? g->scene_ : &Runtime::Current().activeScene();
    scene->Adopt(std::move(owned));
  }
  // When false, the local values are kept and the object moves with its new parent's frame.
  if (worldPositionStays) {
    if (newParent != nullptr) {
      localPosition_ = newParent->InverseTransformPoint(worldPos);
      localRotation_ = (Quaternion::Inverse(newParent->rotation()) * worldRot).Normalized();
      const Vector3 ps = newParent->lossyScale();
      // Per-axis division: world scale 6 under a parent scale of 2 stores 3.
      localScale_ = {SafeDivide(worldScale.x, ps.x), SafeDivide(worldScale.y, ps.y), SafeDivide(worldScale.z, ps.z)};
    } else {
      localPosition_ = worldPos;
      localRotation_ = worldRot;
      localScale_ = worldScale;
    }
  }
  dirty_ = false;  // force the walk: the whole subtree moved
  MarkDirty();
  // Done last because it can run callbacks, which then see the finished links and pose.
  g->RefreshHierarchyActive(np != nullptr ? np->activeInHierarchy_ : true);
}

int Transform::childCount() const { return static_cast<int>(gameObject()->children_.size()); }

Transform* Transform::GetChild(int index) const {
  const auto& c = gameObject()->children_;
  // Destroyed children still in the list keep their index and are counted by childCount, while
  // Find skips them.
  if (index < 0 || static_cast<std::size_t>(index) >= c.size()) return nullptr;
  return c[static_cast<std::size_t>(index)]->transform_;
}

// Descends one name per step: "a/b" picks child a, then its child b. The first match is taken
// without backtracking, a miss gives null, and an empty path returns this transform.
Transform* Transform::Find(std::string_view path) const {
  const Transform* current = this;
  while (!path.empty() && current != nullptr) {
    const std::size_t slash = path.find('/');
    const std::string_view part = path.substr(0, slash);
    const Transform* next = nullptr;
    for (const auto& child : current->gameObject()->children_) {
      if (!child->IsDestroyed() && child->name() == part) {
        next = child->transform_;
        break;
      }
    }
    current = next;
    path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
  }
  return const_cast<Transform*>(current);
}

int Transform::GetSiblingIndex() const {
  const GameObject* g = gameObject();
  if (g->parent_ != nullptr) {
    const auto& s = g->parent_->children_;
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (s[i].get() == g) return static_cast<int>(i);
    }
  } else if (g->scene_ != nullptr) {
    const auto& s = g->scene_->roots_;
    for (std::size_t i = 0; i < s.size(); ++i) {
      if (s[i].get() == g) return static_cast<int>(i);
    }
  }
  return 0;
}

void Transform::SetSiblingIndex(int index) {
  GameObject* g = gameObject();
  auto& list = g->parent_ != nullptr ? g->parent_->children_ : g->scene_->roots_;
  auto it = std::find_if(list.begin(), list.end(), [&](const auto& p) { return p.get() == g; });
  if (it == list.end()) return;
  std::unique_ptr<GameObject> owned = std::move(*it);
  list.erase(it);
  // The index applies to the list after removal: moving A to 1 in [A, B, C] gives [B, A, C].
  // Negative values go to the front, large ones to the end.
  const std::size_t at = std::min<std::size_t>(static_cast<std::size_t>(std::max(index, 0)), list.size());
  list.insert(list.begin() + static_cast<std::ptrdiff_t>(at), std::move(owned));
}

// Includes the transform itself; a null ancestor gives false, because the loop ends before
// comparing null.
bool Transform::IsChildOf(const Transform* ancestor) const {
  for (const Transform* t = this; t != nullptr; t = t->parent()) {
    if (t == ancestor) return true;
  }
  return false;
}

// Taking the last child each time avoids shifting the others. World poses are kept, and the new
// roots are appended in reverse: [A, B, C] arrive as C, B, A.
void Transform::DetachChildren() {
  while (childCount() > 0) GetChild(childCount() - 1)->SetParent(nullptr, true);
}

}  // namespace engine
