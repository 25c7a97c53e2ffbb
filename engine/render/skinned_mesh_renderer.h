#pragma once
// A mesh deformed by bones and blend shapes. Headless it keeps the state the logic reads and
// writes: bones, root bone, shared mesh, blend-shape weights (0..100, one per mesh shape).
// Bounds: set localBounds are in the root bone's space (else the object's). Without them the
// world bounds follow the posed bones: each bone's share of the vertices (blend shapes at any
// weight included) carried by that bone as skinning does, so culling sees the animated pose.
#include <vector>

#include "engine/base/text.h"
#include "engine/object/transform.h"
#include "engine/render/mesh.h"
#include "engine/render/renderer.h"

namespace engine {

enum class SkinQuality { Auto = 0, Bone1 = 1, Bone2 = 2, Bone4 = 4 };
ENGINE_ENUM_NAMES(SkinQuality, {SkinQuality::Auto, "Auto"}, {SkinQuality::Bone1, "Bone1"},
                  {SkinQuality::Bone2, "Bone2"}, {SkinQuality::Bone4, "Bone4"})

class SkinnedMeshRenderer : public Renderer {
  ENGINE_OBJECT(SkinnedMeshRenderer, Renderer)

 public:
  SkinnedMeshRenderer() = default;

  Mesh* sharedMesh() const { return mesh_.Get(); }
  void SetSharedMesh(Mesh* mesh) { mesh_ = mesh; }
  std::vector<Transform*> bones() const;
  void SetBones(const std::vector<Transform*>& bones);
  Transform* rootBone() const { return rootBone_.Get(); }
  void SetRootBone(Transform* bone) { rootBone_ = bone; }

  // 0 when the index is outside the mesh's shapes.
  float GetBlendShapeWeight(int index) const;
  // Clamped to 0..100; an index outside the mesh's shapes is refused with an error.
  void SetBlendShapeWeight(int index, float weight);
  const std::vector<float>& blendShapeWeights() const { return weights_; }

  SkinQuality quality() const { return quality_; }
  void SetQuality(SkinQuality q) { quality_ = q; }
  bool updateWhenOffscreen() const { return updateWhenOffscreen_; }
  void SetUpdateWhenOffscreen(bool on) { updateWhenOffscreen_ = on; }
  bool skinnedMotionVectors() const { return skinnedMotionVectors_; }
  void SetSkinnedMotionVectors(bool on) { skinnedMotionVectors_ = on; }

  // The explicit local bounds, else the mesh's.
  Bounds localBounds() const;
  void SetLocalBounds(const Bounds& b) { localBounds_ = b, hasLocalBounds_ = true; }
  Bounds LocalBounds() const override { return localBounds(); }
  Bounds bounds() const override;

  template <class V>
  void Visit(V& v) {
    Renderer::Visit(v);
    v("sharedMesh", mesh_);
    v("bones", bones_);
    v("rootBone", rootBone_);
    v("blendShapeWeights", weights_);
    v("quality", quality_);
    v("updateWhenOffscreen", updateWhenOffscreen_);
    v("skinnedMotionVectors", skinnedMotionVectors_);
  }

 protected:
  Matrix4x4 BoundsSpace() const override;
  bool HasContent() const override { return sharedMesh() != nullptr; }

 private:
  Handle<Mesh> mesh_;
  std::vector<Handle<Transform>> bones_;
  Handle<Transform> rootBone_;
  std::vector<float> weights_;
  SkinQuality quality_ = SkinQuality::Auto;
  bool updateWhenOffscreen_ = false;
  bool skinnedMotionVectors_ = true;
  Bounds localBounds_;
  bool hasLocalBounds_ = false;

  // The mesh-space box of the vertices each bone moves (the last entry: unweighted ones, moved
  // by the object), made again when the mesh changes.
  struct BoneBoxes {
    InstanceId mesh = 0;
    std::uint32_t version = 0;
    std::vector<Bounds> boxes;
    std::vector<char> used;  // 1: the bone moves some vertex
  };
  const BoneBoxes& BoxesOf(const Mesh& mesh) const;
  mutable BoneBoxes boxes_;
};

}  // namespace engine
