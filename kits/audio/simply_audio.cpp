/*
 * Plays one-shot effects and loops from two fixed pools of child sources. An effect takes the next
 * source in rotation, is configured from its asset and gets a fresh play id, which makes handles
 * from that source's earlier play read empty. A loop source is popped from a stack, kept by
 * renewing calls and pushed back by its own envelope when they cease. The pools are built on first
 * use, so a play may come before Start.
 */
#include "kits/audio/simply_audio.h"

#include <algorithm>
#include <string>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/math/random.h"
#include "engine/object/game_object.h"

namespace zanthe {
namespace {

// Caps only the upper end; CreatePools has already dealt with counts that are too low.
int AtMostSources(int count, const char* field) {
  if (count <= SimplyAudio::kMaxSourceCount) return count;
  const std::string most = std::to_string(SimplyAudio::kMaxSourceCount);
  engine::Debug::LogWarning("SimplyAudio: " + std::string(field) + " " + std::to_string(count) +
                            " is over " + most + "; using " + most);
  return SimplyAudio::kMaxSourceCount;
}

}  // namespace

void SimplyAudio::Start() { CreatePools(); }

SASource* SimplyAudio::CreateSource(const char* name) {
  engine::GameObject* child = engine::GameObject::Create(name, transform());
  SASource* source = child->AddComponent<SASource>();
  // The owner must be set for a lapsed loop to find its way back to the pool; without it the
  // source merely stops.
  source->owner_ = this;
  source->Setup();
  return source;
}

void SimplyAudio::CreatePools() {
  // GetSrc and PopLoopSource call this on each use, so all but the first call must do nothing.
  if (poolsMade_) return;
  poolsMade_ = true;
  trans = transform();
  // GetSrc takes indexes modulo the effect pool's size, so that pool must not be empty. A loop
  // pool of 0 is allowed: loop calls then return an empty handle.
  if (EffectSrcCount < 1) {
    engine::Debug::LogWarning("SimplyAudio: EffectSrcCount must be at least 1; using 1");
    EffectSrcCount = 1;
  }
  LoopSrcCount = std::max(0, LoopSrcCount);
  EffectSrcCount = AtMostSources(EffectSrcCount, "EffectSrcCount");
  LoopSrcCount = AtMostSources(LoopSrcCount, "LoopSrcCount");
  for (int i = 0; i < EffectSrcCount; ++i) effectSrcPool.emplace_back(CreateSource("Effect Source"));
  for (int i = 0; i < LoopSrcCount; ++i) loopSrcPool.emplace_back(CreateSource("Loop Source"));
  effectSrcPoolI = 0;
  playIDCount = 0;
}

int SimplyAudio::getPlayID() {
  // The first id is 1, and ids stay within 0..kPlayIdModulo-1, so none equals the -1 of a source
  // that never played. They repeat after kPlayIdModulo plays.
  playIDCount = (playIDCount + 1) % kPlayIdModulo;
  return playIDCount;
}

SASource* SimplyAudio::GetSrc() {
  CreatePools();
  const int n = static_cast<int>(effectSrcPool.size());
  SASource* chosen = nullptr;
  for (int i = 0; i < n && chosen == nullptr; ++i) {
    // The index moves before it is used. With four sources and the index at 0, the order is 1, 2,
    // 3, 0; if 1 and 2 are protected and still playing, 3 is taken.
    effectSrcPoolI = (effectSrcPoolI + 1) % n;
    SASource* s = effectSrcPool[static_cast<std::size_t>(effectSrcPoolI)].Get();
    if (s != nullptr && !(s->DontOverride && !s->IsDone())) chosen = s;
  }
  // A full circle found nothing free, so the next source in turn is taken even though it is
  // protected. In the example above that is source 1.
  if (chosen == nullptr) {
    effectSrcPoolI = (effectSrcPoolI + 1) % n;
    chosen = effectSrcPool[static_cast<std::size_t>(effectSrcPoolI)].Get();
  }
  if (chosen != nullptr) chosen->Setup();
  return chosen;
}

void SimplyAudio::ConfigSource(engine::AudioSource* src, SABase* asset, bool loop, float volume,
                               float pitch) {
  if (src == nullptr || asset == nullptr) return;
  // This uses up one clip of the asset's random cycle; the sequenced variant picks by index and
  // leaves the cycle alone.
  src->SetClip(asset->GetRandomClip());
  ApplySettings(src, *asset, loop, volume, pitch);
}

void SimplyAudio::ConfigSequencedSource(engine::AudioSource* src, SABase* asset, int clipIndex,
                                        bool loop, float volume, float pitch) {
  if (src == nullptr || asset == nullptr) return;
  src->SetClip(asset->GetClipByIndex(clipIndex));
  ApplySettings(src, *asset, loop, volume, pitch);
}

void SimplyAudio::ApplySettings(engine::AudioSource* src, const SABase& asset, bool loop,
                                float volume, float pitch) {
  src->SetLoop(loop);
  src->SetPriority(asset.Priority);
  // Exactly -1 means the asset's own pitch, random or fixed; other values replace it, PitchOffset
  // included.
  src->SetPitch(pitch == -1.0f ? asset.GetPitch() : pitch);
  float assetVolume = asset.BaseVolume;
  // Here the random factor scales BaseVolume, unlike in SABase::GetVolume. Base 0.8, a draw of 0.5
  // and a call volume of 0.5 give 0.2.
  if (asset.RandomVolume) assetVolume *= engine::Random::Range(asset.VolumeRange.x, asset.VolumeRange.y);
  src->SetVolume(assetVolume * volume);
  src->SetDopplerLevel(0.0f);
  src->SetRolloffMode(asset.VolumeRooloffMode);
  src->SetMinDistance(asset.Distance.x);
  src->SetMaxDistance(asset.Distance.y);
  // A blend of 0 makes a non-3D sound ignore where its source stands.
  src->SetSpatialBlend(asset.Is3dSound ? asset.SpatialBlend : 0.0f);
  src->SetSpread(asset.Spread);
  src->SetPanStereo(asset.Pan);
  src->SetOutputAudioMixerGroup(asset.mixerGroup.Get());
}

// A source for a new one-shot play of `effect`, marked and given its play id.
SASource* SimplyAudio::TakeEffectSource(const SAEffect& effect) {
  SASource* s = GetSrc();
  if (s == nullptr) return nullptr;
  s->KeepPlaying = false;
  s->DontOverride = effect.DontOverride;
  s->PlayID = getPlayID();
  return s;
}

SASourceHandle SimplyAudio::PlayEffect(SAEffect* effect, float volume, float pitch) {
  SASource* s = effect != nullptr ? TakeEffectSource(*effect) : nullptr;
  if (s == nullptr) return {};
  // Configuring comes before Play, which needs the clip to work out its start position. With a
  // delay, the clip is therefore chosen now and the source is held while it waits.
  ConfigSource(s->Source.Get(), effect, false, volume, pitch);
  if (effect->Delay > 0.0f) {
    s->PlayDelayed(effect->Delay);
  } else {
    s->Play();
  }
  return {s, s->PlayID};
}

SASourceHandle SimplyAudio::PlayEffectSetPan(SAEffect* effect, float volume, float pan,
                                             float pitch) {
  SASourceHandle h = PlayEffect(effect, volume, pitch);
  // Must follow PlayEffect, whose set-up writes the asset's own pan.
  if (SASource* s = h.Get(); s != nullptr && s->Source) s->Source->SetPanStereo(pan);
  return h;
}

bool SimplyAudio::OutOfListenerRange(const SABase* asset, const engine::Vector3& position) const {
  engine::Transform* l = listener.Get();
  // Without a listener nothing counts as out of range. The asset must not be null; both callers
  // check that first.
  return l != nullptr && engine::Vector3::Distance(l->position(), position) > asset->Distance.y;
}

void SimplyAudio::PlayPositioned(SAEffect* effect, const engine::Vector3& position) {
  SASource* s = GetSrc();
  if (s == nullptr) return;
  ConfigSource(s->Source.Get(), effect, false, 1.0f, -1.0f);
  s->PlayID = getPlayID();
  if (s->Trans) s->Trans->SetPosition(position);
  s->Play();
}

engine::Routine SimplyAudio::PlayPositionedRoutine(engine::Handle<SAEffect> effect,
                                                   engine::Vector3 position) {
  // Unlike the unpositioned play, no source is taken until the delay is over. The asset is looked
  // up again afterwards, since it may be gone by then.
  co_await engine::WaitForSeconds{effect ? effect->Delay : 0.0f};
  if (SAEffect* e = effect.Get()) PlayPositioned(e, position);
}

void SimplyAudio::PlayEffect(SAEffect* effect, const engine::Vector3& position) {
  // Range is tested once, at the call; a listener who moves during the delay changes nothing.
  if (effect == nullptr || OutOfListenerRange(effect, position)) return;
  if (effect->Delay != 0.0f) {
    StartRoutine(PlayPositionedRoutine(effect, position));
  } else {
    PlayPositioned(effect, position);
  }
}

// Ends once the source has been handed to another play, so the next clip cannot cut it.
engine::Routine SimplyAudio::SequenceRoutine(SASourceHandle source,
                                             engine::Handle<SAEffect> effect, float volume,
                                             float pitch) {
  const std::size_t count = effect ? effect->Clips.size() : 0;
  for (std::size_t i = 0; i < count; ++i) {
    SASource* s = source.Get();
    SAEffect* e = effect.Get();
    if (s == nullptr || e == nullptr || !s->Source) co_return;
    ConfigSequencedSource(s->Source.Get(), e, static_cast<int>(i), false, volume, pitch);
    engine::AudioClip* clip = s->Source->clip();
    // Play cancels the source's routines, but this one runs on the engine object and so carries on
    // to the next clip.
    s->Play();
    co_await engine::WaitForSeconds{clip != nullptr ? clip->length() : 0.0f};
  }
}

SASourceHandle SimplyAudio::PlaySequence(SAEffect* effect, float volume, float pitch) {
  SASource* s = effect != nullptr ? TakeEffectSource(*effect) : nullptr;
  if (s == nullptr) return {};
  // The handle given to the routine carries the new play id, which is how the sequence notices
  // that its source was taken.
  StartRoutine(SequenceRoutine({s, s->PlayID}, effect, volume, pitch));
  return {s, s->PlayID};
}

SASource* SimplyAudio::PopLoopSource(SALoop* loop) {
  CreatePools();
  while (!loopSrcPool.empty()) {
    // The stack is last in, first out, so a loop restarted soon after it ended tends to get the
    // same source, with its remembered position. Entries whose source no longer exists are dropped
    // for good.
    SASource* s = loopSrcPool.back().Get();
    loopSrcPool.pop_back();
    if (s == nullptr) continue;
    s->Setup();
    ConfigSource(s->Source.Get(), loop, true, 1.0f, -1.0f);
    s->PlayingLoop = true;
    s->CurrentLoop = loop;
    // The configured volume is saved because the envelope overwrites the source's volume every
    // frame.
    s->LoopBaseVolume = s->Source ? s->Source->volume() : 1.0f;
    s->FirstLoopTime = engine::Time::time();
    s->PlayID = getPlayID();
    s->ContinueFromLastPosition = loop->ContinueFromLastPosition;
    // LastLoopTime is still that of the previous loan. The caller must set it at once, or the next
    // LateUpdate may see a lapsed loop and take the source back.
    return s;
  }
  return nullptr;
}

// The handle still holds this asset's loop for its caller: renewal.
static SASource* Renewable(SALoop* loop, const SASourceHandle& current) {
  SASource* s = current.Get();
  // The play id still matches after a source has gone back to the pool, so PlayingLoop must be
  // checked too.
  return s != nullptr && s->PlayingLoop && s->CurrentLoop.Get() == loop ? s : nullptr;
}

SASourceHandle SimplyAudio::PlayLoop(SALoop* loop, const SASourceHandle& current,
                                     float volumeMultiplier, float pitch) {
  if (loop == nullptr) return {};
  // Callers have to pass back the handle they were given. Passing an empty one every frame would
  // take another source each time until the pool is empty.
  SASource* s = Renewable(loop, current);
  if (s == nullptr) {
    s = PopLoopSource(loop);
    if (s == nullptr) return {};
    // Starts silent so that nothing is heard at full volume before the first LateUpdate applies
    // the fade-in.
    if (s->Source) s->Source->SetVolume(0.0f);
    s->Play();
  }
  s->LastLoopTime = engine::Time::time();
  s->VolumeMultiplier = volumeMultiplier;
  // Written on every renewal, so it replaces the pitch picked during set-up and lets the caller
  // bend it while the loop runs.
  if (s->Source) s->Source->SetPitch(pitch);
  return {s, s->PlayID};
}

SASourceHandle SimplyAudio::PlayLoop(SALoop* loop, const SASourceHandle& current,
                                     const engine::Vector3& position, float volumeMultiplier,
                                     float pitch) {
  SASourceHandle h = PlayLoop(loop, current, volumeMultiplier, pitch);
  if (SASource* s = h.Get(); s != nullptr && s->Trans) s->Trans->SetPosition(position);
  return h;
}

// The plain keep-alive: a new source keeps its set-up's pitch and plays at once.
SASource* SimplyAudio::KeepPlainLoop(SALoop* loop, const SASourceHandle& current) {
  SASource* s = Renewable(loop, current);
  if (s == nullptr) {
    s = PopLoopSource(loop);
    if (s == nullptr) return nullptr;
    s->VolumeMultiplier = 1.0f;
    s->Play();
  }
  s->LastLoopTime = engine::Time::time();
  return s;
}

SASourceHandle SimplyAudio::PlayLoop(SALoop* loop, const SASourceHandle& current) {
  if (loop == nullptr || listener) return {};
  SASource* s = KeepPlainLoop(loop, current);
  return s != nullptr ? SASourceHandle(s, s->PlayID) : SASourceHandle();
}

SASourceHandle SimplyAudio::PlayLoop(SALoop* loop, const SASourceHandle& current,
                                     const engine::Vector3& position) {
  // Out of range there is no renewal, so a running loop fades out through its own envelope. If the
  // caller keeps the empty handle, coming back into range starts a new loan.
  if (loop == nullptr || OutOfListenerRange(loop, position)) return {};
  SASource* s = KeepPlainLoop(loop, current);
  if (s == nullptr) return {};
  if (s->Trans) s->Trans->SetPosition(position);
  return {s, s->PlayID};
}

void SimplyAudio::StopSource(const SASourceHandle& effectSource, float /*rollOff*/) {
  // Stops the engine source itself, whereas SASource::Stop leaves it running silently.
  if (SASource* s = effectSource.Get(); s != nullptr && s->Source) s->Source->Stop();
}

void SimplyAudio::StopEffectByPlayId(int id) {
  // Only effect sources are searched, so the id of a loop has no effect here.
  for (auto& h : effectSrcPool) {
    if (SASource* s = h.Get(); s != nullptr && s->PlayID == id) s->Stop();
  }
}

void SimplyAudio::StopAllEffects() {
  for (auto& h : effectSrcPool) {
    if (SASource* s = h.Get(); s != nullptr && !s->KeepPlaying) s->Stop();
  }
}

void SimplyAudio::FadeOutEffectByPlayId(int id, float duration) {
  for (auto& h : effectSrcPool) {
    if (SASource* s = h.Get(); s != nullptr && s->PlayID == id) s->FadeOut(duration);
  }
}

void SimplyAudio::ReturnLoopSource(SASource* loopSrc) {
  if (loopSrc == nullptr) return;
  if (loopSrc->Source) loopSrc->Source->Stop();
  loopSrc->PlayingLoop = false;
  loopSrc->CurrentLoop.Reset();
  for (auto& h : loopSrcPool) {
    // A second entry for the same source would let two callers borrow it at once.
    if (h.Get() == loopSrc) return;  // already free
  }
  loopSrcPool.emplace_back(loopSrc);
}

}  // namespace zanthe
