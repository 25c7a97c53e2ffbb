/*
 * Declares the face component and the state it shares between callbacks and coroutines. The
 * overridden slots and Tick write flags and progress values, and the private state routines read
 * them to decide when a clip changes or a state ends. The public request methods, such as Hit and
 * Spin, may be refused depending on the current state. Clip names are plain strings looked up in
 * the face's animation, and some are replaced at setup to suit the node's personality.
 */
#pragma once
// A node's face: an instance of the face template played by clip name. One face state runs at a
// time; it reacts to hits, drags, suction, pulls, grabs, spins, squeezes and the group's singing,
// bobs the face gently and hides face pieces that a clip moves behind the body.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/animation/animation.h"
#include "engine/loop/routine.h"
#include "engine/physics2d/contact_filter2d.h"
#include "engine/physics2d/raycast_hit2d.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "engine/scene/template_asset.h"
#include "kits/audio/sa_source.h"
#include "rooms/kitchen/kitchen_monster_sub_component.h"

namespace zanthe {

class KitchenMonsterDrag;
class KitchenMonsterVoice;
class KitchenNodeMonsterManager;
struct KitchenMonsterVoiceCharacteristic;

// None holds only until the first state routine begins. The order matters, because the log names
// are looked up by value.
enum class BlobFaceState : int { None = 0, Idle, Hit, Drag, Suction, Pulling, Spinning, Squeezed, Grabbed, Singing };

class KitchenMonsterAnimator : public KitchenMonsterSubComponent {
 public:
  // Pairs a face piece with its last known visibility, so culling can skip renderers whose state
  // has not changed. Both handles are checked before use, as the piece may be gone.
  struct CulledRenderer {
    engine::Handle<engine::Renderer> renderer;
    engine::Handle<engine::Transform> transform;
    bool enabled = true;
  };

  // Without both the template and the pivot no face is created; the clip helpers then do nothing
  // and timed reactions end without a hold.
  engine::Handle<engine::Template> faceTemplate;
  engine::Handle<engine::Transform> facePivot;
  engine::Handle<engine::Material> alwaysRenderMaterial;

  std::string _hitAnimation = "reaction_hit_ground", _hit2Animation = "reaction_hit_ground_b";
  // The falling clip does double duty: its length is also how long PlayAndWait holds other
  // reactions. The drag clip named here is replaced at setup.
  std::string _liftAnimation = "reaction_falling", _dragAnimation = "idle_awake_loop";
  std::string _idleAnimation = "idle_awake_loop", _suckedInAnimation = "reaction_sucked_in";
  std::string _suckedLoopAnimation = "reaction_sucked_loop_short", _idle1Animation = "reaction_poke";
  std::string _idle2Animation = "reaction_hit_ground", _pulledLoopAnimation = "reaction_disconnect_loop";
  std::string _pulledEndAnimation = "reaction_sad", _pokeAnimation = "reaction_poke";
  std::string _scaredAnimation = "reaction_scared", _sadAnimation = "reaction_sad";
  std::string _happyOpen = "reaction_happy_open", _happyGrin = "reaction_happy_grin";
  std::string _idleSleepAnimation = "idle_asleep_loop", _idleSleepyLoopAnimation = "idle_sleepy_loop";
  std::string _idleSobLoopAnimation = "idle_sob_loop", _idleHappyLoopAnimation = "idle_happy_loop";
  std::string _idleSadLoopAnimation = "idle_sad_loop", _idleThoughtfulLoopAnimation = "idle_thoughtful_loop";
  std::string _connectedAnimation = "reaction_connect", _spinningLoopAnimation = "reaction_spinning_loop";
  std::string _spinningEndAnimation = "reaction_spin_stop", _squeezedLoop = "reaction_squeezed_loop";
  // For nodes with line eyes the closed-eyes loop takes the place of both the idle and the drag
  // clip.
  std::string _singingLoop = "singing_loop", _hasLineEyesLoop = "idle_closed_eyes_loop";

  // Shared by every face: raised at each set-up, never lowered.
  static inline std::int32_t _nodeIndex = 0;

  // Written by Setup and by the first statement of each state routine. Assigning it elsewhere
  // would change what Switch blocks without changing the clip.
  BlobFaceState state = BlobFaceState::None;

  void Setup() override;
  void Tick() override;
  void LateTick() override;
  void OnSuctionStart(const SuctionInfo& info) override;
  void OnSuctionUpdate(const SuctionInfo& info) override;
  void OnSuctionEnd(const SuctionInfo& info) override;
  void OnPullStart(const PulledInfo& info) override;
  // Only stores the progress; PullingState compares it with the previous value on its next frame.
  void OnPullUpdate(const PulledInfo& info) override { _pulledNormalizedTime = info.normalizedPulledTime; }
  void OnPullEnd(const PulledInfo& info) override;
  void Reset(bool atBigMonster) override;
  void OnGrabStart(KitchenToy* toy) override;
  void OnGrabEnd(KitchenToy* toy) override;

  void ApplyNewFace(engine::Template* faceTemplate);
  void OnShapeChange();
  void Hit();
  void Suck();
  void Pull();
  void Grab();
  void Spin();
  void Squeeze();
  void Sing();
  // The answer changes with the big-monster flag, so IdleState asks again whenever that flag
  // flips.
  const std::string& IdleAnimation() const { return _isInBigMonster ? _idleSleepAnimation : _idleAnimation; }
  std::string HitAnimation();
  void ForcePlayAnimationAtTime(const std::string& animation, float time);
  engine::Transform* GetFaceTransform() const;

  // The drag end of the node lets the next hit speak again.
  void AllowTalking() { _thisOneTalkedEnough = false; }
  bool thisOneTalkedEnough() const { return _thisOneTalkedEnough; }
  bool isSpinning() const { return _isSpinning; }
  bool isSqueezed() const { return _isSqueezed; }
  engine::Animation* faceAnimation() const { return _blobFaceAnimation.Get(); }
  const std::vector<CulledRenderer>& culledRenderers() const { return _culledRenderers; }

 private:
  enum class Frame { End, Update };
  void StartState(BlobFaceState s);
  // Returns whether the state was started; the states in the list refuse the request.
  bool Switch(BlobFaceState to, std::initializer_list<BlobFaceState> blockedBy);
  engine::Routine StateRoutine(BlobFaceState s);
  engine::Routine IdleState();
  engine::Routine HitState();
  engine::Routine DragState();
  engine::Routine SuctionState();
  engine::Routine PullingState();
  engine::Routine SpinningState();
  engine::Routine SqueezedState();
  engine::Routine GrabbedState();
  engine::Routine SingingState();
  engine::Routine PlayAndWait(std::string animationName, float crossFade);
  void CrossFade(const std::string& clip, float fade);
  bool IsPlaying(const std::string& clip) const;
  float NormalizedTime(const std::string& clip) const;
  void SetPersonalityClips();
  void FindCulledRenderers(engine::Transform& face);
  void SetUpEyes(engine::Transform& face);
  void CullPieces();
  void DetectSpin();
  void DetectSqueeze();
  void SetBobbing(float factor);

  engine::Handle<KitchenNodeMonsterManager> _nodeManager;
  // Borrowed from the node at setup and null if the node has none, so both are checked before use.
  KitchenMonsterDrag* _dragger = nullptr;
  KitchenMonsterVoice* _voice = nullptr;
  engine::Handle<engine::GameObject> _blobFace;
  engine::Handle<engine::Animation> _blobFaceAnimation;
  std::vector<CulledRenderer> _culledRenderers;
  std::string _currentIdleAlt;
  bool _isSuctioned = false;
  // Suction progress, where passing 0.7 triggers the final clip. It goes back to 0 when the
  // suction ends.
  float _suctionNormalizedTime = 0.0f;
  bool _isPulled = false;
  float _pulledNormalizedTime = 0.0f;
  bool _isGrabbed = false, _isSpinning = false;
  float _spinningTime = 0.0f;
  bool _isSqueezed = false;
  float _squeezedTime = 0.0f;
  bool _isSinging = false, _isInBigMonster = false;
  engine::ContactFilter2D _contactFilter;
  // Scratch space shared by all faces. DetectSqueeze uses only the hit count, so the contents have
  // no meaning after the cast.
  static inline std::array<engine::RaycastHit2D, 1> _results{};
  engine::Vector3 _originalLocalPosition;
  engine::Quaternion _originalLocalRotation = engine::Quaternion::Identity();
  // Set only for one-eyed faces; while it is empty, LateTick does nothing.
  engine::Handle<engine::Transform> _eyeTransformToOffset;
  engine::Vector3 _eyeOriginalLocalPosition;
  SASourceHandle _suctionSource;
  const KitchenMonsterVoiceCharacteristic* _voiceType = nullptr;
  bool _thisOneTalkedEnough = false;
  // Handle of the one running state routine. StartState stops it before starting another, so two
  // states do not drive the face at once.
  engine::RoutineHandle _stateRoutine;
};

}  // namespace zanthe
