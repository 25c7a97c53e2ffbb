#pragma once
// A line through a list of positions (world space, or local with useWorldSpace off).
#include <vector>

#include "engine/math/animation_curve.h"
#include "engine/math/gradient.h"
#include "engine/render/renderer.h"

namespace engine {

// The start and end colours of a line's gradient: its first and last colour and alpha keys.
namespace line_colors {
Color Start(const Gradient& g);
Color End(const Gradient& g);
void SetStart(Gradient& g, const Color& c);
void SetEnd(Gradient& g, const Color& c);
}  // namespace line_colors

class LineRenderer final : public Renderer {
  ENGINE_OBJECT(LineRenderer, Renderer)

 public:
  LineRenderer();

  bool useWorldSpace = true;
  bool loop = false;  // joins the last position to the first
  float widthMultiplier = 1.0f;
  AnimationCurve widthCurve{Keyframe(0.0f, 1.0f)};
  Gradient colorGradient;

  template <class V>
  void Visit(V& v) {
    Renderer::Visit(v);
    v("positions", positions_);
    v("useWorldSpace", useWorldSpace);
    v("loop", loop);
    v("widthMultiplier", widthMultiplier);
    v("widthCurve", widthCurve);
    v("colorGradient", colorGradient);
  }

  Color startColor() const { return line_colors::Start(colorGradient); }
  Color endColor() const { return line_colors::End(colorGradient); }
  void SetStartColor(const Color& c) { line_colors::SetStart(colorGradient, c); }
  void SetEndColor(const Color& c) { line_colors::SetEnd(colorGradient, c); }

  int positionCount() const { return static_cast<int>(positions_.size()); }
  // New positions are zero; a negative count is an error and changes nothing.
  void SetPositionCount(int count);
  // A bad index is an error and changes nothing (reads give zero).
  void SetPosition(int index, const Vector3& position);
  Vector3 GetPosition(int index) const;
  void SetPositions(const std::vector<Vector3>& positions) { positions_ = positions; }
  int GetPositions(std::vector<Vector3>& out) const;

  Bounds LocalBounds() const override;

 private:
  std::vector<Vector3> positions_;
};

}  // namespace engine
