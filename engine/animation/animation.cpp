/*
 * Holds the clip states and the queued copies of them in one list and turns that list into events
 * and a pose. Calls such as Play, CrossFade and Blend just set times, weights and flags on states;
 * AnimationUpdate later acts on them in a fixed order. Event handlers may call back into the
 * player in the middle of that pass, so while evaluating_ is set, states to be dropped are marked
 * removed_ and stay in the list until Purge at the end.
 */
#include "engine/animation/animation.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/animation/clip_playback.h"
#include "engine/base/log.h"
#include "engine/object/game_object.h"

namespace engine {

// ---- state ----------------------------------------------------------------------------------

AnimationState::AnimationState(std::string name, AnimationClip* clip)
    : name_(std::move(name)), clip_(clip), wrapMode_(clip != nullptr ? clip->wrapMode : WrapMode::Default) {}

// Enabling a stopped state makes the next Advance show its current time before moving on. Any
// call, even one that changes nothing, drops events still pending.
void AnimationState::SetEnabled(bool enabled) {
  if (enabled && !enabled_) {
    fresh_ = true;
    eventsFromIncluded_ = true;
  }
  enabled_ = enabled;
  eventsPending_ = false;
}

// NaN and infinity become 0, and a fade in progress is cancelled so that it cannot overwrite the
// value.
void AnimationState::SetWeight(float weight) {
  weight_ = std::isfinite(weight) ? std::max(weight, 0.0f) : 0.0f;
  fading_ = false;
}

// The stretch jumped over fires no events: the pending one is dropped, and the next Advance starts
// from the new time.
void AnimationState::SetTime(float seconds) {
  time_ = std::isfinite(seconds) ? seconds : 0.0f;
  eventsFromIncluded_ = true;
  eventsPending_ = false;
}

float AnimationState::length() const {
  const AnimationClip* c = clip_.Get();
  return c != nullptr ? c->length() : 0.0f;
}

float AnimationState::normalizedTime() const {
  const float l = length();
  return l > 0.0f ? time_ / l : 0.0f;
}

void AnimationState::SetNormalizedTime(float t) { SetTime(t * length()); }

// Leaves time_ and weight_ alone, so callers set them themselves.
void AnimationState::Restart() {
  enabled_ = true;
  waiting_ = false;
  fresh_ = true;
  eventsFromIncluded_ = true;
  eventsPending_ = false;
}

// The weight is kept because a state that has just ended still needs it for its last events and
// its end pose. A queued copy has no further use once halted, so it is marked for removal.
void AnimationState::Halt() {
  enabled_ = false;
  fading_ = false;
  time_ = 0.0f;
  eventsPending_ = false;
  if (clone_) removed_ = true;
}

void AnimationState::FadeTo(float target, float length, bool stopAtZero) {
  fadeTarget_ = target;
  stopAtZero_ = stopAtZero;
  // Written as a negation so that a NaN length also takes the immediate path.
  if (!(length > 0.0f)) {
    weight_ = target;
    fading_ = false;
    if (stopAtZero && target <= 0.0f) Halt();
    return;
  }
  fading_ = true;
  // The speed is fixed from the weight at this moment: going from 0.25 to 1 over 0.3 seconds gives
  // 2.5 per second.
  fadeSpeed_ = std::fabs(target - weight_) / length;
}

// ---- lifecycle ------------------------------------------------------------------------------

void Animation::Awake() { mixer_.SetRoot(gameObject()); }

void Animation::Start() {
  if (playAutomatically && clip) Play();
}

void Animation::OnEnable() { AnimationSystem::Instance().Join(this); }
void Animation::OnDisable() { AnimationSystem::Instance().Leave(this); }

// ---- clips ----------------------------------------------------------------------------------

void Animation::SyncClips() {
  // Catches up with clips assigned to the public fields since the last call. A clip that already
  // has a state, under whatever name, gets no second one.
  auto ensure = [this](const Handle<AnimationClip>& h) {
    AnimationClip* c = h.Get();
    if (c == nullptr) return;
    for (const auto& s : states_) {
      if (!s->clone_ && !s->removed_ && s->clip_.Refers(c)) return;
    }
    AddClip(c, c->name());
  };
  ensure(clip);
  for (const auto& h : clips) ensure(h);
}

void Animation::AddClip(AnimationClip* newClip, std::string name) {
  if (!IsAlive(newClip)) {
    Debug::LogWarning("Animation.AddClip on '" + gameObject()->name() + "': no clip for '" + name + "'");
    return;
  }
  // Re-targeting keeps the state object, so pointers to it, its time, weight, speed and layer
  // survive.
  for (auto& s : states_) {
    if (!s->clone_ && !s->removed_ && s->name_ == name) {
      s->clip_ = Handle<AnimationClip>(newClip);
      s->wrapMode_ = newClip->wrapMode;
      return;
    }
  }
  states_.push_back(std::unique_ptr<AnimationState>(new AnimationState(std::move(name), newClip)));
}

void Animation::CopyLiveStateFrom(const Component& original) {
  const auto& from = static_cast<const Animation&>(original);
  for (const auto& s : from.states_) {
    if (s->clone_ || s->removed_ || s->clip() == nullptr) continue;
    AddClip(s->clip(), s->name_);
    for (auto& copy : states_) {
      if (copy->clone_ || copy->removed_ || copy->name_ != s->name_) continue;
      // Must follow AddClip, which sets the wrap mode back to the clip's own.
      copy->wrapMode_ = s->wrapMode_;
      copy->speed_ = s->speed_;
      copy->layer_ = s->layer_;
      copy->blendMode_ = s->blendMode_;
    }
  }
}

void Animation::RemoveClip(std::string_view name) {
  for (auto& s : states_) {
    // The source name also catches queued copies, whose own name has a suffix.
    if (s->name_ != name && s->sourceName_ != name) continue;
    AnimationClip* c = s->clip();
    s->Halt();
    s->removed_ = true;
    if (c != nullptr) {
      // The clip has to leave the public fields too, or the next SyncClips would make its state
      // again.
      std::erase_if(clips, [c](const auto& h) { return h.Refers(c); });
      if (clip.Refers(c)) clip.Reset();
    }
  }
  if (!evaluating_) Purge();
}

AnimationClip* Animation::GetClip(std::string_view name) const {
  // Even a const lookup may add states for newly assigned clips.
  const_cast<Animation*>(this)->SyncClips();
  for (const auto& s : states_) {
    if (!s->clone_ && !s->removed_ && s->name_ == name) return s->clip();
  }
  return nullptr;
}

int Animation::GetClipCount() const {
  const_cast<Animation*>(this)->SyncClips();
  return static_cast<int>(std::count_if(states_.begin(), states_.end(),
                                        [](const auto& s) { return !s->clone_ && !s->removed_; }));
}

AnimationState* Animation::GetState(std::string_view name) {
  SyncClips();
  for (auto& s : states_) {
    if (!s->removed_ && s->name_ == name) return s.get();
  }
  return nullptr;
}

std::vector<AnimationState*> Animation::states() {
  SyncClips();
  std::vector<AnimationState*> out;
  for (auto& s : states_) {
    if (!s->removed_) out.push_back(s.get());
  }
  return out;
}

AnimationState* Animation::FindState(std::string_view name, bool warn) {
  SyncClips();
  for (auto& s : states_) {
    if (!s->clone_ && !s->removed_ && s->name_ == name) return s.get();
  }
  if (warn) {
    Debug::LogWarning("The animation state '" + std::string(name) + "' could not be played on '" +
                      gameObject()->name() + "' because it couldn't be found");
  }
  return nullptr;
}

// ---- control --------------------------------------------------------------------------------

bool Animation::InScope(const AnimationState& other, const AnimationState& target, PlayMode mode) const {
  // Waiting copies count as in scope here; each caller decides how to treat them.
  return &other != &target && !other.removed_ && (mode == PlayMode::StopAll || other.layer_ == target.layer_);
}

// Copies still waiting are spared, so playing another state does not empty the queue.
void Animation::StopOthers(const AnimationState& keep, PlayMode mode) {
  for (auto& s : states_) {
    // One that ended this frame is stopped already, and still owes its last events.
    if (InScope(*s, keep, mode) && !s->waiting_ && !s->endedThisFrame_) s->Halt();
  }
}

void Animation::StartPlay(AnimationState& s, PlayMode mode) {
  StopOthers(s, mode);
  const bool wasPlaying = s.enabled();
  // This also cancels a fade-out begun by an earlier cross-fade, which would otherwise halt the
  // state at weight 0.
  s.fading_ = false;
  s.weight_ = 1.0f;
  if (!wasPlaying) {
    s.time_ = 0.0f;
    s.Restart();
  }
}

bool Animation::Play(PlayMode mode) {
  AnimationClip* c = clip.Get();
  if (c == nullptr) {
    Debug::LogWarning("Animation.Play on '" + gameObject()->name() + "': there is no default clip");
    return false;
  }
  SyncClips();
  // Searched by clip rather than by name, since AddClip can register the clip under a different
  // name.
  for (auto& s : states_) {
    if (!s->clone_ && !s->removed_ && s->clip_.Refers(c)) return Play(s->name_, mode);
  }
  return false;
}

bool Animation::Play(std::string_view name, PlayMode mode) {
  AnimationState* s = FindState(name, true);
  if (s == nullptr) return false;
  StartPlay(*s, mode);
  return true;
}

void Animation::StartCrossFade(AnimationState& s, float fadeLength, PlayMode mode) {
  if (!(fadeLength > 0.0f)) {
    StartPlay(s, mode);
    return;
  }
  // A state that is still playing keeps its time and weight: one faded down to 0.4 rises again
  // from 0.4.
  if (!s.enabled()) {
    s.time_ = 0.0f;
    s.weight_ = 0.0f;
    s.Restart();
  }
  s.FadeTo(1.0f, fadeLength, false);
  for (auto& other : states_) {
    if (InScope(*other, s, mode) && other->enabled()) other->FadeTo(0.0f, fadeLength, true);
  }
}

void Animation::CrossFade(std::string_view name, float fadeLength, PlayMode mode) {
  if (AnimationState* s = FindState(name, true)) StartCrossFade(*s, fadeLength, mode);
}

void Animation::Blend(std::string_view name, float targetWeight, float fadeLength) {
  AnimationState* s = FindState(name, true);
  if (s == nullptr) return;
  if (!s->enabled()) {
    s->time_ = 0.0f;
    s->weight_ = 0.0f;
    s->Restart();
  }
  // Blending to 0 does not stop the state: it goes on advancing, without events, and can be
  // blended back in.
  s->FadeTo(std::max(targetWeight, 0.0f), fadeLength, false);
}

// A negative fade means a plain start without fading; CrossFadeQueued clamps its length to 0 or
// more so that it is not taken for one.
AnimationState* Animation::Enqueue(std::string_view name, float fade, QueueMode queue, PlayMode mode) {
  AnimationState* source = FindState(name, true);
  if (source == nullptr) return nullptr;
  auto copy = std::unique_ptr<AnimationState>(new AnimationState(std::string(name) + " - Queued Clone", source->clip()));
  copy->speed_ = source->speed_;
  copy->layer_ = source->layer_;
  copy->wrapMode_ = source->wrapMode_;
  copy->blendMode_ = source->blendMode_;
  copy->mask_ = source->mask_;
  copy->clone_ = true;
  copy->waiting_ = true;
  copy->queueMode_ = queue;
  copy->playMode_ = mode;
  copy->queueFade_ = fade;
  // Lets Stop, Rewind, IsPlaying and RemoveClip find the copy by the original name.
  copy->sourceName_ = std::string(name);
  AnimationState* raw = copy.get();
  states_.push_back(std::move(copy));
  if (queue == QueueMode::PlayNow) {
    raw->waiting_ = false;
    fade >= 0.0f ? StartCrossFade(*raw, fade, mode) : StartPlay(*raw, mode);
  }
  // The list owns the copy, so the pointer is good until Purge drops it after it ends or is
  // stopped.
  return raw;
}

AnimationState* Animation::PlayQueued(std::string_view name, QueueMode queue, PlayMode mode) {
  return Enqueue(name, -1.0f, queue, mode);
}

AnimationState* Animation::CrossFadeQueued(std::string_view name, float fadeLength, QueueMode queue, PlayMode mode) {
  return Enqueue(name, std::max(fadeLength, 0.0f), queue, mode);
}

void Animation::Stop() {
  for (auto& s : states_) s->Halt();
  for (auto& s : states_) {
    if (s->clone_) s->removed_ = true;
  }
  if (!evaluating_) Purge();
}

void Animation::Stop(std::string_view name) {
  for (auto& s : states_) {
    if (s->name_ == name || s->sourceName_ == name) {
      s->Halt();
      if (s->clone_) s->removed_ = true;
    }
  }
  if (!evaluating_) Purge();
}

void Animation::Rewind() {
  for (auto& s : states_) s->SetTime(0.0f);
}

void Animation::Rewind(std::string_view name) {
  for (auto& s : states_) {
    if (s->name_ == name || s->sourceName_ == name) s->SetTime(0.0f);
  }
}

bool Animation::IsPlaying(std::string_view name) const {
  for (const auto& s : states_) {
    if (!s->removed_ && s->enabled() && (s->name_ == name || s->sourceName_ == name)) return true;
  }
  return false;
}

bool Animation::isPlaying() const {
  return std::any_of(states_.begin(), states_.end(), [](const auto& s) { return !s->removed_ && s->enabled(); });
}

// ---- evaluation -----------------------------------------------------------------------------

WrapMode Animation::ModeOf(const AnimationState& s) const { return clip_playback::Resolve(s.wrapMode_, wrapMode); }

// Seconds until a playing state completes; infinite for repeating or held ones.
float Animation::RemainingTime(const AnimationState& s) const {
  const WrapMode mode = ModeOf(s);
  if (clip_playback::Repeats(mode) || s.speed_ == 0.0f) return std::numeric_limits<float>::infinity();
  // A 2 second clip at time 1.5 and speed 0.5 has 1 second left. Played backwards, what is left is
  // the current time itself.
  const float left = s.speed_ > 0.0f ? s.length() - s.time_ : s.time_;
  return std::max(left, 0.0f) / std::fabs(s.speed_);
}

void Animation::UpdateFades(float dt) {
  for (auto& s : states_) {
    if (!s->enabled() || !s->fading_) continue;
    const float step = s->fadeSpeed_ * dt;
    // Lands exactly on the target instead of stepping past it: at 0.9 with a step of 0.25 towards
    // 1, the weight becomes 1.
    if (std::fabs(s->fadeTarget_ - s->weight_) <= step) {
      s->weight_ = s->fadeTarget_;
      s->fading_ = false;
      // Fades run before Advance, so a state halted here neither moves nor fires events in this
      // frame.
      if (s->stopAtZero_ && s->weight_ <= 0.0f) s->Halt();
    } else {
      s->weight_ += s->fadeTarget_ > s->weight_ ? step : -step;
    }
  }
}

void Animation::Advance(float dt) {
  for (auto& s : states_) {
    if (!s->enabled() || s->removed_) continue;
    const float from = s->time_;
    if (s->fresh_) {
      s->fresh_ = false;
    } else {
      s->time_ += dt * s->speed_;
    }
    float to = s->time_;
    const WrapMode mode = ModeOf(*s);
    const float length = s->length();
    // Only Once completes. A 1 second clip at 0.95 with a step of 0.1 reaches 1.05; the end is
    // clamped to 1, so events and pose stop there.
    if (mode == WrapMode::Once && ((s->speed_ > 0.0f && to >= length) || (s->speed_ < 0.0f && to <= 0.0f))) {
      to = s->speed_ > 0.0f ? length : 0.0f;
      s->endedThisFrame_ = true;
      s->endTime_ = to;
    }
    s->eventFrom_ = from;
    s->eventTo_ = to;
    s->eventsPending_ = true;
    if (s->endedThisFrame_) {
      const bool included = s->eventsFromIncluded_;
      // Halt rewinds time_ to 0 and marks a queued copy removed; endTime_, the event range and
      // endedThisFrame_ carry what the rest of this frame needs.
      s->Halt();
      s->eventsPending_ = true;  // the stretch up to the end still fires
      s->eventsFromIncluded_ = included;
    }
  }
}

void Animation::StartQueued() {
  for (std::size_t i = 0; i < states_.size(); ++i) {
    AnimationState& q = *states_[i];
    if (!q.waiting_ || q.removed_) continue;
    bool ready = true;
    // Every other state in scope has to give way. A copy started in this pass counts as playing
    // for those behind it.
    for (std::size_t j = 0; j < states_.size() && ready; ++j) {
      const AnimationState& o = *states_[j];
      if (!InScope(o, q, q.playMode_)) continue;
      if (o.waiting_) {
        ready = j > i;  // earlier queued copies go first
      } else if (o.enabled()) {
        // With a fade of 0.3 a clip with 0.25 seconds left lets the copy start. A looping clip has
        // infinite time left and blocks until it is stopped or fades out.
        ready = q.queueFade_ > 0.0f && RemainingTime(o) <= q.queueFade_;
      }
    }
    if (!ready) continue;
    q.waiting_ = false;
    if (q.queueFade_ >= 0.0f) {
      StartCrossFade(q, q.queueFade_, q.playMode_);
    } else {
      StartPlay(q, q.playMode_);
    }
    // Its first evaluation is this one.
    q.tookOver_ = q.queueFade_ <= 0.0f;
    q.fresh_ = false;
    // Advance has already run, so the range is just the starting point; eventsFromIncluded_, set
    // by Restart, is passed along with it.
    q.eventFrom_ = q.eventTo_ = q.time_;
    q.eventsPending_ = true;
  }
}

bool Animation::FireEvents() {
  Handle<Animation> self(this);
  auto alive = [&self] { return self && self->isActiveAndEnabled(); };
  // The count is taken once, so copies queued by a handler are not visited here. Growing the list
  // moves only the pointers, so the reference s stays valid.
  const std::size_t n = states_.size();
  for (std::size_t i = 0; i < n; ++i) {
    AnimationState& s = *states_[i];
    if (!s.eventsPending_) continue;
    s.eventsPending_ = false;
    const bool included = s.eventsFromIncluded_;
    // Cleared before the handlers run, so one that restarts or re-times this state can set it
    // again for the next frame.
    s.eventsFromIncluded_ = false;
    AnimationClip* c = s.clip();
    // Events passed at weight 0 are dropped, not kept for later. A removed state still fires if it
    // ended by itself in this frame.
    if (c == nullptr || !(s.weight_ > 0.0f) || (s.removed_ && !s.endedThisFrame_)) continue;
    clip_playback::CollectEvents(*c, ModeOf(s), s.eventFrom_, s.eventTo_, included, eventScratch_);
    if (eventScratch_.empty()) continue;
    // By value: a handler may edit or drop the clip.
    std::vector<AnimationEvent> events;
    for (const AnimationEvent* e : eventScratch_) events.push_back(*e);
    // A handler may even free this player at once: nothing of it is touched once alive() fails.
    if (!clip_playback::FireEvents(gameObject(), events, alive) || !alive()) return false;
  }
  return true;
}

void Animation::WritePose(bool includeEnded) {
  if (states_.empty()) return;
  // Layers are handed to the mixer from the highest number to the lowest; numbers without a state
  // just give an empty layer.
  int top = states_.front()->layer_, bottom = top;
  for (const auto& s : states_) {
    top = std::max(top, s->layer_);
    bottom = std::min(bottom, s->layer_);
  }
  mixer_.BeginFrame();
  for (int layer = top; layer >= bottom; --layer) {
    // A queued clip that took over this frame replaces the pose of the one that ended.
    bool takenOver = false;
    for (const auto& s : states_) takenOver |= s->layer_ == layer && s->tookOver_;
    mixer_.BeginLayer();
    for (const auto& s : states_) {
      if (s->layer_ != layer || (s->removed_ && !s->endedThisFrame_)) continue;
      // An ended state is already disabled, so without this the object would miss the clip's last
      // pose.
      const bool ended = includeEnded && s->endedThisFrame_ && !takenOver;
      if (!s->enabled() && !ended) continue;
      const ClipBinding* b = mixer_.Bind(s->clip());
      if (b == nullptr) continue;
      // Halt has reset time_ to 0, so reading it for an ended state would show the first pose
      // instead of the last.
      const float t = ended ? s->endTime_ : clip_playback::LocalTime(s->time_, s->length(), ModeOf(*s));
      if (s->blendMode_ == AnimationBlendMode::Additive) {
        mixer_.AddAdditive(*b, t, s->weight_, &s->mask_);
      } else {
        mixer_.Add(*b, t, s->weight_, &s->mask_);
      }
    }
    mixer_.EndLayer();
  }
  mixer_.Apply();
}

void Animation::Sample() {
  if (!IsAlive(this)) return;
  SyncClips();
  mixer_.SetRoot(gameObject());
  WritePose(false);
}

void Animation::Purge() {
  // These flags describe one frame; left set, they would bring old end poses into the next one.
  for (auto& s : states_) s->endedThisFrame_ = s->tookOver_ = false;
  std::erase_if(states_, [](const auto& s) { return s->removed_; });
}

void Animation::AnimationUpdate(float dt) {
  SyncClips();
  if (states_.empty()) return;
  mixer_.SetRoot(gameObject());
  evaluating_ = true;
  // The order matters: Advance must come before StartQueued so that a clip ending now frees its
  // place in the same frame, without a gap in the pose.
  UpdateFades(dt);
  Advance(dt);
  StartQueued();
  // Taken before any handler runs, since members cannot be read to find out whether this object
  // still exists.
  Handle<Animation> self(this);
  const bool live = FireEvents();
  if (!self) return;  // destroyed by an event handler
  // A handler that disabled the player prevents the pose, but the clean-up below still has to run.
  if (live) WritePose(true);
  evaluating_ = false;
  Purge();
}

}  // namespace engine
