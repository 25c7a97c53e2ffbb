/*
 * Works out the clip, pitch and volume a sound asset offers, drawing from engine::Random where the
 * asset asks for variation. Random clips are dealt from UnusedClips like a shuffled pack, which is
 * refilled from Clips once it runs out.
 */
#include "kits/audio/sa_base.h"

#include "engine/math/random.h"

namespace zanthe {

float SABase::GetPitch() const {
  if (RandomPitch) return engine::Random::Range(PitchRange.x, PitchRange.y) + PitchOffset;
  return 1.0f + PitchOffset;
}

float SABase::GetVolume() const {
  if (RandomVolume) return engine::Random::Range(VolumeRange.x, VolumeRange.y);
  return BaseVolume;
}

engine::AudioClip* SABase::GetRandomClip() {
  if (Clips.empty()) return nullptr;
  if (Clips.size() == 1) return Clips[0].Get();
  // The last clip of one cycle can also be the first drawn from the next, so an immediate repeat
  // is possible here.
  if (UnusedClips.empty()) UnusedClips = Clips;
  int i = engine::Random::Range(0, static_cast<int>(UnusedClips.size()));
  engine::AudioClip* clip = UnusedClips[static_cast<std::size_t>(i)].Get();
  UnusedClips.erase(UnusedClips.begin() + i);
  return clip;
}

engine::AudioClip* SABase::GetClipByIndex(int index) const {
  if (Clips.empty()) return nullptr;
  if (Clips.size() == 1) return Clips[0].Get();
  if (index < 0 || index >= static_cast<int>(Clips.size())) return nullptr;
  return Clips[static_cast<std::size_t>(index)].Get();
}

void SABase::Awake() { UnusedClips = Clips; }

}  // namespace zanthe
