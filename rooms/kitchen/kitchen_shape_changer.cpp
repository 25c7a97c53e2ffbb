/*
 * Gives a node another shape by copying the parts of that shape's template node onto it, so the
 * node object itself stays. A delayed request stores its target and timer, which Tick runs down;
 * ForceShapeChange cuts the wait short. All routes end in ChangeShape, which copies the parts,
 * tells the node, ends the body's shape change and clears the timer. Only the timed route, with
 * its zero-delay case, plays the sound.
 */
#include "rooms/kitchen/kitchen_shape_changer.h"
#include "rooms/kitchen/kitchen_all.h"

#include "engine/base/time.h"
#include "engine/physics2d/circle_collider2d.h"
#include "engine/physics2d/polygon_collider2d.h"
#include "engine/render/mesh_renderer.h"
#include "framework/util/utils.h"
#include "kits/audio/audio_manager.h"
#include "rooms/kitchen/kitchen_audio_hubs.h"
#include "rooms/kitchen/kitchen_monster_body.h"
#include "rooms/kitchen/kitchen_node_monster.h"
#include "rooms/kitchen/kitchen_rooms.h"
#include "rooms/kitchen/kitchen_toy.h"

namespace zanthe {

namespace {

// Shares the template's mesh and materials rather than duplicating them, so editing either one in
// place would show on every node that uses it.
void CopyBody(const KitchenNodeMonster& from, KitchenNodeMonster& to) {
  engine::MeshFilter* src = from.bodyMeshFilter.Get();
  engine::MeshFilter* dst = to.bodyMeshFilter.Get();
  if (src == nullptr || dst == nullptr) return;
  dst->SetSharedMesh(src->sharedMesh());
  dst->transform()->SetLocalScale(src->transform()->localScale());
  dst->transform()->SetLocalPosition(src->transform()->localPosition());
  auto* srcRenderer = src->gameObject()->GetComponent<engine::MeshRenderer>();
  auto* dstRenderer = dst->gameObject()->GetComponent<engine::MeshRenderer>();
  if (srcRenderer != nullptr && dstRenderer != nullptr) dstRenderer->SetSharedMaterials(srcRenderer->sharedMaterials());
}

// Replaces the node's collider by one of type T unless it already is one.
template <class T>
T* EnsureCollider(KitchenNodeMonster& node) {
  if (auto* same = dynamic_cast<T*>(node.collider())) return same;
  engine::GameObject* holder = node.collider() != nullptr ? node.collider()->gameObject() : node.gameObject();
  if (engine::Collider2D* old = node.collider()) {
    // Disabled first, so the old outline stops colliding at once even if the destruction is
    // carried out later.
    old->SetEnabled(false);
    engine::Object::Destroy(old);
  }
  T* made = holder->AddComponent<T>();
  node.SetCollider(made);
  return made;
}

}  // namespace

void KitchenNodeMonsterShapeChanger::ChangeShapeTo(const KitchenNodeMonsterManager::KitchenNodeTypeInfo* info,
                                                   float timer) {
  KitchenNodeMonster* node = monster.Get();
  if (node == nullptr || info == nullptr || !info->node || IsPending()) return;
  if (info->node->nodeShape == node->nodeShape) return;
  // Held as a bare pointer until the timer ends, so the type info must stay alive and in place for
  // the whole delay.
  _nodeTypeInfoTarget = info;
  if (timer <= 0.0f) {
    // A request without a delay would never count down: it changes the shape now.
    ApplyTimed();
    return;
  }
  _changeShapeTimer = timer;
  if (node->body != nullptr) node->body->StartShapeChange();
}

// Immediate and silent. It does not ask IsPending, and because ChangeShape clears the timer, it
// also cancels a delayed change still waiting.
void KitchenNodeMonsterShapeChanger::ChangeShapeTo(NodeShapeEnum shape) {
  Kitchen* kitchen = Kitchen::Current();
  if (kitchen == nullptr || !kitchen->nodeManager) return;
  if (const auto* info = kitchen->nodeManager->GetNodeTypeInfo(shape)) ChangeShape(info);
}

void KitchenNodeMonsterShapeChanger::Tick() {
  if (_changeShapeTimer <= 0.0f) return;
  // A 0.5 s delay with frames of 0.2 s leaves 0.3, then 0.1, then -0.1, so the change comes on the
  // third Tick.
  _changeShapeTimer -= engine::Time::deltaTime();
  if (_changeShapeTimer <= 0.0f) ApplyTimed();
}

void KitchenNodeMonsterShapeChanger::ApplyTimed() {
  ChangeShape(_nodeTypeInfoTarget);
  PlayChangeSound();
}

void KitchenNodeMonsterShapeChanger::PlayChangeSound() {
  KitchenAudioHub* bank = AudioHub::kitchen.Get();
  if (bank != nullptr && trans) {
    AudioManager::PlayEffect(bank->slimeBabyShapeChange.Get(), trans->position(), AudioManager::kDefaultVolume,
                             Utils::ComputeNotePitch(_notePitch));
  }
  // The pitch step is shared by all nodes, so successive changes run through steps 0 to 8 and
  // start again, whichever node changes.
  _notePitch = (_notePitch + 1) % NOTE_COUNT;
}

void KitchenNodeMonsterShapeChanger::ForceShapeChange() {
  if (_changeShapeTimer > 0.0f) ChangeShape(_nodeTypeInfoTarget);
}

void KitchenNodeMonsterShapeChanger::CopyCollider(const KitchenNodeMonster& from, KitchenNodeMonster& to) {
  const engine::Collider2D* model = from.gameObject()->GetComponent<engine::Collider2D>();
  if (model == nullptr) return;
  if (const auto* poly = dynamic_cast<const engine::PolygonCollider2D*>(model)) {
    EnsureCollider<engine::PolygonCollider2D>(to)->SetPoints(poly->points());
  } else if (const auto* circle = dynamic_cast<const engine::CircleCollider2D*>(model)) {
    EnsureCollider<engine::CircleCollider2D>(to)->SetRadius(circle->radius());
  } else {
    return;
  }
  // Set on the collider that EnsureCollider has just put in place; a template with another
  // collider type has returned above and leaves the node's collider untouched.
  to.collider()->SetOffset(model->offset());
}

void KitchenNodeMonsterShapeChanger::ChangeShape(const KitchenNodeMonsterManager::KitchenNodeTypeInfo* info) {
  KitchenNodeMonster* node = monster.Get();
  const KitchenNodeMonster* model = info != nullptr ? info->node.Get() : nullptr;
  if (node != nullptr && model != nullptr && model->nodeShape != node->nodeShape) {
    node->nodeShape = model->nodeShape;
    // The template node never wakes, so its parts are read from its object.
    const engine::Rigidbody2D* from = model->gameObject()->GetComponent<engine::Rigidbody2D>();
    if (engine::Rigidbody2D* to = node->rigidbody(); to != nullptr && from != nullptr) {
      to->SetMass(from->mass());
      to->SetAngularDrag(from->angularDrag());
      to->SetSharedMaterial(from->sharedMaterial());
      to->SetGravityScale(from->gravityScale());
    }
    CopyBody(*model, *node);
    const KitchenToy* modelToy = model->gameObject()->GetComponent<KitchenToy>();
    if (KitchenToy* toy = node->GetToy(); toy != nullptr && modelToy != nullptr) toy->jointType = modelToy->jointType;
    node->beadingCurve = model->beadingCurve;
    node->liftingWeightCurve = model->liftingWeightCurve;
    node->color = model->color;
    node->lightColor = model->lightColor;
    CopyCollider(*model, *node);
    // Called after everything is copied, so whatever the node does in response sees the new
    // collider, mass and curves.
    node->OnShapeChange();
  }
  // Runs even when nothing was copied, so the body's shape change is ended and the timer returns
  // to its idle value of -1 either way.
  if (node != nullptr && node->body != nullptr) node->body->StopShapeChange();
  _changeShapeTimer = -1.0f;
}

}  // namespace zanthe
