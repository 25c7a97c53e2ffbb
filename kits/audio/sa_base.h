#pragma once
// Editor-made sound assets. SABase holds what one-shot effects and loops share: the clip
// variants, priority, pitch and volume (fixed or random), stereo pan, 3D settings and the mixer
// output. Read-only for game code except the random-cycle bookkeeping in UnusedClips.
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/math/vector2.h"
#include "engine/scene/data_asset.h"

namespace zanthe {

class SABase : public engine::DataAsset {
  ENGINE_OBJECT(SABase, engine::DataAsset)

 public:
  std::vector<engine::Handle<engine::AudioClip>> Clips;
  // Clips not yet played in the current random cycle; refilled from Clips on wake and when empty.
  std::vector<engine::Handle<engine::AudioClip>> UnusedClips;
  int Priority = 128;
  float PitchOffset = 0.0f;
  bool RandomPitch = false;
  engine::Vector2 PitchRange{1.0f, 1.0f};  // x min, y max
  float BaseVolume = 1.0f;
  bool RandomVolume = false;
  engine::Vector2 VolumeRange{0.0f, 0.0f};  // x min, y max
  float Pan = 0.0f;                         // -1 left .. 1 right
  bool Is3dSound = false;
  engine::AudioRolloffMode VolumeRooloffMode = engine::AudioRolloffMode::Logarithmic;
  engine::Vector2 Distance{1.0f, 500.0f};  // x min, y max audible distance
  float SpatialBlend = 1.0f;               // used only with Is3dSound
  float Spread = 0.0f;                     // degrees
  engine::Handle<engine::AudioMixerGroup> mixerGroup;

  template <class V>
  void Visit(V& v) {
    v("Clips", Clips);
    v("UnusedClips", UnusedClips);
    v("Priority", Priority);
    v("PitchOffset", PitchOffset);
    v("RandomPitch", RandomPitch);
    v("PitchRange", PitchRange);
    v("BaseVolume", BaseVolume);
    v("RandomVolume", RandomVolume);
    v("VolumeRange", VolumeRange);
    v("Pan", Pan);
    v("Is3dSound", Is3dSound);
    v("VolumeRooloffMode", VolumeRooloffMode);
    v("Distance", Distance);
    v("SpatialBlend", SpatialBlend);
    v("Spread", Spread);
    v("mixerGroup", mixerGroup);
  }

  // Random in PitchRange plus PitchOffset with RandomPitch, else 1 + PitchOffset.
  float GetPitch() const;
  // Random in VolumeRange with RandomVolume (not scaled by BaseVolume), else BaseVolume.
  float GetVolume() const;
  // The pitch a loop call means by "the asset's own pitch": never random.
  float FixedPitch() const { return 1.0f + PitchOffset; }
  // No clip -> null; one clip -> it; else a clip not yet played in this cycle, at random
  // (engine::Random), so no clip repeats until every clip has played once.
  engine::AudioClip* GetRandomClip();
  // Null without clips, the only clip when there is one, else Clips[index] (null out of range).
  engine::AudioClip* GetClipByIndex(int index) const;

 protected:
  SABase() = default;
  void Awake() override;
};

}  // namespace zanthe
