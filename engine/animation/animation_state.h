#pragma once
// One clip inside a clip player (Animation): its playback time, speed, weight, layer, blend
// mode, wrap mode and mixing transforms. Owned by the player; valid until the clip is removed.
#include <string>

#include "engine/animation/animation_clip.h"
#include "engine/animation/pose_mixer.h"

namespace engine {

class Transform;

enum class AnimationBlendMode { Blend = 0, Additive = 1 };
ENGINE_ENUM_NAMES(AnimationBlendMode, {AnimationBlendMode::Blend, "Blend"}, {AnimationBlendMode::Additive, "Additive"})

// Which other states Play and CrossFade stop: those of the same layer, or all.
enum class PlayMode { StopSameLayer = 0, StopAll = 4 };
ENGINE_ENUM_NAMES(PlayMode, {PlayMode::StopSameLayer, "StopSameLayer"}, {PlayMode::StopAll, "StopAll"})

// When a queued clip starts: once the others have completed, or at once.
enum class QueueMode { CompleteOthers = 0, PlayNow = 2 };
ENGINE_ENUM_NAMES(QueueMode, {QueueMode::CompleteOthers, "CompleteOthers"}, {QueueMode::PlayNow, "PlayNow"})

class AnimationState {
 public:
  const std::string& name() const { return name_; }
  AnimationClip* clip() const { return clip_.Get(); }

  // Playing. Enabling does not change the weight or the time.
  bool enabled() const { return enabled_ && !waiting_; }
  void SetEnabled(bool enabled);
  float weight() const { return weight_; }
  void SetWeight(float weight);

  // Seconds, unbounded for repeating wrap modes. Setting it is a jump: events between the old
  // and the new time do not fire, those at the new time do.
  float time() const { return time_; }
  void SetTime(float seconds);
  // Time over length.
  float normalizedTime() const;
  void SetNormalizedTime(float t);
  // Playback rate; 0 holds the pose, negative plays backwards.
  float speed() const { return speed_; }
  void SetSpeed(float speed) { speed_ = speed; }
  float length() const;

  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  // Default follows the clip player's wrap mode.
  WrapMode wrapMode() const { return wrapMode_; }
  void SetWrapMode(WrapMode mode) { wrapMode_ = mode; }
  AnimationBlendMode blendMode() const { return blendMode_; }
  void SetBlendMode(AnimationBlendMode mode) { blendMode_ = mode; }

  // Limits the state to mix and (when recursive) everything below it; several may be added.
  void AddMixingTransform(Transform* mix, bool recursive = true) { mask_.Add(mix, recursive); }
  void RemoveMixingTransform(Transform* mix) { mask_.Remove(mix); }
  // The transforms this state animates (all when empty).
  const TransformMask& mask() const { return mask_; }

 private:
  friend class Animation;

  AnimationState(std::string name, AnimationClip* clip);
  void Restart();
  void Halt();
  void FadeTo(float target, float length, bool stopAtZero);

  std::string name_;
  Handle<AnimationClip> clip_;
  TransformMask mask_;
  float time_ = 0.0f;
  float speed_ = 1.0f;
  float weight_ = 1.0f;
  int layer_ = 0;
  WrapMode wrapMode_ = WrapMode::Default;
  AnimationBlendMode blendMode_ = AnimationBlendMode::Blend;
  bool enabled_ = false;

  // Fading towards fadeTarget_ at fadeSpeed_ weight per second.
  bool fading_ = false;
  bool stopAtZero_ = false;
  float fadeTarget_ = 0.0f;
  float fadeSpeed_ = 0.0f;

  // Queued copies wait until their turn.
  bool clone_ = false;
  bool waiting_ = false;
  QueueMode queueMode_ = QueueMode::CompleteOthers;
  PlayMode playMode_ = PlayMode::StopSameLayer;
  float queueFade_ = -1.0f;  // cross-fade length; below 0 plays without a fade
  std::string sourceName_;

  // Per frame.
  bool fresh_ = false;          // not advanced at its first evaluation
  bool eventsPending_ = false;  // [eventFrom_, eventTo_] still to fire
  bool eventsFromIncluded_ = false;
  float eventFrom_ = 0.0f, eventTo_ = 0.0f;
  bool endedThisFrame_ = false;
  bool tookOver_ = false;  // a queued copy that started without a fade this frame
  float endTime_ = 0.0f;
  bool removed_ = false;
};

}  // namespace engine
