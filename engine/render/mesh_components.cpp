/*
 * Decides which mesh and what bounds the mesh, skinned and sprite components report. A mesh
 * renderer looks up the filter on its own object each time, so a filter that has switched to a
 * private copy is picked up at once. For a skinned mesh, boxes are gathered per bone in mesh space
 * and cached, then each bounds query carries them through the current bone matrices and joins the
 * results. That keeps the walk over the vertices out of ordinary queries, which cost one box per
 * used bone. Components with nothing to show return a default box.
 */
#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/world_bounds.h"

namespace engine {

// Returns the current mesh unchanged when there is none or when it is already this filter's copy.
// Otherwise it builds a copy field by field. If another mesh was assigned after an earlier copy, a
// new copy is made and the move into copy_ frees the old one, so pointers to the earlier copy must
// not be kept.
Mesh* MeshFilter::mesh() {
  Mesh* current = mesh_.Get();
  if (current == nullptr || current == copy_.get()) return current;
  auto copy = std::make_unique<Mesh>(current->name());
  // The format has to come before the vertices, since a 16-bit mesh refuses more than 65535 of
  // them. The vertices in turn come before the attributes, whose counts are checked against them.
  copy->SetIndexFormat(current->indexFormat());
  copy->SetVertices(current->vertices());
  copy->SetNormals(current->normals());
  copy->SetTangents(current->tangents());
  copy->SetUVs(current->uv());
  copy->SetUV2s(current->uv2());
  copy->SetColors(current->colors());
  // Setting the count first keeps empty sub-meshes at the end of the list. Bounds are not
  // recalculated per sub-mesh because the source's own bounds are copied below, including ones set
  // by hand.
  copy->SetSubMeshCount(current->subMeshCount());
  for (int i = 0; i < current->subMeshCount(); ++i) copy->SetTriangles(current->GetTriangles(i), i, false);
  copy->SetBoneWeights(current->boneWeights());
  copy->SetBindposes(current->bindposes());
  for (const BlendShape& shape : current->blendShapes()) {
    for (const BlendShapeFrame& f : shape.frames) {
      copy->AddBlendShapeFrame(shape.name, f.weight, f.deltaVertices, f.deltaNormals, f.deltaTangents);
    }
  }
  copy->SetBounds(current->bounds());
  // Destroy on the copy frees it here; the filter then has no mesh.
  copy->SetRelease([this] { copy_.reset(); });
  copy_ = std::move(copy);
  mesh_ = copy_.get();
  return copy_.get();
}

Mesh* MeshRenderer::DrawnMesh() const {
  if (gameObject() == nullptr) return nullptr;
  const MeshFilter* filter = gameObject()->GetComponent<MeshFilter>();
  return filter != nullptr ? filter->sharedMesh() : nullptr;
}

Bounds MeshRenderer::LocalBounds() const {
  const Mesh* m = DrawnMesh();
  return m != nullptr ? m->bounds() : Bounds{};
}

// Entries may be null. They keep their places because bone weights and bind poses refer to bones
// by position.
std::vector<Transform*> SkinnedMeshRenderer::bones() const {
  std::vector<Transform*> out;
  out.reserve(bones_.size());
  for (const auto& b : bones_) out.push_back(b.Get());
  return out;
}

void SkinnedMeshRenderer::SetBones(const std::vector<Transform*>& bones) { bones_.assign(bones.begin(), bones.end()); }

// An index past the stored weights reads as 0, because the list grows only when a weight is set.
float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= weights_.size()) return 0.0f;
  return weights_[static_cast<std::size_t>(index)];
}

// The index is checked against the current mesh, so weights can be set only once a mesh with blend
// shapes is assigned. Weights are held to 0..100: 150 becomes 100 and -5 becomes 0. NaN is tested
// separately because std::clamp would let it through.
void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
  const int count = sharedMesh() != nullptr ? sharedMesh()->blendShapeCount() : 0;
  if (index < 0 || index >= count) {
    Debug::LogError("SetBlendShapeWeight: no blend shape " + std::to_string(index) + " on '" +
                    (gameObject() ? gameObject()->name() : std::string()) + "'");
    return;
  }
  if (weights_.size() < static_cast<std::size_t>(count)) weights_.resize(static_cast<std::size_t>(count), 0.0f);
  weights_[static_cast<std::size_t>(index)] = std::isnan(weight) ? 0.0f : std::clamp(weight, 0.0f, 100.0f);
}

Bounds SkinnedMeshRenderer::localBounds() const {
  if (hasLocalBounds_) return localBounds_;
  return sharedMesh() != nullptr ? sharedMesh()->bounds() : Bounds{};
}

namespace {

// The per-axis reach of a vertex over every blend shape at any weight (shapes add up).
void BlendReach(const Mesh& mesh, std::vector<Vector3>& lo, std::vector<Vector3>& hi) {
  lo.assign(mesh.vertices().size(), Vector3::Zero());
  hi.assign(mesh.vertices().size(), Vector3::Zero());
  for (const BlendShape& shape : mesh.blendShapes()) {
    for (std::size_t v = 0; v < lo.size(); ++v) {
      Vector3 low, high;
      for (const BlendShapeFrame& f : shape.frames) {
        if (v >= f.deltaVertices.size()) continue;
        low = Vector3::Min(low, f.deltaVertices[v]);
        high = Vector3::Max(high, f.deltaVertices[v]);
      }
      lo[v] += low;
      hi[v] += high;
    }
  }
}

// Joins the box spanning lo to hi into box. The used flag makes the first box replace the default
// one, which would otherwise pull the origin into the result.
void Grow(Bounds& box, char& used, const Vector3& lo, const Vector3& hi) {
  const Bounds b((lo + hi) * 0.5f, hi - lo);
  if (used) box.Encapsulate(b);
  else box = b, used = 1;
}

}  // namespace

// Returns mesh-space boxes, one per bone plus a last one for vertices without a positive weight.
// They are rebuilt when the mesh, its version or the number of bones differs; bone movement does
// not matter here. The caller must have checked that there is one bone weight per vertex, since
// weights[v] is read unchecked. The reference points at the cache, which the next rebuild
// overwrites.
const SkinnedMeshRenderer::BoneBoxes& SkinnedMeshRenderer::BoxesOf(const Mesh& mesh) const {
  const std::size_t bones = bones_.size();
  if (boxes_.mesh == mesh.GetInstanceID() && boxes_.version == mesh.version() && boxes_.boxes.size() == bones + 1) {
    return boxes_;
  }
  boxes_ = {mesh.GetInstanceID(), mesh.version(), std::vector<Bounds>(bones + 1), std::vector<char>(bones + 1, 0)};
  std::vector<Vector3> lo, hi;
  BlendReach(mesh, lo, hi);
  const auto& weights = mesh.boneWeights();
  const auto& vertices = mesh.vertices();
  for (std::size_t v = 0; v < vertices.size(); ++v) {
    const Vector3 a = vertices[v] + lo[v], b = vertices[v] + hi[v];
    const BoneWeight& w = weights[v];
    const int index[4] = {w.boneIndex0, w.boneIndex1, w.boneIndex2, w.boneIndex3};
    const float weight[4] = {w.weight0, w.weight1, w.weight2, w.weight3};
    bool any = false;
    for (int k = 0; k < 4; ++k) {
      // Any positive weight puts the whole vertex in that bone's box, however small the weight.
      // With weights summing to 1 the skinned point lies between the places its bones would put
      // it, so the joined boxes contain it.
      if (weight[k] <= 0.0f) continue;
      // Skinning reads an index past the bones as bone 0.
      const std::size_t bone = index[k] >= 0 && static_cast<std::size_t>(index[k]) < bones ? static_cast<std::size_t>(index[k]) : 0;
      Grow(boxes_.boxes[bone], boxes_.used[bone], a, b);
      any = true;
    }
    if (!any) Grow(boxes_.boxes[bones], boxes_.used[bones], a, b);
  }
  return boxes_;
}

// Uses the per-bone boxes only for a mesh that has bones, bind poses and a weight entry per
// vertex; an explicit local box takes precedence and goes through the base class.
Bounds SkinnedMeshRenderer::bounds() const {
  const Mesh* mesh = sharedMesh();
  const bool skinned = mesh != nullptr && !bones_.empty() && !mesh->bindposes().empty() &&
                       mesh->boneWeights().size() == mesh->vertices().size() && !mesh->vertices().empty();
  if (hasLocalBounds_ || !skinned) return Renderer::bounds();
  const BoneBoxes& b = BoxesOf(*mesh);
  const Matrix4x4 own = transform() != nullptr ? transform()->localToWorldMatrix() : Matrix4x4::Identity();
  const auto& bindposes = mesh->bindposes();
  Bounds world;
  bool first = true;
  for (std::size_t i = 0; i < b.boxes.size(); ++i) {
    if (!b.used[i]) continue;
    const Transform* bone = i < bones_.size() ? bones_[i].Get() : nullptr;
    const Matrix4x4 bind = i < bindposes.size() ? bindposes[i] : Matrix4x4::Identity();
    // The bind pose takes mesh space to bone space, then the bone's matrix takes it to the world.
    // The extra last slot holds unweighted vertices, which follow the renderer's own matrix with
    // no bind pose. A null bone is replaced by that same matrix.
    const Matrix4x4 pose = i == bones_.size() ? own : (bone != nullptr ? bone->localToWorldMatrix() : own) * bind;
    const Bounds one = TransformBounds(pose, b.boxes[i]);
    if (first) world = one, first = false;
    else world.Encapsulate(one);
  }
  return world;
}

// With a root bone, local bounds are read in that bone's space, so they follow the skeleton
// instead of the renderer's object.
Matrix4x4 SkinnedMeshRenderer::BoundsSpace() const {
  if (const Transform* root = rootBone()) return root->localToWorldMatrix();
  return Renderer::BoundsSpace();
}

Bounds SpriteRenderer::LocalBounds() const {
  const Sprite* s = sprite();
  if (s == nullptr) return {};
  Bounds b = s->bounds();
  // Flipping mirrors the box about the local origin, so only the centre changes sign and the size
  // stays: a centre x of 0.3 becomes -0.3.
  if (flipX_) b.center.x = -b.center.x;
  if (flipY_) b.center.y = -b.center.y;
  return b;
}

Bounds SpriteMask::LocalBounds() const {
  const Sprite* s = sprite();
  return s != nullptr ? s->bounds() : Bounds{};
}

}  // namespace engine
