#pragma once
// The singing head's teeth as a keyboard: each tooth is a note on its own source, a finger
// dragged along the rows plays them in turn, a tooth tilts while pressed, and a tooth the
// finger left fades out. The teeth stay hidden until the sleeping set is swapped for them.
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/audio_mixer.h"
#include "engine/audio/audio_source.h"
#include "engine/math/animation_curve.h"
#include "engine/math/quaternion.h"
#include "engine/physics3d/box_collider.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "framework/behaviour/master_behaviour.h"
#include "kits/touch/held_touch.h"
#include "rooms/basement/bone_hookup_enum.h"

namespace zanthe {

class BasementMonsterBoneHookup;
class TeethPlayer;

struct PlayableTooth {
  std::string toothName;
  BoneHookupEnum toothHookup = BoneHookupEnum::none;
  engine::Handle<engine::AudioClip> toothNote;

  template <class V>
  void Visit(V& v) {
    v("toothName", toothName);
    v("toothHookup", toothHookup);
    v("toothNote", toothNote);
  }

  engine::Handle<engine::GameObject> toothGO;
  engine::Handle<engine::Transform> toothTransform;
  engine::Handle<engine::BoxCollider> toothCollider;
  engine::Handle<TeethPlayer> _teethPlayer;
  engine::Handle<engine::AudioSource> _audioSource;
  HeldTouch _touch;
  bool _hasTouchOnNote = false;
  float _touchVelocity = 0.0f;  // the volume envelope
  float _touchT = 0.0f;         // how far the press tilt has gone
  engine::Quaternion _initialRotation = engine::Quaternion::Identity();
  engine::Vector3 _rotationDirection;

  // Without a bone in the rig the tooth stays inert.
  void Initialize(TeethPlayer& player, const BasementMonsterBoneHookup* hookup, engine::GameObject* sourceHost,
                  engine::Transform* parent, float pan, const engine::Vector3& tiltAxis);
  // Whether the touch started this tooth's note.
  bool TryPlayNote(const STTouch& touch);
  void TryRemoveTouch(const STTouch& touch);
  void LateUpdate(float dt, const TeethPlayer& player);
  bool IsHitBy(const STTouch& touch) const;
};

class TeethPlayer : public MasterBehaviour {
  ENGINE_OBJECT(TeethPlayer, MasterBehaviour)

 public:
  engine::Handle<engine::Transform> upperTeethParent;
  engine::Handle<engine::Transform> lowerTeethParent;
  engine::Handle<engine::Renderer> upperGumRenderer;
  engine::Handle<engine::Renderer> lowerGumRenderer;
  engine::Handle<engine::Renderer> innerMouthRenderer;
  std::vector<PlayableTooth> playableTeeth;  // the upper row first
  int upperTeethCount = 8;
  int lowerTeethCount = 10;
  engine::Handle<engine::AudioMixerGroup> mixerGroup;
  engine::AnimationCurve panCurve;            // pan over the place along a row, 0..1
  engine::AnimationCurve pressRotationCurve;  // tilt in degrees over the press, 0..1
  float pressRotationTime = 0.5f;
  float releaseRotationTime = 0.2f;

  template <class V>
  void Visit(V& v) {
    v("upperTeethParent", upperTeethParent);
    v("lowerTeethParent", lowerTeethParent);
    v("upperGumRenderer", upperGumRenderer);
    v("lowerGumRenderer", lowerGumRenderer);
    v("innerMouthRenderer", innerMouthRenderer);
    v("playableTeeth", playableTeeth);
    v("upperTeethCount", upperTeethCount);
    v("lowerTeethCount", lowerTeethCount);
    v("mixerGroup", mixerGroup);
    v("panCurve", panCurve);
    v("pressRotationCurve", pressRotationCurve);
    v("pressRotationTime", pressRotationTime);
    v("releaseRotationTime", releaseRotationTime);
  }

  void Setup() override;
  void LateTick() override;

  bool IsTouchingTooth(const STTouch& touch) const;
  // Tried in order; the first tooth whose note the touch started wins.
  bool TryPlayNote(const STTouch& touch);
  void TryRemoveTouchFromTeeth(const STTouch& touch);
  void SwitchToPlayableTeeth();
  // The viewport distance from `viewportPoint` to the nearest tooth that can be touched;
  // infinite when none can.
  float NearestToothDistance(const engine::Camera& cam, const engine::Vector2& viewportPoint) const;

  bool IsShowingPlayableTeeth() const { return _playable; }

 private:
  void ShowMouth(bool show) const;

  bool _playable = false;
};

}  // namespace zanthe
