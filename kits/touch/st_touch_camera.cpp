/*
 * Turns screen points into world points and rays through a camera. The conversions ask TouchCamera
 * which camera to use, and without one fall back on the screen coordinates themselves. There are
 * two ways to reach a plane of world depth z: DepthForZ works out one view depth from the camera
 * alone, while OnPlaneZ intersects the ray of the point itself.
 */
#include <cmath>

#include "engine/object/transform.h"
#include "engine/render/camera.h"
#include "kits/touch/simply_touch.h"
#include "kits/touch/st_touch.h"

namespace zanthe {
namespace {

using engine::Vector3;

// Depth along the camera's view at which its screen points lie on the plane of world depth z.
float DepthForZ(const engine::Camera& cam, float z) {
  const Vector3 forward = cam.transform()->forward();
  const float camZ = cam.transform()->position().z;
  // A camera looking along the plane would divide by nearly zero, so the plain difference in z is
  // used.
  if (std::fabs(forward.z) < 1e-6f) return camZ - z;
  // Solves camZ + forward.z * depth = z: a camera at z = -10 looking along +z reaches z = 0 at
  // depth 10, one with forward.z = 0.5 at depth 20.
  return (z - camZ) / forward.z;
}

Vector3 OnPlaneZ(const engine::Ray& ray, float z) {
  const engine::Plane plane(Vector3(0, 0, 1), Vector3(0, 0, z));
  float enter = 0.0f;
  plane.Raycast(ray, enter);  // the distance is used even when the test fails
  return ray.GetPoint(enter);
}

}  // namespace

const engine::Camera* SimplyTouch::TouchCamera(const engine::Camera* preferred) {
  if (preferred != nullptr) return preferred;
  if (SimplyTouch* st = Instance()) {
    if (const engine::Camera* c = st->MainCamera.Get()) return c;
  }
  return engine::Camera::main();
}

Vector3 SimplyTouch::ScreenPositionAtZ(const Vector3& touchPos, float z) {
  const engine::Camera* cam = TouchCamera();
  if (cam == nullptr) return {touchPos.x, touchPos.y, z};
  return cam->ScreenToWorldPoint({touchPos.x, touchPos.y, DepthForZ(*cam, z)});
}

Vector3 SimplyTouch::ScreenPositionAtZPerspective(const Vector3& touchPos, float z) {
  const engine::Camera* cam = TouchCamera();
  if (cam == nullptr) return {touchPos.x, touchPos.y, z};
  return OnPlaneZ(cam->ScreenPointToRay(touchPos), z);
}

engine::Ray STTouch::ToRay(const engine::Camera* camera) const {
  const engine::Camera* cam = SimplyTouch::TouchCamera(camera);
  if (cam == nullptr) return engine::Ray(Vector3(Position), Vector3::Forward());
  return cam->ScreenPointToRay(Vector3(Position));
}

Vector3 STTouch::ScreenPositionAtZ(float z, const engine::Camera* camera) const {
  const engine::Camera* cam = SimplyTouch::TouchCamera(camera);
  if (cam == nullptr) return {Position.x, Position.y, z};
  return cam->ScreenToWorldPoint({Position.x, Position.y, DepthForZ(*cam, z)});
}

Vector3 STTouch::ScreenPositionAtZ(const Vector3& screenPos, float z) { return SimplyTouch::ScreenPositionAtZ(screenPos, z); }

Vector3 STTouch::ScreenPositionAtDepth(float depth, const engine::Camera* camera) const {
  const engine::Camera* cam = SimplyTouch::TouchCamera(camera);
  if (cam == nullptr) return {Position.x, Position.y, depth};
  return cam->ScreenToWorldPoint({Position.x, Position.y, depth});
}

Vector3 STTouch::ScreenPositionAtPosition(const Vector3& pos, const engine::Camera* camera) const {
  const engine::Camera* cam = SimplyTouch::TouchCamera(camera);
  if (cam == nullptr) return {Position.x, Position.y, pos.z};
  // The straight-line distance serves as the view depth. The camera is already resolved, so
  // TouchCamera returns it unchanged.
  return ScreenPositionAtDepth(Vector3::Distance(cam->transform()->position(), pos), cam);
}

Vector3 STTouch::IntersectPlane(const engine::Plane& plane) const {
  const engine::Ray ray = ToRay();
  // A Raycast that leaves this untouched gives the ray's origin, since the test result is not
  // read.
  float enter = 0.0f;
  plane.Raycast(ray, enter);
  return ray.GetPoint(enter);
}

Vector3 STTouch::ScreenPositionAtDepthOnPlane(float depth, const engine::Camera* camera) const {
  return OnPlaneZ(ToRay(camera), depth);
}

}  // namespace zanthe
