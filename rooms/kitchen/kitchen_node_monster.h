/*
 * Declares what a node is tuned with, what other code may ask or tell it, and the state its grab,
 * pull and suction steps share from frame to frame. Authored values come in through Visit and Init
 * copies many of them to the parts; Setup fetches the managers and a first tentacle, so both must
 * have run before Tick. The parts hang off the node as plain pointers, while room objects are held
 * by handles that can be empty.
 */
#pragma once
// One slime node monster: a 2D body with tentacles that reach for the nearest toy, join it when
// the touch ends, and tear off when a drag pulls them too far for too long. It carries its own
// toy, so other nodes hold it like any toy; structures grow from these holds.
#include <array>
#include <vector>

#include "effects/monster.h"
#include "engine/math/animation_curve.h"
#include "engine/math/color.h"
#include "engine/physics2d/collider2d.h"
#include "engine/physics2d/collision2d.h"
#include "engine/physics2d/contact_filter2d.h"
#include "engine/physics2d/friction_joint2d.h"
#include "engine/physics2d/rigidbody2d.h"
#include "engine/physics2d/target_joint2d.h"
#include "engine/render/mesh_filter.h"
#include "engine/render/renderer.h"
#include "engine/scene/template_asset.h"
#include "kits/drag/i_draggable.h"
#include "kits/drag/i_interested_in_touch.h"
#include "rooms/kitchen/kitchen_enums.h"
#include "rooms/kitchen/kitchen_node_group.h"
#include "rooms/kitchen/kitchen_pull_info.h"
#include "rooms/kitchen/kitchen_vacuum_interfaces.h"

namespace zanthe {

class KitchenMonsterAnimator;
class KitchenMonsterBody;
class KitchenMonsterDrag;
class KitchenMonsterLookAt;
class KitchenMonsterRenderer;
class KitchenMonsterVoice;
class KitchenMonsterSticker;
class KitchenMonsterSubComponent;
class KitchenMonsterTentacle;
class KitchenNodeMonsterManager;
class KitchenNodeMonsterShapeChanger;
class KitchenTentaclesManager;
class KitchenToy;
class KitchenToysManager;
struct KitchenMonsterVoiceCharacteristic;
struct TouchWalk;

// Touches, drags, suction and collisions come in through the interfaces. Dragging works through
// the dragger part, so without one the node shows no interest in touches.
class KitchenNodeMonster : public Monster,
                           public IInterestedInTouch,
                           public IDraggable,
                           public IDraggableExtraControl,
                           public ISuctionable,
                           public engine::ICollisionHandler2D {
  ENGINE_OBJECT(KitchenNodeMonster, Monster)

 public:
  static constexpr int MAX_TENTACLES = 5;
  static constexpr float SEARCH_RADIUS = 1.5f;
  static constexpr int MAX_NEARBY = 20;
  // A running count shared by the nodes, not the id of one; the first SetNote makes it 0.
  static inline int nodeId = -1;

  // When set, the node doesn't add itself to the node manager.
  bool ignoreOutsideRendering = false;
  NodeShapeEnum nodeShape = NodeShapeEnum::Sphere;
  engine::Color color{1, 1, 1, 1};
  engine::Color lightColor{1, 1, 1, 1};
  // From the group's lifting weight to a factor on a light node's gravity.
  engine::AnimationCurve liftingWeightCurve;
  engine::AnimationCurve beadingCurve;
  NodePersonality nodePersonality = NodePersonality::Normal;
  bool hasLineEyes = false, isOneEyed = false, isMouthless = false;
  engine::AnimationCurve velocityToSound;
  // At least two impact speeds, the lower first; with fewer, impacts are silent.
  std::vector<float> velocityToSoundThresholds;
  // The voice's tuning, authored with the node.
  KitchenMonsterVoiceType voiceType = KitchenMonsterVoiceType::Regular;
  int basePitchNote = 0;
  // The drag, sticking and shape-change tuning, authored with the node.
  float pickUpDistance = 0.5f;
  float releaseForce = 500.0f;
  int stickyMask = 0;
  engine::AnimationCurve initialStickForceToVelocity;
  engine::AnimationCurve stickyForceToDistance;
  // stickReleaseForce goes to the sticker as its releaseForce; the field named releaseForce above
  // goes to the dragger.
  float minStickyForce = 950.0f, breakDistance = 1.0f, stickReleaseForce = 20.0f;
  engine::Handle<engine::MeshFilter> bodyMeshFilter;
  // The face and the soft body, authored with the node.
  engine::Handle<engine::Template> faceTemplate;
  engine::Handle<engine::Transform> facePivot;
  engine::Handle<engine::Material> alwaysRenderMaterial;
  engine::Handle<engine::Renderer> bodyRenderer;
  engine::Handle<engine::Renderer> highlightRenderer;
  engine::AnimationCurve forceCurve, suctionCurve, suctionSizeCurve, blobOffsetCurve;

  // Keys and fields are paired by hand, so a new authored field needs its own line to be visited.
  template <class V>
  void Visit(V& v) {
    v("ignoreOutsideRendering", ignoreOutsideRendering);
    v("nodeShape", nodeShape);
    v("color", color);
    v("lightColor", lightColor);
    v("liftingWeightCurve", liftingWeightCurve);
    v("beadingCurve", beadingCurve);
    v("nodePersonality", nodePersonality);
    v("hasLineEyes", hasLineEyes);
    v("isOneEyed", isOneEyed);
    v("isMouthless", isMouthless);
    v("velocityToSound", velocityToSound);
    v("velocityToSoundThresholds", velocityToSoundThresholds);
    v("voiceType", voiceType);
    v("basePitchNote", basePitchNote);
    v("pickUpDistance", pickUpDistance);
    v("releaseForce", releaseForce);
    v("stickyMask", stickyMask);
    v("initialStickForceToVelocity", initialStickForceToVelocity);
    v("stickyForceToDistance", stickyForceToDistance);
    v("minStickyForce", minStickyForce);
    v("breakDistance", breakDistance);
    v("stickReleaseForce", stickReleaseForce);
    v("bodyMeshFilter", bodyMeshFilter);
    v("faceTemplate", faceTemplate);
    v("facePivot", facePivot);
    v("alwaysRenderMaterial", alwaysRenderMaterial);
    v("bodyRenderer", bodyRenderer);
    v("highlightRenderer", highlightRenderer);
    v("forceCurve", forceCurve);
    v("suctionCurve", suctionCurve);
    v("suctionSizeCurve", suctionSizeCurve);
    v("blobOffsetCurve", blobOffsetCurve);
  }

  // Change it through SetGroup so that the toy and the tentacles follow. Null means no group.
  GroupRef group;
  // Holds the tentacles in use and the idle ones together; handles can be empty, so loops check
  // them.
  std::vector<engine::Handle<KitchenMonsterTentacle>> tentacles;
  // 0 to 3 for ordinary nodes, -2 for heavy, 8 for light.
  int nodeNoteID = 0;

  // Init fills these pointers. It registers body, lookAt, nodeRenderer and faceAnimator for
  // events; the others are called directly.
  KitchenMonsterBody* body = nullptr;
  KitchenMonsterVoice* voice = nullptr;
  KitchenMonsterLookAt* lookAt = nullptr;
  KitchenMonsterRenderer* nodeRenderer = nullptr;
  KitchenMonsterAnimator* faceAnimator = nullptr;
  KitchenMonsterDrag* dragger = nullptr;
  KitchenMonsterSticker* sticker = nullptr;
  KitchenNodeMonsterShapeChanger* shapeChanger = nullptr;

  void Init() override;
  void Setup() override;
  void LateSetup() override;
  void Tick() override;

  bool IsInterestedInTouch(const STTouch& touch) override;
  void OnDragStart(engine::Vector3 dragPosition, ObjectDragger* objectDragger) override;
  void OnDragUpdate(engine::Vector3, ObjectDragger*) override {}
  void OnDragEnd(engine::Vector3 dragPosition, ObjectDragger* objectDragger) override;
  engine::Vector3 LimitDraggerPosition(engine::Vector3 dragPosition) override;
  void OnCollisionEnter2D(const engine::Collision2D& collision) override;
  void StickDecal(const engine::Collision2D& collision, float s);
  void HardHit(const engine::Collision2D& collision, engine::Vector2 v, float s);

  void Suction(engine::Vector3 position, engine::Vector3 direction) override;
  void DoubleTap();
  void ResetAtPosition(engine::Vector3 position, bool atBigMonster);
  void DisablePhysics();
  void EnablePhysics();
  void OnShapeChange();
  void SetGroup(GroupRef newGroup);
  void ConnectNodeToToy(KitchenToy* toy, bool animate);
  // Joins right away, without waiting for a hand to close and without animating.
  void LoadTentacleTo(KitchenToy* toy) { ConnectNodeToToy(toy, false); }
  void AddTentacle();

  void OnPullStart();
  void OnPullUpdate();
  void OnPullEnd();
  void OnSuctionStart();
  void OnSuctionUpdate();
  void OnSuctionEnd();
  void OnGrabStart(KitchenToy* toy);
  void OnGrabUpdate(KitchenToy* toy);
  void OnGrabEnd(KitchenToy* toy);

  // True when this node or one reached through its holds is dragged; IsDragging asks about this
  // node alone.
  bool HasTouch() const;
  // Pass the same walk on through the whole query, or loops in the structure aren't noticed.
  bool HasTouch(TouchWalk& walk) const;
  bool IsDragging() const;
  bool IsValidToy(KitchenToy* toy) const;
  bool IsTouchingToy(KitchenToy* toy) const;
  bool ShouldUpdateGrabInfo() const;
  bool IsGrabbingObject(const engine::Transform* t) const;
  bool IsAtBigMonster() const { return _isAtBigMonster; }
  KitchenToy* GetToy() const;
  KitchenMonsterTentacle* GetTentacle() const { return _activeTentacle.Get(); }
  const std::vector<engine::Handle<KitchenMonsterTentacle>>& GetGrabbingTentacles() const;
  float beadedFactor() const { return _beadedFactor; }
  const PulledInfo& pulledInfo() const { return _pulledInfo; }
  const SuctionInfo& suctionInfo() const { return _suctionInfo; }
  KitchenToy* targetToy() const { return _targetToy.Get(); }

  engine::Rigidbody2D* rigidbody() const { return _rigidbody.Get(); }
  engine::Collider2D* collider() const { return _collider.Get(); }
  void SetCollider(engine::Collider2D* c) { _collider = c; }
  engine::TargetJoint2D* dragJoint() const { return _dragJoint.Get(); }
  engine::FrictionJoint2D* stickyJoint() const { return _stickyJoint.Get(); }
  KitchenNodeMonsterManager* nodeManager() const { return _nodeManager.Get(); }
  void AddEventPart(KitchenMonsterSubComponent* part);
  // The order of these calls is the order in which the parts get their events.
  template <class T>
  void InitEventPart(T*& part) {
    InitSubComponent(part);
    _monsterSubcomponents.push_back(part);
  }

 protected:
  void OnEnable() override;

 private:
  void TakeRoomParts();
  void SetNote();
  void GrabSearch();
  KitchenToy* FindGrabCandidate();
  void EndSuctionIfOver();
  void PullApart();
  void TickBeading();
  void CollisionSound(const engine::Collision2D& collision, float speed);
  float ToyKey(KitchenToy* toy, float sqrDistance) const;
  bool IsToyTouched(KitchenToy* toy) const;
  template <class F>
  void ForEachEventPart(F&& f);

  engine::Handle<engine::Rigidbody2D> _rigidbody;
  engine::Handle<engine::Collider2D> _collider;
  engine::Handle<engine::TargetJoint2D> _dragJoint;
  engine::Handle<engine::FrictionJoint2D> _stickyJoint;
  std::vector<KitchenMonsterSubComponent*> _monsterSubcomponents;
  engine::Handle<KitchenTentaclesManager> _tentaclesManager;
  engine::Handle<KitchenNodeMonsterManager> _nodeManager;
  engine::Handle<KitchenToysManager> _toyManager;
  engine::Handle<KitchenToy> _toy;
  engine::Handle<KitchenMonsterTentacle> _activeTentacle;
  float _tentacleOffset = 0.0f;
  // Kept while a touch is on and for the join after it, then cleared.
  engine::Handle<KitchenToy> _targetToy;
  // Whether the target was touched when last reached for; ToyKey uses it to favour the toy just
  // after its release.
  bool _toyHasTouch = false;
  // The tentacle whose joint is being softened, kept so that it can be hardened later.
  engine::Handle<KitchenMonsterTentacle> _pulledTentacle;
  // Seconds in a row above the tear factor.
  float _pullingTime = 0.0f;
  PulledInfo _pulledInfo;
  float _pullDuration = 0.5f;
  SuctionInfo _suctionInfo;
  // Set by Suction and cleared by EndSuctionIfOver; still false at the next pass means the sucking
  // has stopped.
  bool _isSuctioning = false;
  float _suctionDuration = 1.0f;
  // The base that Tick scales; read again on a shape change.
  float _originalGravityScale = 1.0f;
  bool _isAtBigMonster = false;
  // -1 at rest, 0 on an impact, then up toward 1.
  float _beadingAnimationLerp = -1.0f;
  float _beadedFactor = 0.0f;
  KitchenMonsterVoiceCharacteristic* _voiceCharacteristic = nullptr;
  // Lets OnEnable tell a later enable from one that comes before the managers are known.
  bool _setUp = false;

  // Scratch space shared by the nodes: its content holds only inside one search, so searches must
  // not overlap or run on several threads.
  static inline std::array<engine::Collider2D*, MAX_NEARBY> _nearbyObjects{};
  // Shared as well, so the latest Setup decides the mask for the other nodes too.
  static inline engine::ContactFilter2D _contactFilter;
};

}  // namespace zanthe
