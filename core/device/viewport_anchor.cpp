/*
 * Places objects relative to the viewport and measures how far the safe area is inset from the
 * screen's edges. The anchors turn XAnchor and YAnchor into a viewport point, project it to world
 * space through their camera, add the stored Anchor offset and keep the object's own z.
 * UpdateAnchor() does the reverse and derives the offset from the present position. The 3D anchor
 * also looks up a GuiNotchPositioner in its hierarchy, whose offsets are measured once and then
 * reused.
 */
#include "core/device/viewport_anchor.h"

#include <cmath>

#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/platform/screen.h"

namespace zanthe {
namespace {

// AnchorPoint(2, 1, d) gives (1, 0.5, d), the middle of the right edge.
engine::Vector3 AnchorPoint(int x, int y, float depth) { return {x * 0.5f, y * 0.5f, depth}; }

}  // namespace

// ---- notch --------------------------------------------------------------------------------

void GuiNotchPositioner::Setup() { EnsureInitialized(); }

// Measures once. The flag is set before the camera lookup, so a camera has to exist by the first
// call; without one the offsets keep their initial values from then on. Later screen changes do
// not update them either.
void GuiNotchPositioner::EnsureInitialized() {
  if (isInitialized) return;
  isInitialized = true;
  const engine::Camera* cam = guiCamera.Get();
  if (cam == nullptr) cam = engine::Camera::main();
  if (cam == nullptr) return;
  const engine::Rect safe = engine::Screen::safeArea();
  const float w = static_cast<float>(engine::Screen::width());
  const float h = static_cast<float>(engine::Screen::height());
  auto world = [cam](float x, float y) { return cam->ScreenToWorldPoint({x, y, 0.0f}); };
  const engine::Vector3 safeTopRight = world(safe.xMax(), safe.yMax());
  const engine::Vector3 screenTopRight = world(w, h);
  const engine::Vector3 screenOrigin = world(0, 0);
  const engine::Vector3 safeBottomLeft = world(safe.xMin(), safe.yMin());
  screenMiddle = world(static_cast<float>(engine::Screen::width() / 2), static_cast<float>(engine::Screen::height() / 2));
  // Both differences are zero or positive when the safe area lies inside the screen. If 1000
  // pixels span 10 world units and the safe area ends at x 950, offsetTopRight.x is 0.5.
  offsetTopRight = screenTopRight - safeTopRight;
  offsetBottomLeft = safeBottomLeft - screenOrigin;
  // A notch (or rounded corner) shows as a safe area inset from the screen's edge.
  isNotched = safe.xMin() > 0.0f || safe.yMin() > 0.0f || safe.xMax() < w || safe.yMax() < h;
}

bool GuiNotchPositioner::GetIsNotched() {
  EnsureInitialized();
  return isNotched;
}

// Returns the shift to add to p.x to move it inward from the nearer side: negative in the right
// half, positive in the left. A point exactly at the middle counts as left.
float GuiNotchPositioner::GetXOffset(const engine::Vector3& p) {
  EnsureInitialized();
  return p.x > screenMiddle.x ? -offsetTopRight.x : offsetBottomLeft.x;
}

float GuiNotchPositioner::GetYoffset(const engine::Vector3& p) {
  EnsureInitialized();
  return p.y > screenMiddle.y ? -offsetTopRight.y : offsetBottomLeft.y;
}

float GuiNotchPositioner::GetOffsetLeft() {
  EnsureInitialized();
  return offsetBottomLeft.x;
}
// Negated because moving inward from the right edge means going down in x; an inset of 0.5 gives
// -0.5.
float GuiNotchPositioner::GetOffsetRight() {
  EnsureInitialized();
  return -offsetTopRight.x;
}
float GuiNotchPositioner::GetOffsetTop() {
  EnsureInitialized();
  return -offsetTopRight.y;
}
float GuiNotchPositioner::GetOffsetBottom() {
  EnsureInitialized();
  return offsetBottomLeft.y;
}

float GuiNotchPositioner::GetWidthSafeArePercentage() {
  EnsureInitialized();
  const int w = engine::Screen::width();
  // Read from the screen at each call, unlike the stored world offsets: a safe width of 900 on
  // 1000 pixels gives 0.9.
  return w > 0 ? engine::Screen::safeArea().width / static_cast<float>(w) : 1.0f;
}

float GuiNotchPositioner::GetNotchOffsetInPixels() {
  EnsureInitialized();
  const engine::Rect safe = engine::Screen::safeArea();
  return mode == Mode::Portrait ? safe.yMin() : safe.xMin();
}

// Uses the opposite axis to GetNotchOffsetInPixels(). A safe area starting at (44, 21) gives 44
// here in Portrait and 21 in Landscape; the other method gives 21 and 44.
float GuiNotchPositioner::GetBottomBarOffsetInPixels() {
  EnsureInitialized();
  const engine::Rect safe = engine::Screen::safeArea();
  return mode == Mode::Portrait ? safe.xMin() : safe.yMin();
}

// ---- 2D anchor ------------------------------------------------------------------------------

void ViewportAnchor::Awake() {
  Locked = false;
  CorrectPosition();
}

void ViewportAnchor::CorrectPosition() {
  const engine::Camera* cam = ViewportCamera.Get();
  if (cam == nullptr) return;
  const engine::Vector3 own = transform()->position();
  // The z distance to the camera puts the projected point on the object's own plane, which assumes
  // a camera looking along z.
  const float depth = own.z - cam->transform()->position().z;
  engine::Vector3 p = cam->ViewportToWorldPoint(AnchorPoint(XAnchor, YAnchor, depth));
  p.x += Anchor.x;
  p.y += Anchor.y;
  p.z = own.z;
  // Rounds down to a whole pixel, so screen x 100.7 becomes 100. The object's z is put back
  // afterwards because the point has gone through screen space.
  if (PixelCorrect) {
    engine::Vector3 pixel = cam->WorldToScreenPoint(p);
    pixel.x = std::floor(pixel.x);
    pixel.y = std::floor(pixel.y);
    p = cam->ScreenToWorldPoint(pixel);
    p.z = own.z;
  }
  transform()->SetPosition(p);
}

void ViewportAnchor::UpdateAnchor() {
  const engine::Camera* cam = ViewportCamera.Get();
  if (cam == nullptr) return;
  const engine::Vector3 own = transform()->position();
  const engine::Vector3 anchor =
      cam->ViewportToWorldPoint(AnchorPoint(XAnchor, YAnchor, own.z - cam->transform()->position().z));
  Anchor = {own.x - anchor.x, own.y - anchor.y};
}

// ---- 3D anchor ------------------------------------------------------------------------------

engine::Vector3 ViewportAnchor3D::GetViewportToWorldPoint(const engine::Vector3& point, float z) const {
  const engine::Camera* cam = ViewportCamera.Get();
  // Without a camera the point comes back unchanged and z is ignored.
  return cam != nullptr ? cam->ViewportToWorldPoint({point.x, point.y, z}) : point;
}

void ViewportAnchor3D::Start() {
  if (!ViewportCamera) ViewportCamera = engine::Camera::main();
  CorrectPosition();
}

void ViewportAnchor3D::Update() {
  // Only a change of screen size triggers a new placement; a moving camera is not followed.
  if (engine::Screen::width() != _previousScreenWidth || engine::Screen::height() != _previousScreenHeight) CorrectPosition();
}

void ViewportAnchor3D::CorrectPosition() {
  // Recorded before the camera check, so a missing camera does not make Update() repeat the
  // attempt every frame.
  _previousScreenWidth = engine::Screen::width();
  _previousScreenHeight = engine::Screen::height();
  if (!ViewportCamera) return;
  // The zero depth in the anchor point is replaced by dist inside the call.
  engine::Vector3 p = GetViewportToWorldPoint(AnchorPoint(XAnchor, YAnchor, 0.0f), dist);
  p.x += Anchor.x;
  p.y += Anchor.y;
  p.z = transform()->position().z;
  GuiNotchPositioner* notch = transform()->root()->gameObject()->GetComponentInChildren<GuiNotchPositioner>(true);
  if (notch != nullptr) {
    if (XAnchor == 1) p.x += 0.7f * notch->GetOffsetRight();
    if (XAnchor == 0) p.x += 0.7f * notch->GetOffsetLeft();
  }
  transform()->SetPosition(p);
}

void ViewportAnchor3D::UpdateAnchor() {
  const engine::Camera* cam = ViewportCamera.Get();
  if (cam == nullptr) return;
  const engine::Vector3 own = transform()->position();
  // With ZOffset 0, the object at z 0 and the camera at z -10, dist is 10; a ZOffset of 2 makes it
  // 12. It must be set before the projection below, which uses it.
  dist = ZOffset + (own.z - cam->transform()->position().z);
  const engine::Vector3 anchor = GetViewportToWorldPoint(AnchorPoint(XAnchor, YAnchor, 0.0f), dist);
  Anchor = {own.x - anchor.x, own.y - anchor.y};
}

}  // namespace zanthe
