/*
 * Turns a camera's settings into matrices, rays and visibility tests, and keeps a registry of
 * constructed cameras for main and allCameras to search. Points travel between world, view,
 * viewport and screen space; the longer conversions chain the shorter ones, so the projection
 * maths for points sits in ViewToViewport and ViewportToView. Depth is positive in front of the
 * camera and passes through viewport and screen points unscaled. Matrices are computed afresh on
 * each call.
 */
#include "engine/render/camera.h"

#include <algorithm>
#include <cmath>

#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/platform/screen.h"

namespace engine {
namespace {

std::vector<Camera*>& Registry() {
  // Never freed, so a camera destroyed during static teardown can still unregister.
  static auto* all = new std::vector<Camera*>;
  return *all;
}

// Keeps divisions finite for points on the camera plane.
float SafeDepth(float z) {
  constexpr float kTiny = 1e-7f;
  if (std::fabs(z) >= kTiny) return z;
  // Keeps the sign, so a point just behind the camera stays behind it; exactly 0 counts as in
  // front.
  return z < 0.0f ? -kTiny : kTiny;
}

// A field of view read from a file may be anything; the maths uses a usable one.
float TanHalfFov(float degrees) {
  // The upper limit stays below 180 degrees, where the tangent of the half angle has no finite
  // value. NaN and infinity become 60.
  const float fov = std::isfinite(degrees) ? std::clamp(degrees, 1e-4f, 179.0f) : 60.0f;
  return std::tan(fov * Mathf::Deg2Rad * 0.5f);
}

}  // namespace

Camera::Camera() { Registry().push_back(this); }

Camera::~Camera() {
  auto& all = Registry();
  all.erase(std::remove(all.begin(), all.end(), this), all.end());
}

void Camera::SetFieldOfView(float degrees) {
  if (!std::isfinite(degrees)) return;
  fieldOfView_ = std::clamp(degrees, 1e-4f, 179.0f);
}

float Camera::aspect() const {
  if (aspectSet_) return aspect_;
  const Rect r = pixelRect();
  return r.height > 0.0f ? r.width / r.height : 1.0f;
}

void Camera::SetAspect(float aspect) {
  if (!(aspect > 0.0f) || !std::isfinite(aspect)) return;
  aspect_ = aspect;
  aspectSet_ = true;
}

// The target texture's size, when there is one, replaces the screen's. Parts of the rectangle
// outside 0..1 are cut off: x from -0.5 to 0.5 on a width of 800 gives pixels 0 to 400.
Rect Camera::pixelRect() const {
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  if (const RenderTexture* t = targetTexture()) w = static_cast<float>(t->width()), h = static_cast<float>(t->height());
  const float x0 = std::clamp(rect_.xMin(), 0.0f, 1.0f), x1 = std::clamp(rect_.xMax(), 0.0f, 1.0f);
  const float y0 = std::clamp(rect_.yMin(), 0.0f, 1.0f), y1 = std::clamp(rect_.yMax(), 0.0f, 1.0f);
  return Rect::MinMaxRect(x0 * w, y0 * h, x1 * w, y1 * h);
}

int Camera::pixelWidth() const { return static_cast<int>(std::lround(pixelRect().width)); }
int Camera::pixelHeight() const { return static_cast<int>(std::lround(pixelRect().height)); }

Matrix4x4 Camera::cameraToWorldMatrix() const {
  const Transform* t = transform();
  if (t == nullptr) return Matrix4x4::Identity();
  // Unit scale keeps a scaled object from stretching the view.
  return Matrix4x4::TRS(t->position(), t->rotation(), Vector3::One());
}

Matrix4x4 Camera::worldToCameraMatrix() const { return cameraToWorldMatrix().Inverse(); }

Matrix4x4 Camera::projectionMatrix() const {
  const float a = aspect();
  if (orthographic_) {
    // The size is half the view's height: size 5 with aspect 2 covers 20 by 10 units.
    return Matrix4x4::Ortho(-orthographicSize_ * a, orthographicSize_ * a, -orthographicSize_, orthographicSize_,
                            near_, far_);
  }
  // Going through TanHalfFov and back applies the same limits here as in the point conversions, so
  // the two agree.
  const float fov = std::atan(TanHalfFov(fieldOfView_)) * 2.0f * Mathf::Rad2Deg;
  return Matrix4x4::Perspective(fov, a, near_, far_);
}

// View point -> viewport (x, y in 0..1 across the view, z = depth).
Vector3 Camera::ViewToViewport(const Vector3& v) const {
  float nx, ny;
  if (orthographic_) {
    nx = v.x / (orthographicSize_ * aspect());
    ny = v.y / orthographicSize_;
  } else {
    // With a 90 degree field of view and aspect 1, the view point (1, 0, 2) gives nx = 0.5 and the
    // viewport point (0.75, 0.5, 2). Behind the camera the negative depth mirrors x and y, so
    // callers must check z as well.
    const float tanHalf = TanHalfFov(fieldOfView_);
    const float z = SafeDepth(v.z);
    nx = v.x / (z * tanHalf * aspect());
    ny = v.y / (z * tanHalf);
  }
  return {(nx + 1.0f) * 0.5f, (ny + 1.0f) * 0.5f, v.z};
}

// Inverse of ViewToViewport. In perspective, p.z sets how far the point spreads from the axis, so
// a depth of 0 gives the camera's own position whatever x and y are.
Vector3 Camera::ViewportToView(const Vector3& p) const {
  const float nx = p.x * 2.0f - 1.0f, ny = p.y * 2.0f - 1.0f;
  if (orthographic_) return {nx * orthographicSize_ * aspect(), ny * orthographicSize_, p.z};
  const float tanHalf = TanHalfFov(fieldOfView_);
  return {nx * p.z * tanHalf * aspect(), ny * p.z * tanHalf, p.z};
}

Vector3 Camera::WorldToViewportPoint(const Vector3& world) const {
  return ViewToViewport(worldToCameraMatrix().MultiplyPoint3x4(world));
}

Vector3 Camera::ViewportToScreenPoint(const Vector3& p) const {
  const Rect r = pixelRect();
  return {r.x + p.x * r.width, r.y + p.y * r.height, p.z};
}

Vector3 Camera::ScreenToViewportPoint(const Vector3& p) const {
  const Rect r = pixelRect();
  return {r.width != 0.0f ? (p.x - r.x) / r.width : 0.0f, r.height != 0.0f ? (p.y - r.y) / r.height : 0.0f, p.z};
}

Vector3 Camera::WorldToScreenPoint(const Vector3& world) const {
  return ViewportToScreenPoint(WorldToViewportPoint(world));
}

Vector3 Camera::ViewportToWorldPoint(const Vector3& p) const {
  return cameraToWorldMatrix().MultiplyPoint3x4(ViewportToView(p));
}

Vector3 Camera::ScreenToWorldPoint(const Vector3& p) const { return ViewportToWorldPoint(ScreenToViewportPoint(p)); }

// The ray starts on the near plane and ignores p.z. In perspective its direction comes from two
// points one unit of depth apart; orthographic rays all run along the camera's forward axis.
Ray Camera::ViewportPointToRay(const Vector3& p) const {
  const Matrix4x4 toWorld = cameraToWorldMatrix();
  const Vector3 onNear = toWorld.MultiplyPoint3x4(ViewportToView({p.x, p.y, near_}));
  if (orthographic_) return Ray(onNear, toWorld.MultiplyVector(Vector3::Forward()));
  const Vector3 onFar = toWorld.MultiplyPoint3x4(ViewportToView({p.x, p.y, near_ + 1.0f}));
  return Ray(onNear, onFar - onNear);
}

Ray Camera::ScreenPointToRay(const Vector3& p) const { return ViewportPointToRay(ScreenToViewportPoint(p)); }

// World to camera applies first, then projection, so the planes come out in world space.
Frustum Camera::frustum() const { return Frustum::Of(projectionMatrix() * worldToCameraMatrix()); }

std::vector<Plane> Camera::FrustumPlanes() const {
  const Frustum f = frustum();
  return {f.planes.begin(), f.planes.end()};
}

bool Camera::SeesBounds(const Bounds& b) const { return frustum().Sees(b); }

// The range check comes before the shift, which is undefined for 32 or more. A mask of 5 includes
// layers 0 and 2.
bool Camera::Renders(int layer) const {
  return isActiveAndEnabled() && !IsDestroyed() && layer >= 0 && layer < 32 &&
         (static_cast<unsigned>(cullingMask_) >> layer & 1u) != 0;
}

void Camera::CopyFrom(const Camera* other) {
  if (!IsAlive(other) || other == this) return;
  fieldOfView_ = other->fieldOfView_;
  orthographic_ = other->orthographic_;
  orthographicSize_ = other->orthographicSize_;
  near_ = other->near_;
  far_ = other->far_;
  aspect_ = other->aspect_;
  aspectSet_ = other->aspectSet_;
  rect_ = other->rect_;
  depth_ = other->depth_;
  cullingMask_ = other->cullingMask_;
  eventMask_ = other->eventMask_;
  clearFlags_ = other->clearFlags_;
  backgroundColor_ = other->backgroundColor_;
  targetTexture_ = other->targetTexture_;
  // World position, rotation and layer are copied too; scale, tag and enabled state stay as they
  // are.
  if (transform() != nullptr && other->transform() != nullptr) {
    transform()->SetPositionAndRotation(other->transform()->position(), other->transform()->rotation());
    gameObject()->SetLayer(other->gameObject()->layer());
  }
}

Camera* Camera::main() {
  // If several cameras qualify, the one constructed first wins.
  for (Camera* c : Registry()) {
    if (c->isActiveAndEnabled() && !c->IsDestroyed() && c->CompareTag("MainCamera")) return c;
  }
  return nullptr;
}

std::vector<Camera*> Camera::allCameras() {
  std::vector<Camera*> out;
  for (Camera* c : Registry()) {
    if (c->isActiveAndEnabled() && !c->IsDestroyed()) out.push_back(c);
  }
  // Lowest depth first; the stable sort keeps construction order among equal depths.
  std::stable_sort(out.begin(), out.end(), [](const Camera* a, const Camera* b) { return a->depth_ < b->depth_; });
  return out;
}

Event<Camera&>& Camera::onPreRender() {
  static auto* e = new Event<Camera&>;
  return *e;
}

Event<Camera&>& Camera::onPostRender() {
  static auto* e = new Event<Camera&>;
  return *e;
}

}  // namespace engine
