#pragma once
// Blends sampled clips into the properties of one object tree and writes the result; shared by
// the clip player and the animator.
//
// A frame: BeginFrame, then per layer from the highest priority down BeginLayer, Add..., EndLayer;
// AddAdditive at any point; Apply writes. Inside a layer the weights of a channel are normalised
// when they sum above 1; a layer takes its share of the weight the layers above left over, and
// whatever is left at the end goes to the channel's default (its value when first bound).
// Additive clips add their change from their own first frame on top. Channels no clip touched
// this frame are not written.
#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/animation/animation_binding.h"
#include "engine/animation/animation_clip.h"
#include "engine/math/quaternion.h"
#include "engine/math/vector3.h"
#include "engine/object/component.h"

namespace engine {

class GameObject;
class Transform;

// Where a clip may apply: each entry covers its transform and, when recursive, everything below.
// An empty mask covers everything.
class TransformMask {
 public:
  void Add(Transform* transform, bool recursive = true);
  void Remove(Transform* transform);
  bool empty() const { return entries_.empty(); }
  bool Allows(const Transform* transform) const;
  // The same mask with transforms that have a copy in `copies` replaced by it.
  TransformMask Remapped(const RemapTable& copies) const;

 private:
  std::vector<std::pair<Handle<Transform>, bool>> entries_;
};

// A clip's curves resolved against one tree (built and cached by PoseMixer::Bind).
struct ClipBinding {
  struct Scalar {
    const AnimationCurve* curve;
    int channel;
  };
  struct Rotation {
    const AnimationCurve* curves[4];  // x, y, z(, w); null where the clip has no curve
    bool euler;
    int channel;
  };
  Handle<AnimationClip> clip;
  std::uint32_t version = 0;
  std::vector<Scalar> scalars;
  std::vector<Rotation> rotations;
};

class PoseMixer {
 public:
  PoseMixer();
  ~PoseMixer();
  PoseMixer(const PoseMixer&) = delete;
  PoseMixer& operator=(const PoseMixer&) = delete;

  void SetRoot(GameObject* root);
  // Forgets every binding and default (the tree changed).
  void Rebind();
  // The clip bound to the tree, rebuilt when the clip changed; null for a missing clip.
  const ClipBinding* Bind(const AnimationClip* clip);

  void BeginFrame();
  void BeginLayer();
  void Add(const ClipBinding& binding, float time, float weight, const TransformMask* mask = nullptr);
  void EndLayer();
  void AddAdditive(const ClipBinding& binding, float time, float weight, const TransformMask* mask = nullptr);
  void Apply();

 private:
  struct TransformEntry;
  struct Channel;
  struct RotationChannel;

  int TransformIndex(Transform* transform);
  int ScalarChannel(const CurveBinding& binding, Transform* at);
  int RotationChannelFor(Transform* at);
  void BuildBinding(const AnimationClip& clip, ClipBinding& out);
  Quaternion SampleRotation(const ClipBinding::Rotation& r, float time) const;
  bool Masked(const TransformMask* mask, int transformIndex) const;
  Channel& TouchScalar(int index);
  RotationChannel& TouchRotation(int index);

  Handle<GameObject> root_;
  std::vector<TransformEntry> transforms_;
  std::vector<Channel> channels_;
  std::vector<RotationChannel> rotations_;
  std::unordered_map<std::string, int> channelIndex_;
  std::vector<std::unique_ptr<ClipBinding>> bindings_;
  std::vector<int> frameScalars_, frameRotations_, layerScalars_, layerRotations_;
  std::uint32_t frame_ = 0;
  std::uint32_t layer_ = 0;
};

}  // namespace engine
