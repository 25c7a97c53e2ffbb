/*
 * Declares two components for one object: TreeMonster owns the gaze, and TreeMonsterAnimation owns
 * the tap reaction and its timers. The second holds a handle to the first and sets its look-at
 * weight on every tick.
 */
#pragma once
// The laboratory corridor's tree monster: it watches the player and, when tapped, reacts, shakes
// its branch, and a little later climbs away before it can be tapped again.
#include "effects/monster.h"
#include "effects/monster_look_at.h"
#include "engine/animation/animation.h"
#include "engine/animation/animation_clip.h"
#include "engine/math/vector3.h"
#include "kits/audio/sa_effect.h"
#include "kits/interactibles/simple_animation_interactible.h"

namespace zanthe {

class TreeMonster : public Monster {
  ENGINE_OBJECT(TreeMonster, Monster)

 public:
  // Held by value and attached as a sub-component in Init, so it lives exactly as long as the
  // monster.
  MonsterLookAt monsterLookAt;
  engine::Vector3 _lookAtOffset{3.85f, -0.7f, -1.6f};

  template <class V>
  void Visit(V& v) {
    v("monsterLookAt", monsterLookAt);
    v("_lookAtOffset", _lookAtOffset);
  }

  void Init() override;
  void Setup() override;

  // Filled in Init from the game's character; stays empty when there is no game or no character.
  engine::Handle<engine::Transform> _playerTransform;
};

class TreeMonsterAnimation : public SimpleAnimationInteractible {
  ENGINE_OBJECT(TreeMonsterAnimation, SimpleAnimationInteractible)

 public:
  engine::Handle<engine::AnimationClip> animOnTouch;
  engine::Handle<engine::AnimationClip> animClimb;
  engine::Handle<engine::AnimationClip> animIdle;
  float crossFadeTime = 0.1f;
  engine::Handle<engine::AnimationClip> treeAnimOnTouch;
  engine::Handle<engine::Animation> treeAnimation;
  engine::Handle<engine::Transform> treeBranchMixTransform;
  // A layer of its own lets the branch clip play with StopSameLayer without stopping clips on
  // other layers of the tree.
  int treeAnimOnTouchLayer = 1;
  engine::Handle<SAEffect> _soundEffect;

  template <class V>
  void Visit(V& v) {
    SimpleAnimationInteractible::Visit(v);
    v("animOnTouch", animOnTouch);
    v("animClimb", animClimb);
    v("animIdle", animIdle);
    v("crossFadeTime", crossFadeTime);
    v("treeAnimOnTouch", treeAnimOnTouch);
    v("treeAnimation", treeAnimation);
    v("treeBranchMixTransform", treeBranchMixTransform);
    v("treeAnimOnTouchLayer", treeAnimOnTouchLayer);
    v("_soundEffect", _soundEffect);
  }

  void Init() override;
  void Setup() override;
  void Tick() override;
  void OnTouchStart(STTouch* touch) override;

  engine::Handle<TreeMonster> _treeMonsterRef;
  float _waitForNextAnimation = -1.0f;  // -1: no climb pending
  // Engine time in seconds that must be passed before a tap gets the full reaction.
  float _timeToTouchAgain = 0.0f;
  // Weight of the gaze, from 0 to 1; starting at 1 means the monster watches from the outset.
  float _lookAtT = 1.0f;

 private:
  // A missing clip counts as 0 seconds, so the waits shrink to the random 1 to 4 seconds.
  static float Length(const engine::Handle<engine::AnimationClip>& clip) { return clip ? clip->length() : 0.0f; }
};

}  // namespace zanthe
