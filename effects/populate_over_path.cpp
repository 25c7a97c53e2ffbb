/*
 * Walks the spline from the area's startTime to its endTime and drops one copy per step, in a
 * single pass at Start. Each step heads straight along the current direction and snaps back to the
 * nearest spline point, whose time feeds the next step.
 */
#include "effects/populate_over_path.h"

#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/scene/instantiate.h"

namespace zanthe {

using engine::Quaternion;
using engine::Vector3;

void PopulateOverPath::Start() {
  FerrowSpline* path = spline.Get();
  const SplineExtensionValueCurve* area = populationArea.Get();
  if (path == nullptr || area == nullptr || !cloneObject) return;
  float t = area->startTime;
  const float e = area->endTime;
  if (t >= e) return;
  // Stops after 10001 copies at the latest. The end test follows the placing, so the last copy may
  // lie past endTime.
  for (int safety = 9999;; --safety) {
    const Vector3 d = path->GetDirection(t, false);
    const SplinePositionTime next = path->ClosestSplinePositionAndTime(path->GetPoint(t) + d * spacing, 16);
    // A step that does not move along the spline would pile every copy on one spot.
    if (next.time <= t) {
      engine::Debug::LogWarning("PopulateOverPath: '" + gameObject()->name() + "' stops where the spline gives no progress");
      return;
    }
    PlaceCopy(next.position, d, path->GetNormal(next.time, false));
    t = next.time;
    if (safety < 0 || t >= e) return;
  }
}

void PopulateOverPath::PlaceCopy(const Vector3& at, const Vector3& direction, const Vector3& normal) {
  engine::GameObject* copy = engine::Instantiate(cloneObject.Get(), transform());
  if (copy == nullptr) return;
  ++placed_;
  // Turns the offset's x axis onto the normal: (2, 0, 0) moves the copy 2 units along it, while
  // `offset` stays in world axes.
  const Vector3 turnedOffset = Quaternion::FromToRotation(Vector3::Right(), normal) * normalOffset;
  Quaternion rotation = copy->transform()->rotation();
  if (rotationMode == CloneRotationMode::Normal) rotation = rotation * Quaternion::LookRotation(normal);
  if (rotationMode == CloneRotationMode::Direction) rotation = rotation * Quaternion::LookRotation(direction);
  copy->transform()->SetPositionAndRotation(at + offset + turnedOffset, rotation);
}

}  // namespace zanthe
