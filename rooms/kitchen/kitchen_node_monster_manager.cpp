/*
 * Tracks which node monsters hang together through the toys they hold, and builds the joints that
 * keep them together. A hold enters through the toy Combine, which creates a joint, merges the two
 * groups and lets the tentacle grab; UpdateGroup later splits a group again by walking the holds
 * that remain. Tick recomputes each group's highlight and lifting weight, so the values changed in
 * between are provisional. Touches arrive through ForwardTouch and are kept by the touch
 * controller together with the frame they came in. Groups are shared pointers, referenced both by
 * the manager's list and by the nodes, so every merge or split has to update both sides.
 */
#include "rooms/kitchen/kitchen_node_monster_manager.h"

#include "kits/audio/music_player.h"
#include "rooms/kitchen/kitchen_all.h"

#include <algorithm>

#include "engine/base/log.h"
#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/physics2d/fixed_joint2d.h"
#include "engine/physics2d/hinge_joint2d.h"
#include "engine/physics2d/relative_joint2d.h"
#include "engine/physics2d/slider_joint2d.h"
#include "engine/physics2d/spring_joint2d.h"
#include "engine/physics2d/wheel_joint2d.h"
#include "engine/render/camera.h"
#include "rooms/kitchen/kitchen_monster_tentacle.h"
#include "rooms/kitchen/kitchen_node_monster.h"
#include "rooms/kitchen/kitchen_rooms.h"
#include "rooms/kitchen/kitchen_shape_changer.h"
#include "rooms/kitchen/kitchen_toy.h"

namespace zanthe {

namespace {

engine::Vector2 XY(const engine::Vector3& v) { return {v.x, v.y}; }

const char* JointName(const engine::Joint2D* joint) { return joint != nullptr ? joint->GetType().name() : "none"; }

}  // namespace

// ---- groups ----

void KitchenNodeMonsterGroup::Add(KitchenNodeMonster* node) {
  if (node == nullptr) return;
  if (!Contains(node)) monsterNodes.emplace_back(node);
  // shared_from_this requires the group to be owned by a shared_ptr already, which GetGroup
  // ensures by creating groups with make_shared.
  node->SetGroup(shared_from_this());
  if (engine::Rigidbody2D* body = node->rigidbody(); body != nullptr && body->gravityScale() > 0.0f) {
    // A provisional sum that covers the node's own body; UpdateLiftingWeights replaces it with a
    // full recount that includes held toys.
    liftingWeight += body->mass();
  }
}

void KitchenNodeMonsterGroup::Remove(KitchenNodeMonster* node) {
  std::erase_if(monsterNodes, [&](const auto& n) { return n.Get() == node; });
}

bool KitchenNodeMonsterGroup::Contains(const KitchenNodeMonster* node) const {
  return std::any_of(monsterNodes.begin(), monsterNodes.end(), [&](const auto& n) { return n.Get() == node; });
}

bool KitchenNodeMonsterGroup::HasTouch() const {
  TouchWalk walk;
  for (const auto& n : monsterNodes) {
    if (n && n->HasTouch(walk)) return true;
  }
  return false;
}

// With no keys the result is -1, outside the 0 to 1 range IsSinging tests, so the nodes stay
// silent. With no music player the curve is read at time 0.
float KitchenNodeMonsterManager::GetNormalizedSingingTime() const {
  if (musicTimeToSingingNormalizedTimeCurve.keys().empty()) return -1.0f;
  const MusicPlayer* music = MusicPlayer::Instance();
  return musicTimeToSingingNormalizedTimeCurve.Evaluate(music != nullptr ? music->GetMusicTime() : 0.0f);
}

// A node alone in its group is highlighted whatever its shape. In larger groups only the node
// picked by UpdateHighlights matches.
bool KitchenNodeMonsterGroup::ShouldHaveHighlight(const KitchenNodeMonster* node) const {
  return monsterNodes.size() == 1 || (node != nullptr && node->GetInstanceID() == highlightedNodeID);
}

// ---- touch controller ----

void KitchenNodeMonsterManagerTouchController::Setup() {
  // Sized once to the maximum so that OnTouch can write by index without growing the vector.
  touchPositions.assign(MAX_TOUCHES, engine::Vector3());
  if (trans) _interactionPlane = engine::Plane(engine::Vector3::Forward(), trans->position());
  if (auto* manager = dynamic_cast<KitchenNodeMonsterManager*>(master.Get())) {
    _registration.Join(engine::Bind<&KitchenNodeMonsterManager::ForwardTouch>(manager),
                       STTouchPriority::ROOM_SIDESCROLL - 1);
  }
}

void KitchenNodeMonsterManagerTouchController::Unsetup() { _registration.Leave(); }

// The full list is kept, but only the first MAX_TOUCHES entries get a plane position. With 3
// touches, slots 0 to 2 are rewritten and the others keep older values, so readers must bound
// their index by the touch count as well as by MAX_TOUCHES.
void KitchenNodeMonsterManagerTouchController::OnTouch(SimplyTouch::TouchList& list) {
  touches = list;
  _touchFrame = engine::Time::frameCount();
  const std::size_t n = std::min<std::size_t>(list.size(), MAX_TOUCHES);
  for (std::size_t i = 0; i < n; ++i) touchPositions[i] = list[i]->IntersectPlane(_interactionPlane);
}

bool KitchenNodeMonsterManagerTouchController::IsCurrent() const { return _touchFrame == engine::Time::frameCount(); }

// ---- manager ----

void KitchenNodeMonsterManager::Init() {
  InitSubComponent(touchController);
  _countedToys.reserve(30);
}

void KitchenNodeMonsterManager::ForwardTouch(SimplyTouch::TouchList& list) {
  if (touchController != nullptr) touchController->OnTouch(list);
}

// Adding a node twice has no effect. A node that no group contains gets a new group of its own, so
// each node added here has a group.
void KitchenNodeMonsterManager::Add(KitchenNodeMonster* node) {
  if (node == nullptr) return;
  if (std::any_of(nodes.begin(), nodes.end(), [&](const auto& n) { return n.Get() == node; })) return;
  node->SetGroup(GetGroup(node));
  nodes.emplace_back(node);
}

void KitchenNodeMonsterManager::Remove(KitchenNodeMonster* node) {
  if (node == nullptr) return;
  std::erase_if(nodes, [&](const auto& n) { return n.Get() == node; });
  _poolNodes.emplace_back(node);
  node->gameObject()->SetActive(false);
}

// Looks a group up by its member list, not by the node's own reference. A newly made group lists
// the node without telling it, so the caller must call SetGroup, as Add does. Passing null yields
// a fresh empty group that is already registered, which UpdateGroup relies on.
GroupRef KitchenNodeMonsterManager::GetGroup(KitchenNodeMonster* node) {
  if (node != nullptr) {
    for (const GroupRef& g : monsterGroups) {
      if (g->Contains(node)) return g;
    }
  }
  auto g = std::make_shared<KitchenNodeMonsterGroup>();
  if (node != nullptr) g->monsterNodes.emplace_back(node);
  monsterGroups.push_back(g);
  return g;
}

// The joint lives on the node's object and has the toy's body as its other end. It must exist
// before the toy and the tentacle are told of the hold, since both are handed the pointer.
void KitchenNodeMonsterManager::Combine(KitchenNodeMonster* node, KitchenToy* toy, bool animate) {
  if (node == nullptr || toy == nullptr) return;
  engine::Joint2D* joint = CreateJoint(node, toy);
  joint->SetConnectedBody(toy->rigidbody());
  // The node's group goes first, so it survives and absorbs the toy's. The result is stored on the
  // toy because the merge itself rewrites only the references of member nodes.
  toy->group = Combine(node->group, toy->group);
  KitchenMonsterTentacle* tentacle = node->GetTentacle();
  toy->ConnectToJoint(joint, node, tentacle);
  if (tentacle != nullptr) tentacle->Grab(toy, joint, animate);
  node->AddTentacle();
  engine::Debug::Log("kitchen: '" + node->gameObject()->name() + "' holds '" + toy->gameObject()->name() + "' by " +
                     JointName(joint) + "; groups " + Describe());
}

engine::Joint2D* KitchenNodeMonsterManager::CreateJoint(KitchenNodeMonster* node, KitchenToy* toy) {
  engine::GameObject* go = node->gameObject();
  const engine::Vector2 toyAt = XY(toy->transform()->position());
  const engine::Vector2 nodeAt = XY(node->transform()->position());
  // The current distance scales the spring and slider settings, so a hold fits the gap at which it
  // was made.
  const float d = (toyAt - nodeAt).Magnitude();
  const engine::Vector3 local = node->transform()->InverseTransformPoint(toy->transform()->position());
  switch (toy->jointType) {
    case JointType::SpringJoint: {
      // Leaves the switch, so a Heavy node holds with the stiff fixed joint at the end instead of
      // a spring.
      if (node->nodeShape == NodeShapeEnum::Heavy) break;
      auto* j = go->AddComponent<engine::SpringJoint2D>();
      j->SetFrequency(5.0f);
      j->SetAutoConfigureDistance(false);
      // The rest length is shorter than the gap, so the spring draws the toy in: a toy 5 units
      // away settles towards 4.
      j->SetDistance(0.8f * d);
      return j;
    }
    case JointType::SliderJoint: {
      auto* j = go->AddComponent<engine::SliderJoint2D>();
      j->SetUseLimits(true);
      // The travel is bounded around the starting distance: for a gap of 5 the limits are 3.5 and
      // 6.
      j->SetLimits({0.7f * d, 1.2f * d});
      return j;
    }
    case JointType::RelativeJoint: {
      auto* j = go->AddComponent<engine::RelativeJoint2D>();
      j->SetAutoConfigureOffset(true);
      return j;
    }
    case JointType::WheelJoint: {
      auto* j = go->AddComponent<engine::WheelJoint2D>();
      j->SetAutoConfigureConnectedAnchor(false);
      j->SetConnectedAnchor({0.0f, 0.0f});
      // The toy's position in the node's local space, paired with the zero anchor on the toy,
      // makes both anchors meet at the toy's origin, so nothing jumps when the joint appears.
      j->SetAnchor({local.x, local.y});
      engine::JointMotor2D m = j->motor();
      m.motorSpeed = 1000.0f;
      j->SetMotor(m);
      j->SetUseMotor(true);
      return j;
    }
    case JointType::HingeJoint: {
      auto* j = go->AddComponent<engine::HingeJoint2D>();
      j->SetAutoConfigureConnectedAnchor(false);
      j->SetConnectedAnchor({0.0f, 0.0f});
      j->SetAnchor({local.x, local.y});
      engine::JointMotor2D m = j->motor();
      // The spin direction depends on the side: a node to the right of the toy gets +2000, one to
      // the left gets -2000.
      m.motorSpeed = engine::Mathf::Sign(nodeAt.x - toyAt.x) * 2000.0f;
      j->SetMotor(m);
      j->SetUseMotor(true);
      return j;
    }
    default:
      break;
  }
  auto* fixed = go->AddComponent<engine::FixedJoint2D>();
  // A perfectly rigid weld never stretches, so no pull could ever tear it: hold stiffly instead.
  fixed->SetFrequency(FIXED_HOLD_FREQUENCY);
  fixed->SetDampingRatio(FIXED_HOLD_DAMPING);
  return fixed;
}

// Merges b into a and returns the survivor. If either is null the other comes back unchanged, and
// merging a group with itself does nothing, which keeps its weight from doubling.
GroupRef KitchenNodeMonsterManager::Combine(GroupRef a, GroupRef b) {
  if (a == b || !b) return a;
  if (!a) return b;
  // A copy, so both loops run over a fixed list whatever SetGroup does to the groups.
  const auto moving = b->monsterNodes;
  for (const auto& n : moving) {
    if (n && !a->Contains(n.Get())) a->monsterNodes.push_back(n);
  }
  a->liftingWeight += b->liftingWeight;
  for (const auto& n : moving) {
    if (n) n->SetGroup(a);
  }
  // b still lists its old members, so if it stayed registered GetGroup could return it for a node
  // that now belongs to a.
  std::erase(monsterGroups, b);
  return a;
}

// Rebuilds one group after a hold has ended, by a breadth-first walk from each member not yet
// visited; every walk fills one new group. If A holds B's toy and B held C's until now, the walk
// from A reaches B and stops, and C then starts a group of its own: {A, B} and {C}. The by-value
// parameter keeps the old group alive while its nodes are moved to new ones.
void KitchenNodeMonsterManager::UpdateGroup(GroupRef g) {
  if (!g) return;
  std::erase(monsterGroups, g);
  const auto members = g->monsterNodes;
  std::vector<const KitchenNodeMonster*> visited;
  auto seen = [&](const KitchenNodeMonster* n) { return std::find(visited.begin(), visited.end(), n) != visited.end(); };
  for (const auto& start : members) {
    if (!start || seen(start.Get())) continue;
    GroupRef h = GetGroup(nullptr);
    std::vector<KitchenNodeMonster*> queue{start.Get()};
    visited.push_back(start.Get());
    // Marks a node as visited when it is queued, not when it is processed, so two paths to it
    // cannot queue it twice. Nodes outside the old group are ignored.
    auto offer = [&](KitchenNodeMonster* n) {
      if (n == nullptr || seen(n) || !g->Contains(n)) return;
      visited.push_back(n);
      queue.push_back(n);
    };
    // Indexed on purpose: offer appends to the queue during the loop, which would invalidate
    // iterators.
    for (std::size_t qi = 0; qi < queue.size(); ++qi) {
      KitchenNodeMonster* n = queue[qi];
      h->Add(n);
      for (const auto& t : n->tentacles) {
        KitchenToy* held = t ? t->GetGrabbedToy() : nullptr;
        if (held == nullptr) continue;
        // Two nodes holding the same toy are linked through it, even if the toy belongs to
        // neither.
        for (const auto& other : held->connectedNodes) {
          if (other.Get() != n) offer(other.Get());
        }
        offer(held->node.Get());
      }
      // The reverse direction: nodes that hold this node's own toy. Without it the split would
      // depend on which member the walk starts from.
      if (KitchenToy* own = n->GetToy()) {
        for (const auto& t : own->connectedTentacles) {
          KitchenNodeMonster* holder = t ? t->node.Get() : nullptr;
          if (holder != n) offer(holder);
        }
      }
    }
  }
}

bool KitchenNodeMonsterManager::CanGrabToy(const KitchenToy* toy) const {
  // A running hose's own toy is out of the nodes' reach.
  const Kitchen* kitchen = Kitchen::Current();
  // A missing toy or kitchen counts as grabbable, so callers must check for null themselves.
  if (toy == nullptr || kitchen == nullptr) return true;
  for (const KitchenVacuum* v : {kitchen->blowingVacuum.Get(), kitchen->suctioningVacuum.Get()}) {
    if (v != nullptr && v->IsVacuumOn() && v->GetToyInstanceID() == toy->GetInstanceID()) return false;
  }
  return true;
}

// A shape without a template passes a null type info on to the shape changer.
void KitchenNodeMonsterManager::ChangeShapeTo(KitchenNodeMonster* node, NodeShapeEnum shape, float timer) {
  if (node != nullptr && node->shapeChanger != nullptr) node->shapeChanger->ChangeShapeTo(GetNodeTypeInfo(shape), timer);
}

// The first template with the shape wins. The pointer refers into typeInfos and is valid only
// while that vector is unchanged.
const KitchenNodeMonsterManager::KitchenNodeTypeInfo* KitchenNodeMonsterManager::GetNodeTypeInfo(
    NodeShapeEnum shape) const {
  for (const KitchenNodeTypeInfo& info : typeInfos) {
    if (info.node && info.node->nodeShape == shape) return &info;
  }
  return nullptr;
}

// True for less than two seconds after the last touch: with a touch at 10.0 the search runs at
// 11.9 and has stopped at 12.0.
bool KitchenNodeMonsterManager::ShouldUpdateGrabInfo() const {
  return engine::Time::time() - _lastTouchInBottomView < GRAB_SEARCH_TIME;
}

void KitchenNodeMonsterManager::Tick() {
  // The big monster is not in the room yet, so the camera counts as on the bottom screens.
  if (Kitchen* kitchen = Kitchen::Current(); kitchen != nullptr && kitchen->touchController) {
    _lastTouchInBottomView = kitchen->touchController->lastTouchTime();
  }
  UpdateHighlights();
  UpdateLiftingWeights();
}

// Picks one Sphere node per group, favouring height but refusing one too far left of the current
// pick. With the pick at (0, 0), a node at (-0.3, 1) replaces it, while one at (-0.8, 1) does not.
// Each node is compared with the pick so far, so list order can matter. Without a usable Sphere
// the ID becomes -1.
void KitchenNodeMonsterManager::UpdateHighlights() {
  for (const GroupRef& g : monsterGroups) {
    const KitchenNodeMonster* candidate = nullptr;
    for (const auto& handle : g->monsterNodes) {
      const KitchenNodeMonster* n = handle.Get();
      if (n == nullptr || n->nodeShape != NodeShapeEnum::Sphere || n->rigidbody() == nullptr) continue;
      if (candidate == nullptr) {
        candidate = n;
        continue;
      }
      const engine::Vector2 p = n->rigidbody()->position();
      const engine::Vector2 c = candidate->rigidbody()->position();
      if (p.y > c.y && p.x > c.x - 0.5f) candidate = n;
    }
    g->highlightedNodeID = candidate != nullptr ? candidate->GetInstanceID() : -1;
  }
}

// Recounts from scratch, covering the members' own toys and the toys they hold. Two nodes whose
// toys weigh 1 each and who both hold a toy of mass 2 give 4, not 6, because each toy is counted
// once.
void KitchenNodeMonsterManager::UpdateLiftingWeights() {
  for (const GroupRef& g : monsterGroups) {
    _countedToys.clear();
    float weight = 0.0f;
    auto count = [&](KitchenToy* toy) {
      if (toy == nullptr) return;
      const engine::InstanceId id = toy->GetInstanceID();
      if (std::find(_countedToys.begin(), _countedToys.end(), id) != _countedToys.end()) return;
      _countedToys.push_back(id);
      // Bodies without positive gravity scale add no load.
      if (engine::Rigidbody2D* body = toy->rigidbody(); body != nullptr && body->gravityScale() > 0.0f) {
        weight += body->mass();
      }
    };
    for (const auto& n : g->monsterNodes) {
      if (!n) continue;
      count(n->GetToy());
      for (const auto& t : n->tentacles) {
        if (t) count(t->GetGrabbedToy());
      }
    }
    g->liftingWeight = weight;
  }
}

// Groups A with B, C, and D give "{A, B} + 2 alone". Empty groups also count as alone.
std::string KitchenNodeMonsterManager::Describe() const {
  std::string out;
  for (const GroupRef& g : monsterGroups) {
    if (g->monsterNodes.size() < 2) continue;
    out += out.empty() ? "{" : " {";
    bool first = true;
    for (const auto& n : g->monsterNodes) {
      if (!n) continue;
      out += (first ? "" : ", ") + n->gameObject()->name();
      first = false;
    }
    out += "}";
  }
  const std::size_t singles = static_cast<std::size_t>(
      std::count_if(monsterGroups.begin(), monsterGroups.end(), [](const GroupRef& g) { return g->monsterNodes.size() < 2; }));
  return out + (out.empty() ? "" : " ") + "+ " + std::to_string(singles) + " alone";
}

void KitchenNodeMonsterManager::CleanPlayArea() {
  // A copy, so the loop stays valid if letting go or resetting changes the manager's list.
  const auto all = nodes;
  for (const auto& n : all) {
    if (!n || n->IsAtBigMonster()) continue;
    n->DoubleTap();
    n->DisablePhysics();
    n->ResetAtPosition(n->transform()->position(), true);
    // Deactivated last, so the release and the reset still run on an active object.
    n->gameObject()->SetActive(false);
  }
}

// The object is activated and its physics enabled before the pose is set. The body gets the angle
// as well as the transform, and its velocity is cleared so that no earlier motion carries over.
void KitchenNodeMonsterManager::PrepareForPlayArea(KitchenNodeMonster* node, engine::Vector3 position,
                                                   engine::Quaternion rotation) {
  if (node == nullptr) return;
  node->gameObject()->SetActive(true);
  node->EnablePhysics();
  node->transform()->SetRotation(rotation);
  if (engine::Rigidbody2D* body = node->gameObject()->GetComponent<engine::Rigidbody2D>()) {
    body->SetRotation(rotation.EulerAngles().z);
    body->SetVelocity({0.0f, 0.0f});
  }
  node->ResetAtPosition(position, false);
}

}  // namespace zanthe
