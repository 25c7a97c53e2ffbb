/*
 * Holds the scene-set inputs of the placing and a count of its results. Start reads the fields
 * once, so later changes to them move no copies.
 */
#pragma once
// Places copies of a template along a stretch of a spline, about `spacing` apart, when the
// scene starts.
#include "core/rails/ferrow_spline.h"
#include "core/rails/spline_extension_value_curve.h"
#include "engine/base/text.h"
#include "engine/object/behaviour.h"
#include "engine/scene/template_asset.h"

namespace zanthe {

class PopulateOverPath : public engine::Behaviour {
  ENGINE_OBJECT(PopulateOverPath, engine::Behaviour)

 public:
  enum class CloneRotationMode : int { None = 0, Direction = 1, Normal = 2 };

  engine::Handle<FerrowSpline> spline;
  // Only its startTime and endTime are used; an empty or reversed range places nothing.
  engine::Handle<SplineExtensionValueCurve> populationArea;
  engine::Handle<engine::Template> cloneObject;
  // Measured along the straight direction at each step, so gaps on bends differ a little. Each
  // step must gain spline time, or the placing ends early.
  float spacing = 1.0f;
  engine::Vector3 offset;
  // Its x runs along the spline's normal, unlike `offset`, which is added unturned.
  engine::Vector3 normalOffset;
  CloneRotationMode rotationMode = CloneRotationMode::None;

  template <class V>
  void Visit(V& v) {
    v("spline", spline);
    v("populationArea", populationArea);
    v("cloneObject", cloneObject);
    v("spacing", spacing);
    v("offset", offset);
    v("normalOffset", normalOffset);
    v("rotationMode", rotationMode);
  }

  // Copies placed at the start.
  int placed() const { return placed_; }

 protected:
  void Start() override;

 private:
  void PlaceCopy(const engine::Vector3& at, const engine::Vector3& direction, const engine::Vector3& normal);

  int placed_ = 0;
};

ENGINE_ENUM_NAMES(PopulateOverPath::CloneRotationMode, {PopulateOverPath::CloneRotationMode::None, "None"},
                  {PopulateOverPath::CloneRotationMode::Direction, "Direction"},
                  {PopulateOverPath::CloneRotationMode::Normal, "Normal"})

}  // namespace zanthe
