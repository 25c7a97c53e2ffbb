#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/skinned_mesh_renderer.h"
#include "engine/render/sprite_mask.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

Mesh* MeshFilter::mesh() {
  Mesh* current = mesh_.Get();
  if (current == nullptr || current == copy_.get()) return current;
  auto copy = std::make_unique<Mesh>(current->name());
  copy->SetIndexFormat(current->indexFormat());
  copy->SetVertices(current->vertices());
  copy->SetNormals(current->normals());
  copy->SetTangents(current->tangents());
  copy->SetUVs(current->uv());
  copy->SetUV2s(current->uv2());
  copy->SetColors(current->colors());
  copy->SetSubMeshCount(current->subMeshCount());
  for (int i = 0; i < current->subMeshCount(); ++i) copy->SetTriangles(current->GetTriangles(i), i, false);
  copy->SetBoneWeights(current->boneWeights());
  copy->SetBindposes(current->bindposes());
  for (const BlendShape& shape : current->blendShapes()) {
    for (const BlendShapeFrame& f : shape.frames) {
      copy->AddBlendShapeFrame(shape.name, f.weight, f.deltaVertices, f.deltaNormals);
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

std::vector<Transform*> SkinnedMeshRenderer::bones() const {
  std::vector<Transform*> out;
  out.reserve(bones_.size());
  for (const auto& b : bones_) out.push_back(b.Get());
  return out;
}

void SkinnedMeshRenderer::SetBones(const std::vector<Transform*>& bones) { bones_.assign(bones.begin(), bones.end()); }

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
  if (index < 0 || static_cast<std::size_t>(index) >= weights_.size()) return 0.0f;
  return weights_[static_cast<std::size_t>(index)];
}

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

Matrix4x4 SkinnedMeshRenderer::BoundsSpace() const {
  if (const Transform* root = rootBone()) return root->localToWorldMatrix();
  return Renderer::BoundsSpace();
}

Bounds SpriteRenderer::LocalBounds() const {
  const Sprite* s = sprite();
  if (s == nullptr) return {};
  Bounds b = s->bounds();
  if (flipX_) b.center.x = -b.center.x;
  if (flipY_) b.center.y = -b.center.y;
  return b;
}

Bounds SpriteMask::LocalBounds() const {
  const Sprite* s = sprite();
  return s != nullptr ? s->bounds() : Bounds{};
}

}  // namespace engine
