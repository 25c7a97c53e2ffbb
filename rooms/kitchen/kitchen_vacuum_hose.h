#pragma once
// The bulges that run along a vacuum's hose when something is swallowed or shot out (at most
// three, each feeding one deform slot of the hose's material), and the hose's flapping while
// the vacuum runs.
#include <array>
#include <memory>
#include <vector>

#include "engine/math/animation_curve.h"
#include "engine/math/vector3.h"
#include "engine/math/vector4.h"
#include "engine/render/material.h"
#include "engine/render/renderer.h"
#include "rooms/kitchen/kitchen_vacuum_sub_component.h"

namespace zanthe {

class KitchenVacuumHose : public KitchenVacuumSubComponent {
 public:
  static constexpr int kMaxPoints = 3;

  struct HosePoint {
    float velocity = 0.0f;
    float scale = 0.0f;
    float scaleTarget = 0.0f;
    int currentIndex = 0;
    int startIndex = 0;
    int targetIndex = 0;
    int direction = 1;
    engine::Vector3 currentLocalPos;
    float overrideLocalPosition = -1.0f;
    const engine::AnimationCurve* followedCurve = nullptr;
    float followCurveTime = 0.0f;

    bool HasReachedEnd() const { return currentIndex == targetIndex; }
    void InvertDirection();
    void SetTime(float normalizedTime);
    // The curve must outlive the bulge: the vacuum's own curves do.
    void FollowCurve(const engine::AnimationCurve& curve);
  };
  using PointRef = std::shared_ptr<HosePoint>;

  engine::Handle<engine::Renderer> targetRenderer;
  std::vector<engine::Handle<engine::Transform>> transforms;

  template <class V>
  void Visit(V& v) {
    v("targetRenderer", targetRenderer);
    v("transforms", transforms);
  }

  void Setup() override;
  void Tick() override;

  // A new bulge growing to `scale`, from the nozzle (suction) or from the big monster's end;
  // none when three are live or the hose has no points.
  PointRef AddPoint(float scale, float velocity, bool isSuction);
  const std::vector<PointRef>& hosePoints() const { return _hosePoints; }
  const engine::Vector4& slot(int i) const { return _positions[static_cast<std::size_t>(i)]; }
  float flappingLerp() const { return _vaccumingFlappingLerp; }

 private:
  engine::Transform* PointAt(int index) const;
  // One frame of bulge `i`; true when it has finished.
  bool TickPoint(HosePoint& p, int i, float dt);
  void FadeFreeSlots(float dt);
  void TickFlap(float dt);
  engine::Vector3 ToRoot(engine::Vector3 world) const;
  void Send(int slot, const engine::Vector4& value);

  engine::Handle<engine::Transform> _targetRendererTransform;
  engine::Material* _material = nullptr;
  std::array<int, kMaxPoints> _positionIDs{};
  std::array<engine::Vector4, kMaxPoints> _positions{};
  std::vector<PointRef> _hosePoints;
  float _vaccumingFlappingLerp = 0.0f;
  float _flapTime = 0.0f;
  int _flapDeformPositionID = 0;
  int _flapTimeStrengthDistanceID = 0;
};

}  // namespace zanthe
