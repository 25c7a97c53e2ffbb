#pragma once
// A lightning flash over the view: at random pauses, or when asked, the overlay's colour runs
// through one of its curves in turn; a stronger flash is brighter and runs slower.
#include <vector>

#include "engine/math/animation_curve.h"
#include "engine/math/color.h"
#include "engine/math/gradient.h"
#include "engine/math/mathf.h"
#include "engine/math/vector2.h"
#include "engine/render/material.h"
#include "engine/render/mesh_renderer.h"
#include "framework/behaviour/single_behaviour.h"

namespace zanthe {

class Flash : public SingleBehaviour<Flash> {
  ENGINE_OBJECT(Flash, engine::Behaviour)

 public:
  engine::Vector2 interval{10.0f, 30.0f};
  engine::Gradient gradient;
  std::vector<engine::AnimationCurve> lightingAnimations;
  float addhitiveWeight = 1.0f;

  template <class V>
  void Visit(V& v) {
    v("interval", interval);
    v("gradient", gradient);
    v("lightingAnimations", lightingAnimations);
    v("addhitiveWeight", addhitiveWeight);
  }

  void Animate(const engine::Color& col);
  bool IsAnimating() const { return _isAnimating; }

  // For the room and tests: the flash in progress.
  int lightingIndex() const { return _lightingIt; }
  float thunderStrength() const { return _thunderSrength; }
  float animationDuration() const { return _animationDuration; }
  float nextThunderTimer() const { return _nextThunderTimer; }
  engine::Material* material() const { return _material.Get(); }
  static constexpr float kNoThunder = engine::Mathf::MinValue;

 protected:
  void Start() override;
  void Update() override;

 private:
  float PickNextThunder() const;
  void Step(float dt);

  engine::AnimationCurve _lightingAnimation;
  int _lightingIt = 0;
  engine::Handle<engine::Material> _material;
  engine::Handle<engine::MeshRenderer> _meshRenderer;
  int _colorID = 0;
  bool _isAnimating = false;
  float _animationTime = 0.0f;
  float _animationDuration = 0.0f;
  float _nextThunderTimer = kNoThunder;
  engine::Color _overlayColor;
  float _thunderSrength = 0.0f;
  float _thunderDurationFactor = 1.0f;
};

}  // namespace zanthe
