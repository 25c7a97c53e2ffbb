/*
 * Moves bulges along a chain of transforms and passes them to the hose's material. A bulge
 * advances either by its velocity or by a curve that gives its place along the hose. On each frame
 * its position in the renderer's space, with its scale as the fourth value, goes to the shader
 * slot matching its index in the list. Slots past the end of the list fade out, and a separate
 * pair of values makes the nozzle flap. Setup has to run before Tick, as it looks up the property
 * ids that the sends use.
 */
#include "rooms/kitchen/kitchen_vacuum_hose.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/base/time.h"
#include "engine/math/mathf.h"
#include "engine/render/shader.h"
#include "framework/util/animation_curve_extensions.h"
#include "rooms/kitchen/kitchen_vacuum.h"

namespace zanthe {

using engine::Mathf;
using engine::Vector3;
using engine::Vector4;

void KitchenVacuumSubComponent::Init() { vacuum = dynamic_cast<KitchenVacuum*>(master.Get()); }

// ---- bulge ----

void KitchenVacuumHose::HosePoint::InvertDirection() {
  velocity = 10.0f;
  direction = -direction;
  std::swap(startIndex, targetIndex);
  // A negative value means no override, so the bulge carries on by velocity from where it is now.
  overrideLocalPosition = -1.0f;
}

void KitchenVacuumHose::HosePoint::SetTime(float normalizedTime) {
  const int m = std::abs(startIndex - targetIndex);
  if (m == 0) return;  // a one-point hose has nowhere to run
  // The whole part picks the segment and the rest the place within it. Over 4 segments a time of
  // 0.6 gives 2.4: index 2 and, running forwards, 0.4 of the way to the next transform.
  currentIndex = static_cast<int>(static_cast<float>(m) * normalizedTime);
  const float along = Mathf::Clamp01((normalizedTime - static_cast<float>(currentIndex) / m) * m);
  overrideLocalPosition = direction == -1 ? 1.0f - along : along;
}

void KitchenVacuumHose::HosePoint::FollowCurve(const engine::AnimationCurve& curve) {
  // Only the address is kept, so the curve must outlive the bulge. Swallow passes a member of the
  // vacuum.
  followedCurve = &curve;
  followCurveTime = 0.0f;
  velocity = 0.0f;
}

// ---- hose ----

void KitchenVacuumHose::Setup() {
  if (engine::Renderer* r = targetRenderer.Get()) {
    _material = r->material();
    _targetRendererTransform = r->transform();
  }
  for (int i = 0; i < kMaxPoints; ++i) {
    _positionIDs[static_cast<std::size_t>(i)] = engine::Shader::PropertyToID("_DeformPosition" + std::to_string(i));
    _positions[static_cast<std::size_t>(i)] = Vector4();
  }
  _flapDeformPositionID = engine::Shader::PropertyToID("_FlapDeformPosition");
  _flapTimeStrengthDistanceID = engine::Shader::PropertyToID("_FlapTimeStrengthDistance");
}

KitchenVacuumHose::PointRef KitchenVacuumHose::AddPoint(float scale, float velocity, bool isSuction) {
  // Each bulge needs a shader slot of its own, so a full list is refused and callers must expect
  // null.
  if (static_cast<int>(_hosePoints.size()) >= kMaxPoints || transforms.empty()) return nullptr;
  auto p = std::make_shared<HosePoint>();
  const int last = static_cast<int>(transforms.size()) - 1;
  p->velocity = velocity;
  // Starts flat and swells towards scaleTarget in TickPoint, so it does not pop up at full size.
  p->scale = 0.0f;
  p->scaleTarget = scale;
  p->startIndex = p->currentIndex = isSuction ? 0 : last;
  p->targetIndex = isSuction ? last : 0;
  p->direction = isSuction ? 1 : -1;
  _hosePoints.push_back(p);
  return p;
}

engine::Transform* KitchenVacuumHose::PointAt(int index) const {
  if (transforms.empty()) return nullptr;
  const int last = static_cast<int>(transforms.size()) - 1;
  // Clamping makes the neighbour past either end the end itself, so a bulge there has no distance
  // left and counts as arrived.
  return transforms[static_cast<std::size_t>(std::clamp(index, 0, last))].Get();
}

Vector3 KitchenVacuumHose::ToRoot(Vector3 world) const {
  const engine::Transform* root = _targetRendererTransform.Get();
  return root != nullptr ? root->InverseTransformPoint(world) : world;
}

void KitchenVacuumHose::Send(int slot, const Vector4& value) {
  if (_material != nullptr) _material->SetVector(_positionIDs[static_cast<std::size_t>(slot)], value);
}

// Returns true when the bulge is to be removed, which is also the case when one of its two
// transforms is gone.
bool KitchenVacuumHose::TickPoint(HosePoint& p, int i, float dt) {
  if (p.followedCurve != nullptr) {
    p.followCurveTime += dt;
    p.SetTime(p.followedCurve->Evaluate(p.followCurveTime));
  }
  engine::Transform* from = PointAt(p.currentIndex);
  engine::Transform* to = PointAt(p.currentIndex + p.direction);
  if (from == nullptr || to == nullptr) return true;
  if (p.overrideLocalPosition >= 0.0f) {
    const Vector3 at = Vector3::Lerp(from->position(), to->position(), Mathf::Clamp01(p.overrideLocalPosition));
    p.currentLocalPos = from->InverseTransformPoint(at);
  }
  Vector3 world = Vector3::MoveTowards(from->TransformPoint(p.currentLocalPos), to->position(), dt * p.velocity);
  bool arrived = false;
  // The limit is squared: 0.01 means within 0.1 of the next transform.
  if ((world - to->position()).SqrMagnitude() <= 0.01f) {
    arrived = true;
    const int last = static_cast<int>(transforms.size()) - 1;
    p.currentIndex = std::clamp(p.currentIndex + p.direction, 0, last);
    // The local position is stored relative to the transform at currentIndex, so once the index
    // moves on, the conversion below must use the new transform too.
    from = to;
  }
  p.currentLocalPos = from->InverseTransformPoint(world);
  bool finished = false;
  if (arrived) {
    // A curve ends the bulge by its duration. Otherwise the bulge must have reached the end and
    // settled at its target scale, so that one still shrinking is not cut off.
    finished = p.followedCurve != nullptr
                   ? p.followCurveTime > AnimationCurveExtensions::Duration(*p.followedCurve)
                   : p.HasReachedEnd() && std::abs(p.scale - p.scaleTarget) < 0.01f;
  }
  // Shrinking is half as fast as growing: with a dt of 0.02 a bulge closes 0.1 of the gap on the
  // way to zero and 0.2 otherwise.
  p.scale = Mathf::Lerp(p.scale, p.scaleTarget, dt * (p.scaleTarget == 0.0f ? 5.0f : 10.0f));
  const Vector3 local = ToRoot(world);
  _positions[static_cast<std::size_t>(i)] = Vector4(local.x, local.y, local.z, finished ? 0.0f : p.scale);
  Send(i, _positions[static_cast<std::size_t>(i)]);
  return finished;
}

void KitchenVacuumHose::FadeFreeSlots(float dt) {
  // After a removal the later bulges move down by one, so the freed slot is the last one used and
  // still holds its old scale. It fades from there.
  for (int i = static_cast<int>(_hosePoints.size()); i < kMaxPoints; ++i) {
    Vector4& slot = _positions[static_cast<std::size_t>(i)];
    const float decayed = Mathf::Lerp(slot.w, 0.0f, dt * 10.0f);
    if (decayed > 0.01f) {
      Send(i, slot);
      slot.w = decayed;
    } else {
      slot.w = 0.0f;
    }
  }
}

void KitchenVacuumHose::TickFlap(float dt) {
  const KitchenVacuum* v = vacuum.Get();
  const bool on = v != nullptr && v->IsVacuumOn();
  // Flapping sets in quickly and dies down slowly: the rate is 10 while the vacuum is on and 2
  // once it is off.
  _vaccumingFlappingLerp = Mathf::Lerp(_vaccumingFlappingLerp, on ? 1.0f : 0.0f, dt * (on ? 10.0f : 2.0f));
  if (v == nullptr) return;
  if (_material != nullptr && v->nozzleTip) {
    const engine::Transform* tip = v->nozzleTip.Get();
    const Vector3 flap = ToRoot(tip->position() + tip->forward() * 0.5f);
    _material->SetVector(_flapDeformPositionID, Vector4(flap.x, flap.y, flap.z, 0.0f));
    // A negative time makes the flapping run the other way on the sucking hose.
    const float sign = v->vacuumDirection == KitchenVacuum::VacuumStates::Suck ? -1.0f : 1.0f;
    _material->SetVector(_flapTimeStrengthDistanceID,
                         Vector4(_flapTime * sign, _vaccumingFlappingLerp, Mathf::Lerp(1.0f, 4.0f, _vaccumingFlappingLerp), 0.0f));
  }
  // The time advances by up to 50 a second at full strength, and by 60 while the nozzle is
  // blocked. It adds up over frames, so a change of rate causes no jump.
  _flapTime += dt * Mathf::Lerp(0.0f, 50.0f, _vaccumingFlappingLerp) * (v->IsClogged() ? 1.2f : 1.0f);
}

void KitchenVacuumHose::Tick() {
  const float dt = engine::Time::deltaTime();
  // Runs backwards so that erasing a bulge does not shift the ones still to be visited.
  for (int i = static_cast<int>(_hosePoints.size()) - 1; i >= 0; --i) {
    if (TickPoint(*_hosePoints[static_cast<std::size_t>(i)], i, dt)) {
      _hosePoints.erase(_hosePoints.begin() + i);
    }
  }
  FadeFreeSlots(dt);
  TickFlap(dt);
}

}  // namespace zanthe
