#include "engine/physics3d/detail/query_tree.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/physics3d/collider.h"
#include "engine/physics3d/mesh_collider.h"

namespace engine::detail {
namespace {

btVector3 Bt(const Vector3& v) { return {v.x, v.y, v.z}; }

bool SamePose(const Matrix4x4& a, const Matrix4x4& b) { return std::memcmp(&a, &b, sizeof(Matrix4x4)) == 0; }

// Slab test of the ray against the node's box grown by radius, entering within maxDistance.
bool RayReaches(const Ray& ray, const btDbvtVolume& v, float radius, float maxDistance, float& at) {
  float enter = 0.0f, leave = maxDistance;
  const btVector3& lo = v.Mins();
  const btVector3& hi = v.Maxs();
  for (int a = 0; a < 3; ++a) {
    const float o = ray.origin[a], d = ray.direction[a];
    const float l = lo[a] - radius, h = hi[a] + radius;
    if (d == 0.0f) {
      if (o < l || o > h) return false;
      continue;
    }
    float t1 = (l - o) / d, t2 = (h - o) / d;
    if (t1 > t2) std::swap(t1, t2);
    enter = std::max(enter, t1);
    leave = std::min(leave, t2);
    if (!(enter <= leave)) return false;
  }
  at = enter;
  return true;
}

}  // namespace

QueryTree& QueryTree::Get() {
  // Kept for the whole process, as the collider registry is: colliders may outlive any scope.
  static auto* tree = new QueryTree;
  return *tree;
}

void QueryTree::Add(Collider* c) {
  auto* e = new Entry;
  e->collider = c;
  e->order = nextOrder_++;
  c->queryEntry_ = e;
  Touch();
}

void QueryTree::Remove(Collider* c) {
  Entry* e = c->queryEntry_;
  if (e == nullptr) return;
  c->queryEntry_ = nullptr;
  if (e->meshCollider != nullptr) std::erase(meshes_, e);
  if (e->leaf != nullptr) tree_.remove(e->leaf);
  delete e;
}

void QueryTree::Refresh() {
  bool stale = shapeChanges_ != seenShapeChanges_ || Transform::anyChangeCount() != seenTransformChanges_;
  for (std::size_t i = 0; !stale && i < meshes_.size(); ++i) {
    const Mesh* m = meshes_[i]->meshCollider->sharedMesh();
    stale = m != meshes_[i]->mesh || (m != nullptr && m->version() != meshes_[i]->meshVersion);
  }
  if (!stale) return;
  seenShapeChanges_ = shapeChanges_;
  seenTransformChanges_ = Transform::anyChangeCount();
  for (Collider* c : Collider::All()) {
    if (c->queryEntry_ != nullptr) Place(*c->queryEntry_);
  }
  tree_.optimizeIncremental(1);
}

// A collider not on an object yet has no box; one on an inactive object or disabled keeps its
// box (the query's own filter leaves it out), so switching it back on needs no refresh.
void QueryTree::Place(Entry& e) {
  const Collider& c = *e.collider;
  const Transform* t = c.gameObject() != nullptr ? c.transform() : nullptr;
  if (t == nullptr) return;
  if (!e.kindKnown) {
    e.kindKnown = true;
    e.meshCollider = dynamic_cast<const MeshCollider*>(&c);
    if (e.meshCollider != nullptr) meshes_.push_back(&e);
  }
  const Mesh* mesh = e.meshCollider != nullptr ? e.meshCollider->sharedMesh() : nullptr;
  const std::uint32_t meshVersion = mesh != nullptr ? mesh->version() : 0u;
  const Matrix4x4& pose = t->localToWorldMatrix();
  const Vector3 scale = t->lossyScale();
  if (e.leaf != nullptr && c.shapeVersion() == e.shapeVersion && mesh == e.mesh && meshVersion == e.meshVersion &&
      SamePose(pose, e.pose) && scale == e.scale) {
    return;
  }
  e.shapeVersion = c.shapeVersion();
  e.mesh = mesh;
  e.meshVersion = meshVersion;
  e.pose = pose;
  e.scale = scale;
  Bounds box = c.WorldBounds();
  // A little slack, so that rounding never keeps out a collider the exact test would reach.
  const Vector3 size = box.size();
  box.Expand(1e-4f * (1.0f + std::max({std::fabs(size.x), std::fabs(size.y), std::fabs(size.z)})));
  btDbvtVolume volume = btDbvtVolume::FromMM(Bt(box.min()), Bt(box.max()));
  // A box that is not a number would hide its neighbours in the tree: make it reach everywhere
  // and leave the exact test to decide.
  if (!(volume.Mins() == volume.Mins()) || !(volume.Maxs() == volume.Maxs())) {
    volume = btDbvtVolume::FromMM(btVector3(-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT),
                                  btVector3(BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT));
  }
  if (e.leaf == nullptr) {
    e.leaf = tree_.insert(volume, &e);
  } else {
    tree_.update(e.leaf, volume);
  }
}

const std::vector<Collider*>& QueryTree::Sorted() {
  std::sort(found_.begin(), found_.end(), [](const Entry* a, const Entry* b) { return a->order < b->order; });
  result_.clear();
  for (const Entry* e : found_) result_.push_back(e->collider);
  return result_;
}

const std::vector<RayCandidate>& QueryTree::AlongRay(const Ray& ray, float maxDistance, float radius) {
  Refresh();
  along_.clear();
  stack_.clear();
  if (tree_.m_root != nullptr) stack_.push_back(tree_.m_root);
  while (!stack_.empty()) {
    const btDbvtNode* n = stack_.back();
    stack_.pop_back();
    float enter = 0.0f;
    if (!RayReaches(ray, n->volume, radius, maxDistance, enter)) continue;
    if (n->isleaf()) {
      const auto* e = static_cast<const Entry*>(n->data);
      along_.push_back({enter, e->order, e->collider});
    } else {
      stack_.push_back(n->childs[0]);
      stack_.push_back(n->childs[1]);
    }
  }
  std::sort(along_.begin(), along_.end(), [](const RayCandidate& a, const RayCandidate& b) {
    return a.enter != b.enter ? a.enter < b.enter : a.order < b.order;
  });
  return along_;
}

const std::vector<Collider*>& QueryTree::Overlapping(const Bounds& box) {
  Refresh();
  found_.clear();
  stack_.clear();
  const btDbvtVolume query = btDbvtVolume::FromMM(Bt(box.min()), Bt(box.max()));
  if (tree_.m_root != nullptr) stack_.push_back(tree_.m_root);
  while (!stack_.empty()) {
    const btDbvtNode* n = stack_.back();
    stack_.pop_back();
    if (!Intersect(n->volume, query)) continue;
    if (n->isleaf()) {
      found_.push_back(static_cast<Entry*>(n->data));
    } else {
      stack_.push_back(n->childs[0]);
      stack_.push_back(n->childs[1]);
    }
  }
  return Sorted();
}

}  // namespace engine::detail
