/*
 * Declares the soft cube's tuning curves, its touch and tick hooks, and the running state they
 * share. Touches change the level and start a clock; the private tick methods advance the clocks
 * and pass a working scale along by reference. For the inflation and explosion clocks, a negative
 * value means that the animation is not running, so code that stops one sets it to -1 and never to
 * 0.
 */
#pragma once
// The first cube puzzle: every tap inflates a soft cube one level, left alone it deflates; at
// the top level uninterrupted tapping strains it until it bursts, and the burst solves it. A
// held finger dragged about makes it squeak.
#include "engine/math/animation_curve.h"
#include "engine/render/renderer.h"
#include "framework/util/vector_animation_curve.h"
#include "rooms/topfloor_puzzles/topfloor_cube_puzzle_base.h"

namespace zanthe {

class TopFloorInflateCube : public TopFloorCubePuzzleBase {
  ENGINE_OBJECT(TopFloorInflateCube, TopFloorCubePuzzleBase)

 public:
  engine::Handle<engine::Transform> graphicsPivot;
  engine::Handle<engine::Transform> particlesPivot;
  engine::Handle<engine::Renderer> graphicsRenderer;
  int totalInflationLevels = 5;
  // Seconds of inflation animation summed over taps at the top level, not the time since the first
  // of them.
  float timeTappingAtMaxLevelToExplode = 1.0f;
  // Inflation reads this at level divided by total, 0.2 for the first of five, and multiplies the
  // resting scale by the result.
  engine::AnimationCurve overallScaleCurve;
  // In each of these x drives width and depth together and y drives height; their lengths are
  // measured once, in Setup.
  Vector2AnimationCurve inflateScaleCurve, reachedEndScaleCurve, explosionScaleCurve, deflateScaleCurve;
  // Read as an inflation animation ends, by the fraction of the level reached at that moment.
  engine::AnimationCurve inflationLevelToDeflationDurationCurve;
  engine::AnimationCurve inflationLevelToInflatePitchCurve, inflationLevelToDeflationPitchCurve;
  engine::AnimationCurve scaleToDeformWeightCurve, scaleToColorTransitionCurve;

  template <class V>
  void Visit(V& v) {
    // This Visit hides the base's, so without the call the shadow settings would not be visited.
    TopFloorCubePuzzleBase::Visit(v);
    v("graphicsPivot", graphicsPivot);
    v("particlesPivot", particlesPivot);
    v("graphicsRenderer", graphicsRenderer);
    v("totalInflationLevels", totalInflationLevels);
    v("timeTappingAtMaxLevelToExplode", timeTappingAtMaxLevelToExplode);
    v("overallScaleCurve", overallScaleCurve);
    v("inflateScaleCurve", inflateScaleCurve);
    v("reachedEndScaleCurve", reachedEndScaleCurve);
    v("explosionScaleCurve", explosionScaleCurve);
    v("deflateScaleCurve", deflateScaleCurve);
    v("inflationLevelToDeflationDurationCurve", inflationLevelToDeflationDurationCurve);
    v("inflationLevelToInflatePitchCurve", inflationLevelToInflatePitchCurve);
    v("inflationLevelToDeflationPitchCurve", inflationLevelToDeflationPitchCurve);
    v("scaleToDeformWeightCurve", scaleToDeformWeightCurve);
    v("scaleToColorTransitionCurve", scaleToColorTransitionCurve);
  }

  void Setup() override;
  void OnActivated() override;
  void ActiveTick() override;
  void OnCompleted() override;
  void OnReset() override;
  bool IsCompleted() override { return _isCompleted; }
  void OnTouchStart(STTouch& touch) override;
  void OnTouchEnd(STTouch& touch) override;

  void Explode();
  engine::Vector3 TouchToPosition(const STTouch& touch) const;

  int inflationLevel() const { return _inflationLevel; }
  float timeTappedAtMaxLevel() const { return _timeTappedAtMaxLevel; }
  bool hasExploded() const { return _hasExploded; }

 private:
  float LevelFraction(int level) const;
  void ExplosionTick(float dt, engine::Vector3& scale);
  void InflationTick(float dt, engine::Vector3& scale);
  void DragTick(float dt);
  void DeflationTick(float dt, engine::Vector3& scale);
  void MaterialTick(float dt, const engine::Vector3& scale);

  int _inflationLevel = 0;
  // Borrowed, not owned: non-null means a finger is held. It is matched by address and must be
  // cleared when that touch ends.
  STTouch* _touch = nullptr;
  float _inflationAnimationTime = -1.0f, _inflationAnimationDuration = 0.0f;
  float _explosionAnimationTime = -1.0f, _explosionAnimationDuration = 0.0f;
  float _deflateAnimationTime = 0.0f, _deflationAnimationDuration = 0.0f;
  // The timer has three states: above zero it counts the rest before deflating, below zero the
  // cube deflates, and exactly zero leaves it still.
  float _deflateDuration = 1.0f, _deflatePitch = 0.0f, _deflationTimer = 0.0f;
  float _timeTappedAtMaxLevel = 0.0f;
  // _inflatedScale is the growth added to _originalScale, so it is zero for a cube at rest.
  engine::Vector3 _originalScale{1, 1, 1}, _inflatedScale, _inflateStartScale, _inflateEndScale, _reachedEndExtraScale;
  // The point that trails the finger; the cube's own position is not moved by dragging.
  engine::Vector3 _touchTarget;
  bool _hasExploded = false, _isCompleted = false;
  engine::Material* _material = nullptr;
  float _totalHorizontalScale = 1.0f, _colorTransition = 0.0f;
  SASourceHandle _deflateLoopSource, _squeekLoopSource;
};

}  // namespace zanthe
