#pragma once
// The clip player: named clip states on layers, played, cross-faded, blended and queued, and
// evaluated once per frame in the animation phase. Events of every playing state whose weight
// is above 0 are sent to this object (GameObject::SendMessage) as playback passes them.
//
// Per frame: fades move the weights; playing states advance (a state started since the last
// frame is shown at its start time first); Once clips that reach their end stop and rewind, and
// queued clips whose turn came start in the same frame; events fire; the pose is written.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/animation_state.h"
#include "engine/animation/animation_system.h"
#include "engine/animation/pose_mixer.h"
#include "engine/object/behaviour.h"

namespace engine {

class Animation final : public Behaviour, public AnimationPlayer {
  ENGINE_OBJECT(Animation, Behaviour)

 public:
  Handle<AnimationClip> clip;                 // the default clip
  std::vector<Handle<AnimationClip>> clips;   // states made under each clip's name
  bool playAutomatically = true;              // play the default clip at start
  WrapMode wrapMode = WrapMode::Default;      // for states whose own mode is Default

  template <class V>
  void Visit(V& v) {
    v("clip", clip);
    v("clips", clips);
    v("playAutomatically", playAutomatically);
    v("wrapMode", wrapMode);
  }

  // The default clip; false (with a warning) when there is none.
  bool Play(PlayMode mode = PlayMode::StopSameLayer);
  // Starts the state at once at full weight, stopping the others as mode says. A state that is
  // already playing keeps its time. False (with a warning) for an unknown name.
  bool Play(std::string_view name, PlayMode mode = PlayMode::StopSameLayer);
  // Fades the state in over fadeLength seconds and the others out (they stop at weight 0).
  void CrossFade(std::string_view name, float fadeLength = 0.3f, PlayMode mode = PlayMode::StopSameLayer);
  // Fades the state's weight to targetWeight over fadeLength seconds, leaving the others alone.
  void Blend(std::string_view name, float targetWeight = 1.0f, float fadeLength = 0.3f);
  // A copy of the state that starts when the others of its layer have completed (in the frame
  // the last one ends) or at once; removed when it ends. Null for an unknown name.
  AnimationState* PlayQueued(std::string_view name, QueueMode queue = QueueMode::CompleteOthers,
                             PlayMode mode = PlayMode::StopSameLayer);
  // As PlayQueued, but fading in over fadeLength, starting fadeLength before the others end.
  AnimationState* CrossFadeQueued(std::string_view name, float fadeLength = 0.3f,
                                  QueueMode queue = QueueMode::CompleteOthers,
                                  PlayMode mode = PlayMode::StopSameLayer);

  // Stops and rewinds every state (queued copies are dropped) / the named one and its copies.
  void Stop();
  void Stop(std::string_view name);
  void Rewind();
  void Rewind(std::string_view name);
  // The named state or one of its started queued copies is playing.
  bool IsPlaying(std::string_view name) const;
  bool isPlaying() const;

  // Writes the pose of the playing states at their current times, without advancing or events.
  void Sample();

  // Adds (or re-targets) the state `name` for clip.
  void AddClip(AnimationClip* clip, std::string name);
  void RemoveClip(std::string_view name);
  AnimationClip* GetClip(std::string_view name) const;
  int GetClipCount() const;
  // The state by name (queued copies by their own name), or null.
  AnimationState* GetState(std::string_view name);
  AnimationState* operator[](std::string_view name) { return GetState(name); }
  std::vector<AnimationState*> states();

  // Forgets the resolved bindings (after the tree below changed).
  void Rebind() { mixer_.Rebind(); }

  void AnimationUpdate(float dt) override;
  // States of clips added at run time come along, and every state's speed, layer, wrap and
  // blend modes; none is playing in the copy.
  void CopyLiveStateFrom(const Component& original) override;

 protected:
  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void SyncClips();
  AnimationState* FindState(std::string_view name, bool warn);
  bool InScope(const AnimationState& other, const AnimationState& target, PlayMode mode) const;
  void StopOthers(const AnimationState& keep, PlayMode mode);
  void StartPlay(AnimationState& s, PlayMode mode);
  void StartCrossFade(AnimationState& s, float fadeLength, PlayMode mode);
  AnimationState* Enqueue(std::string_view name, float fade, QueueMode queue, PlayMode mode);
  WrapMode ModeOf(const AnimationState& s) const;
  float RemainingTime(const AnimationState& s) const;

  void UpdateFades(float dt);
  void Advance(float dt);
  void StartQueued();
  bool FireEvents();
  void WritePose(bool includeEnded);
  void Purge();

  std::vector<std::unique_ptr<AnimationState>> states_;
  PoseMixer mixer_;
  std::vector<const AnimationEvent*> eventScratch_;
  bool evaluating_ = false;
};

}  // namespace engine
