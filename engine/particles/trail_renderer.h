#pragma once
// A trail behind a moving object: the world positions it passed in the last `time` seconds.
// Points are recorded in the particles phase: one whenever the object has moved at least
// minVertexDistance from the last point while emitting; points older than `time` drop off.
#include <vector>

#include "engine/math/animation_curve.h"
#include "engine/math/gradient.h"
#include "engine/render/renderer.h"

namespace engine {

class TrailRenderer final : public Renderer {
  ENGINE_OBJECT(TrailRenderer, Renderer)

 public:
  TrailRenderer();

  float time = 5.0f;  // seconds a point lasts
  bool emitting = true;
  float minVertexDistance = 0.1f;
  float widthMultiplier = 1.0f;
  AnimationCurve widthCurve{Keyframe(0.0f, 1.0f)};  // over the trail, head (0) to tail (1)
  Gradient colorGradient;
  bool autodestruct = false;  // destroy the object once the trail is empty and it stopped moving

  template <class V>
  void Visit(V& v) {
    Renderer::Visit(v);
    v("time", time);
    v("emitting", emitting);
    v("minVertexDistance", minVertexDistance);
    v("widthMultiplier", widthMultiplier);
    v("widthCurve", widthCurve);
    v("colorGradient", colorGradient);
    v("autodestruct", autodestruct);
  }

  // The first and last colour (and alpha) of colorGradient.
  Color startColor() const;
  Color endColor() const;
  void SetStartColor(const Color& c);
  void SetEndColor(const Color& c);

  int positionCount() const { return static_cast<int>(points_.size()); }
  // Oldest first; a bad index gives zero.
  Vector3 GetPosition(int index) const;
  int GetPositions(std::vector<Vector3>& out) const;
  void AddPosition(const Vector3& worldPosition);
  void Clear() { points_.clear(); }

  Bounds LocalBounds() const override;

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  friend class ParticleSimulation;
  struct Point {
    Vector3 position;
    float time;
  };
  void Record();

  std::vector<Point> points_;
  Vector3 lastPosition_;
  float stillSince_ = 0.0f;
};

}  // namespace engine
