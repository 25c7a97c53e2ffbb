#pragma once
// The mixing flask on the table (and the flask inside every vial): a liquid body that rises and
// falls between two markers, an opening that ingredients and vials aim at, and the reactions of
// what enters it.
#include "engine/math/animation_curve.h"
#include "engine/object/transform.h"
#include "engine/physics3d/rigidbody.h"
#include "engine/render/renderer.h"
#include "rooms/laboratory/liquid_container.h"

namespace zanthe {

// The distance between two points seen from above.
float HorizontalDistance(engine::Vector3 a, engine::Vector3 b);

struct FlaskOpening {
  engine::Handle<engine::Transform> openingTransform;  // position and up axis of the opening
  float openingRadius = 0.5f;

  engine::Vector3 position() const;
  engine::Vector3 up() const;

  template <class V>
  void Visit(V& v) {
    v("openingTransform", openingTransform);
    v("openingRadius", openingRadius);
  }
};

class Flask : public LiquidContainer {
  ENGINE_OBJECT(Flask, LiquidContainer)

 public:
  engine::Handle<engine::Transform> maxLiquidAmount;
  engine::Handle<engine::Transform> minLiquidAmount;
  engine::Handle<engine::Transform> waterLevelTransform;
  engine::Handle<engine::Renderer> liquidRenderer;
  engine::Handle<engine::Renderer> liquidStencilRenderer;
  engine::Handle<engine::Renderer> glassRenderer;
  FlaskOpening opening;
  bool fluidFollowsShape = false;
  engine::AnimationCurve emptyAnimationCurve;

  template <class V>
  void Visit(V& v) {
    LiquidContainer::Visit(v);
    v("maxLiquidAmount", maxLiquidAmount);
    v("minLiquidAmount", minLiquidAmount);
    v("waterLevelTransform", waterLevelTransform);
    v("liquidRenderer", liquidRenderer);
    v("liquidStencilRenderer", liquidStencilRenderer);
    v("glassRenderer", glassRenderer);
    v("opening", opening);
    v("fluidFollowsShape", fluidFollowsShape);
    v("emptyAnimationCurve", emptyAnimationCurve);
  }

  void Init() override;
  void Setup() override;
  void Tick() override;

  // An ingredient falls in.
  void MixItem(const LabMixItem& item) override;
  // A vial pours in.
  void MixItem(LiquidContainer& other) override;
  void OnEmptyContainer() override;
  void OnLiquidAmountChanged(float deltaLiquidChange) override;

  // More than three frames since the last removal.
  bool CanBeFilled() const;
  // The other opening is higher than ours and horizontally within radius x margin.
  bool IsOverOpening(const FlaskOpening& other, float margin) const;
  // Over the opening and the two openings' up axes point against each other.
  bool IsInFillingPosition(const FlaskOpening& other) const;
  engine::Vector3 GetLiquidLevelPosition() const;
  // More than four items: the overfill reaction.
  void CheckOverfill();
  // The saved flask mix at room load: the level follows the number of items.
  void LoadLabMix(const LabMix& mix);
  void Reset();
  // For vial copies: the liquid's colour, type and reaction, and the liquid materials.
  void CopyFrom(const Flask& other);
  void Explode(float strength);
  void AddForce(const engine::Vector3& force);

  engine::Color liquidColor() const { return liquid.color; }
  // Level and colour to the log.
  void NoteLiquid() const;

 private:
  void UpdateLiquidBody();
  void ClipLiquidToGlass();
  void SetLiquidMaterialColor();

  engine::Vector3 _originalScale{1, 1, 1};
  bool _scaleKnown = false;
  engine::Handle<engine::Rigidbody> _rigidbody;
  float _emptyingStartTime = -1.0f;
  std::int64_t _lastSuctionFrameCount = -100;
};

}  // namespace zanthe
