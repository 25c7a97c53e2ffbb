/*
 * Simulates the hose after the frame's other movement: LateTick pins the last point to the target,
 * moves the points, pulls the edges back towards their lengths and then turns the transforms along
 * the rope. Setup builds the points first and the edges second, because the edges hold pointers to
 * the points. PinEndTo and StopPinning also move the holder, measured from the end positions
 * stored at setup.
 */
#include "rooms/kitchen/kitchen_hose_rope.h"

#include <algorithm>
#include <cmath>

#include "engine/base/time.h"
#include "engine/math/mathf.h"

namespace zanthe {

using engine::Vector3;

// Null when the rope has no points, or when the first point's transform is gone or has no parent,
// so callers test it before use.
engine::Transform* KitchenHoseRope::holder() const {
  return _verletPoints.empty() || !_verletPoints.front().trans ? nullptr : _verletPoints.front().trans->parent();
}

void KitchenHoseRope::Setup() {
  _verletPoints.clear();
  _verletEdges.clear();
  std::erase_if(points, [](const auto& t) { return !t; });
  if (points.empty()) return;
  _verletPoints.reserve(points.size());
  for (std::size_t i = 0; i < points.size(); ++i) {
    VerletPoint p;
    p.trans = points[i];
    p.oldPos = p.origPos = points[i]->position();
    p.mass = mass * (i + 1 == points.size() ? 5.0f : 1.0f);
    _verletPoints.push_back(p);
  }
  _verletPoints.front().PinTo(_verletPoints.front().origPos);
  originPos = _originalEndPos = _verletPoints.front().origPos;
  _originalStartPos = _verletPoints.back().origPos;
  float length = 0.0f;
  for (std::size_t i = 0; i + 1 < _verletPoints.size(); ++i) {
    VerletEdge e;
    e.v1 = &_verletPoints[i];
    e.v2 = &_verletPoints[i + 1];
    e.origDistance = Vector3::Distance(e.v1->origPos, e.v2->origPos);
    length += e.origDistance;
    _verletEdges.push_back(e);
  }
  maxLength *= length;
  // Once detached, the holder no longer moves with its old parent; PinEndTo and StopPinning place
  // it in world space.
  if (engine::Transform* h = holder()) h->SetParent(nullptr, true);
  if (engine::Transform* target = targetTransform.Get()) {
    engine::Transform* last = _verletPoints.back().trans.Get();
    // Keeps the hose end's pose relative to the target, so LateTick can restore the same gap and
    // angle wherever the target goes.
    _localPosition = target->InverseTransformPoint(last->position());
    _localRotation = engine::Quaternion::Inverse(target->rotation()) * last->rotation();
  }
}

void KitchenHoseRope::PinEndTo(Vector3 pos, engine::Quaternion rot) {
  if (_verletPoints.empty()) return;
  if (engine::Transform* h = holder()) {
    // If the end is 1 right, 2 down and 1 forward of its start, the holder sits 0.7 right, 0.6 up
    // and 1 forward of its own.
    h->SetPosition({_originalEndPos.x + 0.7f * (pos.x - _originalStartPos.x),
                    _originalEndPos.y + std::max(0.0f, 0.3f * std::abs(pos.y - _originalStartPos.y)),
                    _originalEndPos.z + pos.z - _originalStartPos.z});
  }
  VerletPoint& last = _verletPoints.back();
  if (last.trans) last.trans->SetPositionAndRotation(pos, rot);
  last.MoveTo(pos);
}

void KitchenHoseRope::StopPinning() {
  if (_verletPoints.empty()) return;
  if (engine::Transform* h = holder()) {
    // The holder returns gradually: with a fixed step of 0.02 s a call moves it at most 0.04
    // units.
    h->SetPosition(Vector3::MoveTowards(h->position(), _originalEndPos,
                                        engine::Mathf::Clamp01(2.0f * engine::Time::fixedDeltaTime())));
  }
  _verletPoints.back().StopPinning();
}

void KitchenHoseRope::LateTick() {
  if (_verletPoints.empty()) return;
  if (engine::Transform* target = targetTransform.Get()) {
    PinEndTo(target->TransformPoint(_localPosition), target->rotation() * _localRotation);
  }
  generalOffset = originPos - (_verletPoints.front().trans ? _verletPoints.front().trans->position() : originPos);
  const Vector3 gravity(gravityMultiplier, gravityMultiplier, gravityMultiplier);
  for (VerletPoint& p : _verletPoints) {
    p.offset = generalOffset;
    p.Update(damping, gravity);
  }
  // Runs from the pinned end back to the holder, so the correction of a later edge is already in
  // place when the edge before it is updated.
  for (auto e = _verletEdges.rbegin(); e != _verletEdges.rend(); ++e) e->Update(stiffness);
  for (std::size_t i = 0; i + 1 < _verletPoints.size(); ++i) {
    engine::Transform* t = _verletPoints[i].trans.Get();
    engine::Transform* next = _verletPoints[i + 1].trans.Get();
    if (t == nullptr || next == nullptr) continue;
    // Up points away from the next point. Nearly coincident points give no direction and are
    // skipped; the last point keeps the rotation set by PinEndTo.
    const Vector3 up = t->position() - next->position();
    if (up.SqrMagnitude() > 1e-10f) t->SetUp(up.Normalized());
  }
}

}  // namespace zanthe
