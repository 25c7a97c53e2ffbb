/*
 * Stores a line's points and end colours and works out the local box around the points. The point
 * list is sized first and then filled by index, or replaced whole by SetPositions. Points are kept
 * exactly as given; LocalBounds converts them through the transform when they are in world space.
 */
#include "engine/particles/line_renderer.h"

#include <algorithm>
#include <string>

#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"

namespace engine {

namespace line_colors {

Color Start(const Gradient& g) { return g.Evaluate(0.0f); }
Color End(const Gradient& g) { return g.Evaluate(1.0f); }

// Replaces the key at one end (time 0 or 1) of both lists, adding it when missing.
void SetAt(Gradient& g, const Color& c, float at) {
  // The match is exact, which suffices because the callers pass literal 0 and 1; a key at 0.01 is
  // left alone and a new one added. Colour and opacity live in separate lists, so red at half
  // alpha stores opaque red here and 0.5 in alphaKeys.
  auto colorIt = std::find_if(g.colorKeys.begin(), g.colorKeys.end(), [&](const auto& k) { return k.time == at; });
  if (colorIt != g.colorKeys.end()) {
    colorIt->color = c.WithAlpha(1.0f);
  } else {
    g.colorKeys.push_back({c.WithAlpha(1.0f), at});
  }
  auto alphaIt = std::find_if(g.alphaKeys.begin(), g.alphaKeys.end(), [&](const auto& k) { return k.time == at; });
  if (alphaIt != g.alphaKeys.end()) {
    alphaIt->alpha = c.a;
  } else {
    g.alphaKeys.push_back({c.a, at});
  }
}

void SetStart(Gradient& g, const Color& c) { SetAt(g, c, 0.0f); }
void SetEnd(Gradient& g, const Color& c) { SetAt(g, c, 1.0f); }

}  // namespace line_colors

LineRenderer::LineRenderer() = default;

void LineRenderer::SetPositionCount(int count) {
  if (count < 0) {
    Debug::LogError("LineRenderer on '" + gameObject()->name() + "': position count " + std::to_string(count));
    return;
  }
  positions_.resize(static_cast<std::size_t>(count));
}

void LineRenderer::SetPosition(int index, const Vector3& position) {
  if (index < 0 || index >= positionCount()) {
    Debug::LogError("LineRenderer on '" + gameObject()->name() + "': no position " + std::to_string(index) + " of " +
                    std::to_string(positionCount()));
    return;
  }
  positions_[index] = position;
}

Vector3 LineRenderer::GetPosition(int index) const {
  return index >= 0 && index < positionCount() ? positions_[index] : Vector3::Zero();
}

int LineRenderer::GetPositions(std::vector<Vector3>& out) const {
  out = positions_;
  return positionCount();
}

Bounds LineRenderer::LocalBounds() const {
  if (positions_.empty()) return {};
  const Transform* t = transform();
  auto local = [&](const Vector3& p) { return useWorldSpace ? t->InverseTransformPoint(p) : p; };
  // Starting from the first point rather than the origin keeps a line from (1,0,0) to (3,0,0) from
  // stretching its box back to zero.
  Bounds b(local(positions_.front()), Vector3::Zero());
  for (const Vector3& p : positions_) b.Encapsulate(local(p));
  return b;
}

}  // namespace engine
