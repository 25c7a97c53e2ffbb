/*
 * Chooses one target per LateTick and hands it to the eyes together with a flag that tells whether
 * there is one. A grabbed hold point comes first, and the nodes inside are considered only when it
 * yields nothing. Both sources remember when their cause began and when it was last seen, so a
 * gaze starts after a delay and lingers for a while once the cause is gone.
 */
#include "rooms/kitchen/kitchen_big_monster_look_at.h"

#include "engine/base/time.h"
#include "engine/math/random.h"
#include "framework/util/transform_extensions.h"
#include "rooms/kitchen/kitchen_big_monster.h"
#include "rooms/kitchen/kitchen_all.h"

namespace zanthe {

using engine::Vector3;

namespace {
float Now() { return engine::Time::time(); }
}  // namespace

void KitchenBigMonsterLookAt::Init() {
  KitchenBigMonsterSubComponent::Init();
  _eyes.clear();
  if (!trans) return;
  const char* names[][2] = {{"l_eye_white_GEO", "l_eye_pupilOpen_GEO"},
                            {"m_eye_white_GEO", "m_eye_pupilOpen_GEO"},
                            {"r_eye_white_GEO", "r_eye_pupilOpen_GEO"}};
  for (const auto& pair : names) {
    engine::Transform* white = TransformExtensions::FindRecursively(*trans, pair[0], false);
    engine::Transform* pupil = TransformExtensions::FindRecursively(*trans, pair[1], false);
    // An eye the rig lacks simply does not look.
    if (white != nullptr && pupil != nullptr) RegisterEye(white, pupil);
  }
}

void KitchenBigMonsterLookAt::RegisterEye(engine::Transform* white, engine::Transform* pupil) {
  _eyes.emplace_back(white, pupil, eyesLookAtOffset, LOOK_AT_SPEED, true, true);
}

void KitchenBigMonsterLookAt::LateTick() {
  Vector3 target;
  const bool have = UpdateLookat(target);
  for (KitchenMonsterEye& eye : _eyes) eye.Update(target, have);
}

bool KitchenBigMonsterLookAt::UpdateLookat(Vector3& target) {
  target = {};
  return LookAtHoldPoint(target) || LookInside(target);
}

bool KitchenBigMonsterLookAt::LookAtHoldPoint(Vector3& target) {
  KitchenBigMonster* m = monster.Get();
  engine::Transform* t = m != nullptr ? m->holdPoints.GetLatestUsedHoldPointTransform() : nullptr;
  const float now = Now();
  if (t != nullptr) {
    // Stamped only when no point is remembered, so moving on to another point, or grabbing again
    // while the gaze lingers, does not start the delay anew.
    if (!_holdPoint) _holdPointStartTimestamp = now;
    _holdPointStopTimestamp = now;
    _holdPoint = t;
  }
  // A point grabbed at 10.0 s and released at 11.0 s is watched from just after 10.2 s until 13.0
  // s, and its position is read afresh each time.
  if (_holdPoint && now - _holdPointStartTimestamp > HOLDPOINT_DELAY && now - _holdPointStopTimestamp < HOLDPOINT_TIME) {
    target = _holdPoint->position();
    return true;
  }
  // A grab released before the delay has passed is forgotten here, so a quick tap draws no look
  // and the next grab waits the full delay.
  if (t == nullptr) _holdPoint.Reset();
  return false;
}

bool KitchenBigMonsterLookAt::LookInside(Vector3& target) {
  KitchenBigMonster* m = monster.Get();
  if (m == nullptr || !m->HasNodes()) return false;
  const float now = Now();
  if (m->IsFlowRunning()) {
    if (!_insideMonsterLookAt || now - _insideMonsterLookAtNodeStartTime > INSIDE_MONSTER_LOOKAT_TIME) {
      // Only the first node sets this stamp. Changing to another node every five seconds leaves it
      // alone, so the gaze does not pause between nodes.
      if (!_insideMonsterLookAt) _insideMonsterLookAtStartTimeStamp = now;
      _insideMonsterLookAt = SelectRandomInsideNode();
      _insideMonsterLookAtNodeStartTime = now;
    }
    _insideMonsterLookAtTimeStamp = now;
  }
  KitchenNodeMonster* node = _insideMonsterLookAt.Get();
  // With the flow first seen at 20.0 s and last seen at 30.0 s, the eyes follow the node from just
  // after 20.5 s until 30.5 s.
  if (node != nullptr && now - _insideMonsterLookAtStartTimeStamp > INSIDE_MONSTER_LOOKAT_DELAY &&
      now - _insideMonsterLookAtTimeStamp < INSIDE_MONSTER_LOOKAT_STOP_DELAY) {
    target = node->transform()->position() + INSIDE_MONSTER_OFFSET;
    return true;
  }
  // Dropping the node makes the next flow count as new, with a fresh start stamp and its own
  // delay.
  if (now - _insideMonsterLookAtTimeStamp >= INSIDE_MONSTER_LOOKAT_STOP_DELAY) _insideMonsterLookAt.Reset();
  return false;
}

KitchenNodeMonster* KitchenBigMonsterLookAt::SelectRandomInsideNode() {
  KitchenBigMonster* m = monster.Get();
  if (m == nullptr || !m->HasNodes()) return nullptr;
  const auto& nodes = m->nodes();
  return nodes[static_cast<size_t>(engine::Random::Range(0, static_cast<int>(nodes.size())))].Get();
}

}  // namespace zanthe
