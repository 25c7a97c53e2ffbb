#pragma once
// One pooled source of the sound-effect engine: a behaviour on its own child object of the
// engine, owning one engine audio source. Effect sources rotate; loop sources are lent to one
// caller at a time and run their own fade envelope while lent.
#include "engine/audio/audio_source.h"
#include "engine/loop/routine.h"
#include "engine/object/behaviour.h"
#include "engine/object/transform.h"
#include "kits/audio/sa_loop.h"

namespace zanthe {

class SimplyAudio;

class SASource : public engine::Behaviour {
  ENGINE_OBJECT(SASource, engine::Behaviour)

 public:
  engine::Handle<engine::AudioSource> Source;  // added by the first set-up
  engine::Handle<engine::Transform> Trans;
  bool PlayingLoop = false;    // off the loop stack, lent to a caller
  float FirstLoopTime = 0.0f;  // game-time seconds of the loop's start
  float LastLoopTime = 0.0f;   // game-time seconds of the caller's last renewal
  float LoopBaseVolume = 1.0f;
  bool KeepPlaying = false;    // excluded from StopAllEffects
  bool DontOverride = false;
  bool ContinueFromLastPosition = false;
  engine::Handle<SALoop> CurrentLoop;
  bool started = false;
  int PlayID = -1;  // -1: never played
  float _lastEndingPosition = 0.0f;  // seconds
  float VolumeMultiplier = 1.0f;

  template <class V>
  void Visit(V& v) {
    v("KeepPlaying", KeepPlaying);
  }

  // Resets VolumeMultiplier; the first time, adds the engine source and remembers the transform.
  void Setup();
  // Cancels this source's routines and plays from 0, or from the last stop position (modulo the
  // clip length) with ContinueFromLastPosition.
  void Play();
  // Cancels the routines, silences the source and remembers the playback time; the engine
  // source keeps running silently.
  void Stop();
  // Linear fade to silence over `duration` seconds, then stop and clear the clip.
  void FadeOut(float duration);
  // Play() after `delay` seconds; cancels nothing already running.
  void PlayDelayed(float delay);
  // No clip, at or past the clip's end, or not playing at the start.
  bool IsDone() const;

 protected:
  void Start() override;
  // After every Update, so a renewal made this frame is seen.
  void LateUpdate() override;

 private:
  friend class SimplyAudio;

  engine::Routine FadeOutRoutine(float duration);
  engine::Routine PlayDelayedRoutine(float delay);
  void UpdateLoopEnvelope(float now);
  void ReturnToEngine();

  engine::Handle<SimplyAudio> owner_;  // the engine that lends this source
};

// What a caller keeps of a play: the source and the play it was handed out for. Once the
// engine gives the source to another play, the handle reads empty, so a kept handle can never
// stop, fade or renew a sound that now belongs to someone else.
class SASourceHandle {
 public:
  SASourceHandle() = default;
  SASourceHandle(std::nullptr_t) {}
  SASourceHandle(SASource* source, int playId) : source_(source), playId_(playId) {}

  // The source while it still plays this handle's play; null otherwise.
  SASource* Get() const {
    SASource* s = source_.Get();
    return s != nullptr && s->PlayID == playId_ ? s : nullptr;
  }
  SASource* operator->() const { return Get(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  int playId() const { return playId_; }
  void Reset() { *this = SASourceHandle(); }

  // Act only while the play is still this handle's.
  void Stop() const {
    if (SASource* s = Get()) s->Stop();
  }
  void FadeOut(float duration) const {
    if (SASource* s = Get()) s->FadeOut(duration);
  }

 private:
  engine::Handle<SASource> source_;
  int playId_ = -1;
};

}  // namespace zanthe
