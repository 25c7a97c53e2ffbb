/*
 * Turns sampled curves into one blended pose and writes it to the object tree. Bind maps a clip's
 * curves to channels, which clips share when they drive the same property, and Add and AddAdditive
 * accumulate into those channels. The counters frame_ and layer_ serve as stamps: a channel resets
 * itself when first touched in a new frame or layer, so idle channels need no clearing. EndLayer
 * folds the layer's sums into the frame's result; Apply adds the default's share and writes
 * transforms before other properties. Indices into the tables hold until Rebind, as entries are
 * appended but not removed singly.
 */
#include "engine/animation/pose_mixer.h"

#include <algorithm>
#include <string_view>

#include "engine/object/game_object.h"
#include "engine/object/transform.h"

namespace engine {
namespace {

enum class TransformChannel { None, Position, Rotation, Euler, Scale };

// Splits "localPosition.y" into its channel and axis (0..3).
TransformChannel ParseTransformProperty(std::string_view property, int& axis) {
  const std::size_t dot = property.rfind('.');
  // Exactly one character must follow the last dot: in "localPosition.y" the dot is at 13 and the
  // size is 15.
  if (dot == std::string_view::npos || dot + 2 != property.size()) return TransformChannel::None;
  const std::string_view name = property.substr(0, dot);
  const char a = property[dot + 1];
  axis = a == 'x' ? 0 : a == 'y' ? 1 : a == 'z' ? 2 : a == 'w' ? 3 : -1;
  if (axis < 0) return TransformChannel::None;
  TransformChannel kind = TransformChannel::None;
  if (name == "localPosition") kind = TransformChannel::Position;
  if (name == "localRotation") kind = TransformChannel::Rotation;
  if (name == "localEulerAngles") kind = TransformChannel::Euler;
  if (name == "localScale") kind = TransformChannel::Scale;
  // Only quaternions have a w. Rejecting it elsewhere keeps axis within 0..2 for the Vector3 and
  // Euler paths that index with it.
  if (axis == 3 && kind != TransformChannel::Rotation) return TransformChannel::None;
  return kind;
}

float Component4(const Quaternion& q, int i) { return i == 0 ? q.x : i == 1 ? q.y : i == 2 ? q.z : q.w; }

}  // namespace

// Working copy of one transform for the frame in `frame`. Channels overwrite single axes here, and
// the write flags tell Apply which setters to call, so a position-only clip leaves rotation and
// scale alone.
struct PoseMixer::TransformEntry {
  Handle<Transform> transform;
  std::uint32_t frame = 0;
  Vector3 position, scale;
  Quaternion rotation;
  bool writePosition = false, writeScale = false, writeRotation = false;
};

// One float being blended. layerSum and layerWeight gather the open layer; value holds the closed
// layers; remaining is the share they left, starting at 1 and shrinking towards 0. additive stays
// outside that sharing.
struct PoseMixer::Channel {
  enum Kind : std::uint8_t { Position, Scale, Property } kind = Property;
  int axis = 0;
  int transform = -1;
  BoundProperty property;
  float defaultValue = 0.0f;
  std::uint32_t frame = 0, layer = 0;
  float value = 0.0f, remaining = 1.0f, layerSum = 0.0f, layerWeight = 0.0f, additive = 0.0f;
};

// A rotation is blended as a whole, since its four components must be normalised together.
// Quaternion and Euler curves of one transform feed the same channel; defaultEuler is kept as well
// to fill in axes an Euler clip leaves out.
struct PoseMixer::RotationChannel {
  int transform = -1;
  Quaternion defaultValue;
  Vector3 defaultEuler;
  std::uint32_t frame = 0, layer = 0;
  float value[4] = {}, layerSum[4] = {};
  float remaining = 1.0f, layerWeight = 0.0f;
  Quaternion additive;
};

// ---- mask -----------------------------------------------------------------------------------

void TransformMask::Add(Transform* transform, bool recursive) {
  if (transform == nullptr) return;
  // Keeps one entry per transform, so adding it again replaces the recursive flag.
  Remove(transform);
  entries_.emplace_back(Handle<Transform>(transform), recursive);
}

void TransformMask::Remove(Transform* transform) {
  std::erase_if(entries_, [&](const auto& e) { return e.first.Refers(transform); });
}

bool TransformMask::Allows(const Transform* transform) const {
  if (entries_.empty()) return true;
  for (const auto& [handle, recursive] : entries_) {
    const Transform* m = handle.Get();
    // A dead entry matches nothing but still counts as an entry: a mask whose transforms are all
    // gone blocks everything, and does not turn into the empty mask that allows everything.
    if (m == nullptr) continue;
    if (m == transform || (recursive && transform != nullptr && transform->IsChildOf(m))) return true;
  }
  return false;
}

TransformMask TransformMask::Remapped(const RemapTable& copies) const {
  TransformMask out;
  for (const auto& [handle, recursive] : entries_) {
    Transform* t = handle.Get();
    if (t == nullptr) continue;
    const auto it = copies.find(t);
    auto* copy = it != copies.end() ? dynamic_cast<Transform*>(it->second) : nullptr;
    // Transforms without a copy are kept as they are, so the mask may still point outside the
    // copied tree.
    out.entries_.emplace_back(Handle<Transform>(copy != nullptr ? copy : t), recursive);
  }
  return out;
}

// ---- binding --------------------------------------------------------------------------------

PoseMixer::PoseMixer() = default;
PoseMixer::~PoseMixer() = default;

void PoseMixer::SetRoot(GameObject* root) {
  // Setting the same root again keeps bindings and defaults. Call Rebind directly when the tree
  // below it changed.
  if (root_.Refers(root)) return;
  root_ = Handle<GameObject>(root);
  Rebind();
}

// Pointers handed out by Bind die here. The frame and layer lists go too, because they hold
// indices into the tables just emptied.
void PoseMixer::Rebind() {
  transforms_.clear();
  channels_.clear();
  rotations_.clear();
  channelIndex_.clear();
  bindings_.clear();
  frameScalars_.clear();
  frameRotations_.clear();
  layerScalars_.clear();
  layerRotations_.clear();
}

const ClipBinding* PoseMixer::Bind(const AnimationClip* clip) {
  // BuildBinding uses the root unchecked, so a missing one has to be caught here.
  if (!IsAlive(clip) || !root_) return nullptr;
  for (auto& b : bindings_) {
    if (!b->clip.Refers(clip)) continue;
    // Rebuilt in place, so a pointer the caller already holds stays good. A changed clip needs
    // this because the binding points at its curves.
    if (b->version != clip->version()) BuildBinding(*clip, *b);
    return b.get();
  }
  // Bindings of clips that are gone are dropped before a new one is added.
  std::erase_if(bindings_, [](const auto& b) { return !b->clip; });
  auto b = std::make_unique<ClipBinding>();
  b->clip = Handle<AnimationClip>(const_cast<AnimationClip*>(clip));
  BuildBinding(*clip, *b);
  // Held by unique_ptr, so growing the vector does not move bindings already handed out.
  bindings_.push_back(std::move(b));
  return bindings_.back().get();
}

void PoseMixer::BuildBinding(const AnimationClip& clip, ClipBinding& out) {
  out.version = clip.version();
  out.scalars.clear();
  out.rotations.clear();
  GameObject* root = root_.Get();
  for (const AnimationClipCurve& c : clip.curves()) {
    Transform* at = root->transform()->Find(c.binding.path);
    // A curve whose object is not in this tree is skipped; the rest of the clip still plays.
    if (at == nullptr) continue;
    int axis = 0;
    const TransformChannel kind =
        c.binding.type == "Transform" ? ParseTransformProperty(c.binding.property, axis) : TransformChannel::None;
    if (kind == TransformChannel::Rotation || kind == TransformChannel::Euler) {
      const bool euler = kind == TransformChannel::Euler;
      const int channel = RotationChannelFor(at);
      // Gathers the separate x, y, z and w curves into one entry. If a clip has two curves for the
      // same axis, the later one wins.
      auto it = std::find_if(out.rotations.begin(), out.rotations.end(),
                             [&](const auto& r) { return r.channel == channel && r.euler == euler; });
      if (it == out.rotations.end()) {
        out.rotations.push_back({{nullptr, nullptr, nullptr, nullptr}, euler, channel});
        it = out.rotations.end() - 1;
      }
      it->curves[axis] = &c.curve;
      continue;
    }
    // Unknown Transform properties are dropped here and not passed on to the general property
    // lookup.
    if (c.binding.type == "Transform" && kind == TransformChannel::None) continue;
    const int channel = ScalarChannel(c.binding, at);
    if (channel >= 0) out.scalars.push_back({&c.curve, channel});
  }
}

int PoseMixer::TransformIndex(Transform* transform) {
  // Found by identity, not path, so position, rotation and scale channels of one object share an
  // entry and are written together.
  for (std::size_t i = 0; i < transforms_.size(); ++i) {
    if (transforms_[i].transform.Refers(transform)) return static_cast<int>(i);
  }
  transforms_.push_back({});
  transforms_.back().transform = Handle<Transform>(transform);
  return static_cast<int>(transforms_.size() - 1);
}

int PoseMixer::ScalarChannel(const CurveBinding& binding, Transform* at) {
  // The separator keeps the parts apart: without it path "a" with type "bc" would give the same
  // key as "ab" with "c".
  const std::string key = binding.path + '\x1f' + binding.type + '\x1f' + binding.property;
  // Reusing the channel also keeps its first default. A clip bound in the middle of playback would
  // otherwise record an already animated value as the default.
  if (auto it = channelIndex_.find(key); it != channelIndex_.end()) return it->second;
  Channel ch;
  ch.transform = TransformIndex(at);
  int axis = 0;
  const TransformChannel kind =
      binding.type == "Transform" ? ParseTransformProperty(binding.property, axis) : TransformChannel::None;
  if (kind == TransformChannel::Position || kind == TransformChannel::Scale) {
    ch.kind = kind == TransformChannel::Position ? Channel::Position : Channel::Scale;
    ch.axis = axis;
    ch.defaultValue = (kind == TransformChannel::Position ? at->localPosition() : at->localScale())[axis];
  } else {
    // A failure is not cached, so the lookup is tried again when another binding is built.
    if (!AnimationBindings::Resolve(*at->gameObject(), binding, ch.property)) return -1;
    ch.kind = Channel::Property;
    // A property that cannot be read blends against 0.
    ch.defaultValue = ch.property.get ? ch.property.get() : 0.0f;
  }
  channels_.push_back(std::move(ch));
  const int index = static_cast<int>(channels_.size() - 1);
  channelIndex_.emplace(key, index);
  return index;
}

int PoseMixer::RotationChannelFor(Transform* at) {
  const int t = TransformIndex(at);
  for (std::size_t i = 0; i < rotations_.size(); ++i) {
    if (rotations_[i].transform == t) return static_cast<int>(i);
  }
  RotationChannel r;
  r.transform = t;
  // Read once, when the first clip that rotates this transform is bound; later clips find the
  // channel above.
  r.defaultValue = at->localRotation();
  r.defaultEuler = at->localEulerAngles();
  rotations_.push_back(r);
  return static_cast<int>(rotations_.size() - 1);
}

// ---- mixing ---------------------------------------------------------------------------------

void PoseMixer::BeginFrame() {
  // Moving the stamp on makes the results of the last frame stale without visiting a channel.
  ++frame_;
  frameScalars_.clear();
  frameRotations_.clear();
}

void PoseMixer::BeginLayer() {
  // Not reset per frame, so a layer number is not confused with one from an earlier frame.
  ++layer_;
  layerScalars_.clear();
  layerRotations_.clear();
}

PoseMixer::Channel& PoseMixer::TouchScalar(int index) {
  Channel& c = channels_[index];
  if (c.frame != frame_) {
    c.frame = frame_;
    c.value = 0.0f;
    c.remaining = 1.0f;
    c.additive = 0.0f;
    // BeginLayer counts up from 1, so 0 matches no open layer and the next Add starts fresh layer
    // sums.
    c.layer = 0;
    // Recorded once per frame; Apply visits just the channels in this list.
    frameScalars_.push_back(index);
  }
  return c;
}

PoseMixer::RotationChannel& PoseMixer::TouchRotation(int index) {
  RotationChannel& r = rotations_[index];
  if (r.frame != frame_) {
    r.frame = frame_;
    std::fill(std::begin(r.value), std::end(r.value), 0.0f);
    r.remaining = 1.0f;
    r.additive = Quaternion::Identity();
    r.layer = 0;
    frameRotations_.push_back(index);
  }
  return r;
}

bool PoseMixer::Masked(const TransformMask* mask, int transformIndex) const {
  if (mask == nullptr || mask->empty()) return false;
  // Once its transform is gone a channel counts as masked under a non-empty mask, as Allows finds
  // no match for null.
  return !mask->Allows(transforms_[transformIndex].transform.Get());
}

Quaternion PoseMixer::SampleRotation(const ClipBinding::Rotation& r, float time) const {
  const RotationChannel& ch = rotations_[r.channel];
  if (r.euler) {
    // Axes without a curve hold their default angle, so a clip that turns only y keeps the bound x
    // and z.
    Vector3 e = ch.defaultEuler;
    for (int i = 0; i < 3; ++i) {
      if (r.curves[i] != nullptr) e[i] = r.curves[i]->Evaluate(time);
    }
    return Quaternion::Euler(e);
  }
  float q[4];
  // Missing components come from the default, and curves are evaluated one by one, so the four
  // numbers need not have unit length until normalised.
  for (int i = 0; i < 4; ++i) q[i] = r.curves[i] != nullptr ? r.curves[i]->Evaluate(time) : Component4(ch.defaultValue, i);
  return Quaternion::Normalize({q[0], q[1], q[2], q[3]});
}

void PoseMixer::Add(const ClipBinding& binding, float time, float weight, const TransformMask* mask) {
  // The negated test also turns away a NaN weight, which would spoil the sums. The clip must be
  // alive because the binding's curve pointers lead into it.
  if (!(weight > 0.0f) || !binding.clip) return;
  for (const auto& s : binding.scalars) {
    if (Masked(mask, channels_[s.channel].transform)) continue;
    Channel& c = TouchScalar(s.channel);
    // First clip of this layer to reach the channel: clear the sums and list it for EndLayer.
    // Without the list entry its contribution would not reach value.
    if (c.layer != layer_) {
      c.layer = layer_;
      c.layerSum = 0.0f;
      c.layerWeight = 0.0f;
      layerScalars_.push_back(s.channel);
    }
    c.layerSum += weight * s.curve->Evaluate(time);
    c.layerWeight += weight;
  }
  for (const auto& r : binding.rotations) {
    if (Masked(mask, rotations_[r.channel].transform)) continue;
    RotationChannel& c = TouchRotation(r.channel);
    if (c.layer != layer_) {
      c.layer = layer_;
      std::fill(std::begin(c.layerSum), std::end(c.layerSum), 0.0f);
      c.layerWeight = 0.0f;
      layerRotations_.push_back(r.channel);
    }
    Quaternion q = SampleRotation(r, time);
    // Sums of quaternions only blend well on one side of the sphere.
    const float sign = Quaternion::Dot(q, c.defaultValue) < 0.0f ? -1.0f : 1.0f;
    for (int i = 0; i < 4; ++i) c.layerSum[i] += weight * sign * Component4(q, i);
    c.layerWeight += weight;
  }
}

void PoseMixer::EndLayer() {
  for (int index : layerScalars_) {
    Channel& c = channels_[index];
    // Values 10 and 20 at weights 0.6 and 0.9 sum to 24 with weight 1.5, and scaling gives 16.
    // Sums below 1 are not scaled up; the gap is left for lower layers.
    const float scale = c.layerWeight > 1.0f ? 1.0f / c.layerWeight : 1.0f;
    c.value += c.remaining * scale * c.layerSum;
    // A top layer giving 8 at weight 0.25 adds 2 and leaves 0.75. A full layer of 4 below it adds
    // 3, for a result of 5 with nothing left for the default.
    c.remaining *= 1.0f - std::min(c.layerWeight, 1.0f);
  }
  for (int index : layerRotations_) {
    RotationChannel& c = rotations_[index];
    const float scale = c.layerWeight > 1.0f ? 1.0f / c.layerWeight : 1.0f;
    for (int i = 0; i < 4; ++i) c.value[i] += c.remaining * scale * c.layerSum[i];
    c.remaining *= 1.0f - std::min(c.layerWeight, 1.0f);
  }
  layerScalars_.clear();
  layerRotations_.clear();
}

void PoseMixer::AddAdditive(const ClipBinding& binding, float time, float weight, const TransformMask* mask) {
  if (!(weight > 0.0f) || !binding.clip) return;
  for (const auto& s : binding.scalars) {
    if (Masked(mask, channels_[s.channel].transform)) continue;
    Channel& c = TouchScalar(s.channel);
    // A curve that starts at 2 and is now 5 adds 1.5 at weight 0.5. This bypasses remaining, so a
    // full-weight layer does not hide it.
    c.additive += weight * (s.curve->Evaluate(time) - s.curve->Evaluate(0.0f));
  }
  for (const auto& r : binding.rotations) {
    if (Masked(mask, rotations_[r.channel].transform)) continue;
    RotationChannel& c = TouchRotation(r.channel);
    // The turn since the clip's start, expressed in the start pose's own frame, which is why it is
    // multiplied on the right here and in Apply. Rotations do not commute, so the order of
    // AddAdditive calls matters.
    const Quaternion delta = Quaternion::Inverse(SampleRotation(r, 0.0f)) * SampleRotation(r, time);
    // Weight is capped at 1 for rotations, whereas additive scalars above use it uncapped.
    c.additive = c.additive * Quaternion::Slerp(Quaternion::Identity(), delta, std::min(weight, 1.0f));
  }
}

void PoseMixer::Apply() {
  auto entryFor = [this](int index) -> TransformEntry* {
    TransformEntry& e = transforms_[index];
    Transform* t = e.transform.Get();
    if (t == nullptr) return nullptr;
    // The first channel to reach a transform loads its live values. Setters take whole vectors, so
    // axes without a channel must carry their present value: animating only y writes x and z back
    // unchanged.
    if (e.frame != frame_) {
      e.frame = frame_;
      e.position = t->localPosition();
      e.scale = t->localScale();
      e.rotation = t->localRotation();
      e.writePosition = e.writeScale = e.writeRotation = false;
    }
    return &e;
  };
  std::vector<int> written;
  for (int index : frameRotations_) {
    RotationChannel& c = rotations_[index];
    TransformEntry* e = entryFor(c.transform);
    if (e == nullptr) continue;
    float q[4];
    // The unclaimed share goes to the default. Layer samples were flipped to its side, so this sum
    // does not cancel against them; normalising then restores unit length.
    for (int i = 0; i < 4; ++i) q[i] = c.value[i] + c.remaining * Component4(c.defaultValue, i);
    e->rotation = Quaternion::Normalize({q[0], q[1], q[2], q[3]}) * c.additive;
    e->writeRotation = true;
    written.push_back(c.transform);
  }
  std::vector<std::pair<BoundProperty, float>> properties;
  for (int index : frameScalars_) {
    Channel& c = channels_[index];
    if (c.kind == Channel::Property) {
      // Copied out of the channel, since a setter run below may lead to Rebind and empty
      // channels_.
      properties.emplace_back(c.property, c.value + c.remaining * c.defaultValue + c.additive);
      continue;
    }
    TransformEntry* e = entryFor(c.transform);
    if (e == nullptr) continue;
    const float v = c.value + c.remaining * c.defaultValue + c.additive;
    if (c.kind == Channel::Position) {
      e->position[c.axis] = v;
      e->writePosition = true;
    } else {
      e->scale[c.axis] = v;
      e->writeScale = true;
    }
    written.push_back(c.transform);
  }
  // A transform is listed once per channel, so three position axes give three equal entries.
  // Removing the repeats makes each setter run at most once per transform.
  std::sort(written.begin(), written.end());
  written.erase(std::unique(written.begin(), written.end()), written.end());
  for (int index : written) {
    TransformEntry& e = transforms_[index];
    Transform* t = e.transform.Get();
    if (t == nullptr) continue;
    if (e.writePosition) t->SetLocalPosition(e.position);
    if (e.writeRotation) t->SetLocalRotation(e.rotation);
    if (e.writeScale) t->SetLocalScale(e.scale);
  }
  // Switches last, from a copy: turning an object off may stop, or rebind, the very player
  // that is writing.
  for (auto& [property, value] : properties) {
    // Checked just before each write, as an earlier setter in this loop may have ended the owner.
    if (property.owner) property.set(value);
  }
}

}  // namespace engine
