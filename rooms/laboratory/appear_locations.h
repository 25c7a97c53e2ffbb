/*
 * Defines the table of places, grouped by camera screen, and the lookup over it. GetAppearLocation
 * finds the group for a screen and lets that group choose among its own places. Each place carries
 * the transform, curves, axis and scale that go with appearing there, so a caller gets them
 * together with the choice.
 */
#pragma once
// Where the laboratory monster may stand on each camera screen, drawn by weight; while the
// table introduction runs, only places that leave the ingredient panel in view.
#include <vector>

#include "core/camera/laboratory_location.h"
#include "engine/base/text.h"
#include "engine/math/animation_curve.h"
#include "engine/object/transform.h"
#include "framework/behaviour/master_behaviour.h"

namespace zanthe {

// Names a part of the monster; a place refers to one through `referencePart`.
enum class MonsterPartEnum : std::int32_t { All = 0, Eye = 1, Mouth = 2, Head = 3, Body = 4, Arm = 5, Leg = 6, Nose = 7 };
ENGINE_ENUM_NAMES(MonsterPartEnum, {MonsterPartEnum::All, "All"}, {MonsterPartEnum::Eye, "Eye"},
                  {MonsterPartEnum::Mouth, "Mouth"}, {MonsterPartEnum::Head, "Head"}, {MonsterPartEnum::Body, "Body"},
                  {MonsterPartEnum::Arm, "Arm"}, {MonsterPartEnum::Leg, "Leg"}, {MonsterPartEnum::Nose, "Nose"})

class AppearLocations : public MasterBehaviour {
  ENGINE_OBJECT(AppearLocations, MasterBehaviour)

 public:
  enum class AppearLocationEnum : std::int32_t { None = 0, Throwing = 1, Middle = 2, Table = 3 };

  struct AppearLocation {
    engine::Handle<engine::Transform> transform;
    MonsterPartEnum referencePart = MonsterPartEnum::All;
    AppearLocationEnum appearLocation = AppearLocationEnum::None;
    // Excludes the place only when the caller asks for non-covering ones, and even then it can be
    // drawn if the screen has no other kind.
    bool doNotSelectIfMonsterCoversMixpanel = false;
    engine::AnimationCurve appearCurve;
    engine::AnimationCurve disappearCurve;
    engine::Vector3 movementAxis;
    engine::Vector3 scale{1, 1, 1};
    // Not listed in Visit, unlike the other fields, so it is a value worked out at run time.
    engine::Vector3 computedPosition;
    // A relative weight, not a percentage: beside a place of weight 3, a weight of 1 is drawn
    // about one time in four.
    float appearProbability = 1.0f;

    template <class V>
    void Visit(V& v) {
      v("transform", transform);
      v("referencePart", referencePart);
      v("appearLocation", appearLocation);
      v("doNotSelectIfMonsterCoversMixpanel", doNotSelectIfMonsterCoversMixpanel);
      v("appearCurve", appearCurve);
      v("disappearCurve", disappearCurve);
      v("movementAxis", movementAxis);
      v("scale", scale);
      v("appearProbability", appearProbability);
    }
  };

  struct RoomAppearLocations {
    LaboratoryLocation location = LaboratoryLocation::None;
    std::vector<AppearLocation> appearLocations;

    template <class V>
    void Visit(V& v) {
      v("location", location);
      v("appearLocations", appearLocations);
    }

    // None when there are no places at all.
    AppearLocation* GetLocation(bool onlyNonMixpanelCoveringLocations);
  };

  // The first entry for a screen is the one used; a later duplicate is never reached.
  std::vector<RoomAppearLocations> appearLocations;

  template <class V>
  void Visit(V& v) {
    v("appearLocations", appearLocations);
  }

  // The result points into the table itself, so changes to it persist, and it becomes invalid if
  // the lists are resized. Null must be expected.
  AppearLocation* GetAppearLocation(LaboratoryLocation location, bool onlyNonMixpanelCoveringLocations);
};
ENGINE_ENUM_NAMES(AppearLocations::AppearLocationEnum, {AppearLocations::AppearLocationEnum::None, "None"},
                  {AppearLocations::AppearLocationEnum::Throwing, "Throwing"},
                  {AppearLocations::AppearLocationEnum::Middle, "Middle"},
                  {AppearLocations::AppearLocationEnum::Table, "Table"})

}  // namespace zanthe
