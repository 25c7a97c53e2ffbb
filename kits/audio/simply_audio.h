#pragma once
// The scene's sound-effect engine: two fixed pools of SASource children made at start (effect
// sources handed out in turn, loop sources on a stack), play identifiers, and the keep-alive
// loop protocol. Callers keep the SASourceHandle they get and pass it back next frame.
#include <vector>

#include "engine/loop/routine.h"
#include "engine/math/vector3.h"
#include "engine/object/transform.h"
#include "framework/behaviour/single_behaviour.h"
#include "kits/audio/sa_effect.h"
#include "kits/audio/sa_loop.h"
#include "kits/audio/sa_source.h"

namespace zanthe {

class SimplyAudio : public SingleBehaviour<SimplyAudio> {
  ENGINE_OBJECT(SimplyAudio, engine::Behaviour)

 public:
  static constexpr int kPlayIdModulo = 100000;  // ids run 1 .. 99999, then 0
  // Most sources of each pool: each is an object, and the counts come from scene data.
  static constexpr int kMaxSourceCount = 256;

  int EffectSrcCount = 10;  // at least 1 is made, at most kMaxSourceCount
  int LoopSrcCount = 5;     // 0 allowed: every loop request then returns none
  engine::Handle<engine::Transform> trans;
  int effectSrcPoolI = 0;
  std::vector<engine::Handle<SASource>> effectSrcPool;
  std::vector<engine::Handle<SASource>> loopSrcPool;  // the free loop sources; back() is the top
  engine::Handle<engine::Transform> listener;
  int playIDCount = 0;

  template <class V>
  void Visit(V& v) {
    v("EffectSrcCount", EffectSrcCount);
    v("LoopSrcCount", LoopSrcCount);
  }

  // One-shot at the asset's pan. volume scales the asset's volume; pitch -1 means the asset's
  // own pitch, any other value is used as it is. Empty for no asset.
  SASourceHandle PlayEffect(SAEffect* effect, float volume, float pitch);
  SASourceHandle PlayEffectSetPan(SAEffect* effect, float volume, float pan, float pitch);
  // Positioned one-shot at volume 1 and the asset's pitch; nothing when a listener is set and
  // the position lies beyond the asset's Distance.y from it.
  void PlayEffect(SAEffect* effect, const engine::Vector3& position);
  // Every clip of the asset in order on one source.
  SASourceHandle PlaySequence(SAEffect* effect, float volume, float pitch);

  // Keep-alive, once per frame: renews `current` when it still plays this asset for the
  // caller, else lends a free loop source (empty when none is free). The pitch is used as it
  // is (negative plays backwards).
  SASourceHandle PlayLoop(SALoop* loop, const SASourceHandle& current, float volumeMultiplier,
                          float pitch);
  SASourceHandle PlayLoop(SALoop* loop, const SASourceHandle& current,
                          const engine::Vector3& position, float volumeMultiplier, float pitch);
  // Plain keep-alive at the set-up's pitch and volume; empty while a listener is set.
  SASourceHandle PlayLoop(SALoop* loop, const SASourceHandle& current);
  // Plain keep-alive with the listener distance test, moved to the position on every call.
  SASourceHandle PlayLoop(SALoop* loop, const SASourceHandle& current,
                          const engine::Vector3& position);

  // Stops the engine source at once; rollOff is unused.
  void StopSource(const SASourceHandle& effectSource, float rollOff);
  void StopEffectByPlayId(int id);
  void StopAllEffects();  // spares sources marked KeepPlaying
  void FadeOutEffectByPlayId(int id, float duration);
  int getPlayID();
  void ReturnLoopSource(SASource* loopSrc);
  void SetListener(engine::Transform* transform) { listener = transform; }

  // Source set-up from an asset: a random clip (or clip `clipIndex`), loop flag, priority,
  // pitch (-1: the asset's), volume = asset volume x `volume`, 3D settings, pan and output.
  static void ConfigSource(engine::AudioSource* src, SABase* asset, bool loop, float volume,
                           float pitch);
  static void ConfigSequencedSource(engine::AudioSource* src, SABase* asset, int clipIndex,
                                    bool loop, float volume, float pitch);

 protected:
  void Start() override;

 private:
  static void ApplySettings(engine::AudioSource* src, const SABase& asset, bool loop,
                            float volume, float pitch);
  SASource* CreateSource(const char* name);
  void CreatePools();
  SASource* GetSrc();
  SASource* TakeEffectSource(const SAEffect& effect);
  SASource* PopLoopSource(SALoop* loop);
  SASource* KeepPlainLoop(SALoop* loop, const SASourceHandle& current);
  bool OutOfListenerRange(const SABase* asset, const engine::Vector3& position) const;
  void PlayPositioned(SAEffect* effect, const engine::Vector3& position);
  engine::Routine PlayPositionedRoutine(engine::Handle<SAEffect> effect, engine::Vector3 position);
  engine::Routine SequenceRoutine(SASourceHandle source, engine::Handle<SAEffect> effect,
                                  float volume, float pitch);
  bool poolsMade_ = false;
};

}  // namespace zanthe
