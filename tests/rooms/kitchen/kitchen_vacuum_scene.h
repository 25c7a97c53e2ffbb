#pragma once
// The two hoses for the small test kitchen: each a vacuum on a spring under its anchor, with a
// straight hose of five points from the nozzle up to the big monster, a verlet rope drawn along
// it and a one-bone tube on the nozzle. Curves are flat so forces are easy to read: full
// strength at any distance and angle, a 1 s swallow bulge and a 1 s shot, gentle shots for a
// mass of 1.
#include <string>

#include "tests/rooms/kitchen/kitchen_fixture.h"

namespace kitchen_test {

// `id` numbers the rig's objects from id to id + 19; the vacuum component is id + 10. The spring
// holds it `springDistance` below its anchor at height 5, where it starts.
inline std::string VacuumRig(int id, const std::string& name, const std::string& direction, float x,
                             float springDistance = 2.0f) {
  const auto n = [&](int k) { return std::to_string(id + k); };
  const std::string X = std::to_string(x);
  const std::string flat = R"({"keys": [{"time": 0, "value": 1}, {"time": 100, "value": 1}]})";
  const std::string ramp = R"({"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]})";
  std::string s = R"(,
  {"id": )" + n(0) + R"(, "name": ")" + name + R"( Anchour", "position": [)" + X + R"(, 5, 0]},
  {"id": )" + n(1) + R"(, "name": ")" + name + R"(", "layer": 12, "position": [)" + X + R"(, 3, 0], "components": [
    {"type": "Rigidbody2D", "mass": 1, "gravityScale": 1, "drag": 1, "angularDrag": 2},
    {"type": "CircleCollider2D", "radius": 0.4},
    {"type": "SpringJoint2D", "autoConfigureDistance": false, "distance": )" + std::to_string(springDistance) + R"(, "frequency": 1.5, "dampingRatio": 0.6},
    {"type": "TargetJoint2D", "enabled": false, "frequency": 5, "dampingRatio": 1, "maxForce": 4000},
    {"type": "KitchenToy"},
    {"type": "StretchableTube", "id": )" + n(17) + R"(, "parentBoneTransform": {"ref": )" + n(9) + R"(},
     "startTransform": {"ref": )" + n(3) + R"(}},
    {"type": "KitchenVacuum", "id": )" + n(10) + R"(, "jointAnchour": {"ref": )" + n(0) + R"(}, "hose": {"ref": )" + n(17) + R"(},
     "nozzleTip": {"ref": )" + n(2) + R"(}, "hosePivot": {"ref": )" + n(3) + R"(},
     "vacuumDirection": ")" + direction + R"(", "vacuumMask": 4096, "blowCollisionMask": 1,
     "vacuumForceDistanceDecrease": )" + flat + R"(, "vacuumForceAngleDecrease": )" + flat + R"(,
     "speedUpCurve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]},
     "suctionInBulgeAnimationCurve": )" + ramp + R"(, "blowOutAnimationCurve": )" + ramp + R"(,
     "shootFrequencyRange": [2, 3], "vacuumForce": 30, "shootOutStrength": 6, "recoilStrength": 3,
     "vacuumHose": {"transforms": [{"ref": )" + n(4) + R"(}, {"ref": )" + n(5) + R"(}, {"ref": )" + n(6) +
                  R"(}, {"ref": )" + n(7) + R"(}, {"ref": )" + n(8) + R"(}]}}],
   "children": [
    {"id": )" + n(2) + R"(, "name": "Nozzle Tip", "position": [0, -0.5, 0], "rotation": {"euler": [90, 0, 0]}},
    {"id": )" + n(3) + R"(, "name": "Hose Pivot", "position": [0, 0.4, 0]},
    {"id": )" + n(9) + R"(, "name": "Tube Bones", "children": [{"id": )" + n(11) + R"(, "name": "Tube Bone", "position": [0, 0.6, 0]}]}]})";
  for (int k = 0; k < 5; ++k) {
    s += R"(,
  {"id": )" + n(4 + k) + R"(, "name": ")" + name + " Hose " + std::to_string(k) + R"(", "position": [)" + X + ", " +
         std::to_string(3.5 + k) + R"(, 0]})";
  }
  s += R"(,
  {"id": )" + n(12) + R"(, "name": ")" + name + R"( Rope", "components": [
    {"type": "KitchenHoseRope", "targetTransform": {"ref": )" + n(3) + R"(}, "points": [{"ref": )" + n(14) +
       R"(}, {"ref": )" + n(15) + R"(}, {"ref": )" + n(16) + R"(}]}],
   "children": [{"id": )" + n(13) + R"(, "name": ")" + name + R"( Rope Holder", "position": [)" + X + R"(, 7, 0], "children": [
     {"id": )" + n(14) + R"(, "name": "Rope 0"},
     {"id": )" + n(15) + R"(, "name": "Rope 1", "position": [0, -1.8, 0]},
     {"id": )" + n(16) + R"(, "name": "Rope 2", "position": [0, -3.6, 0]}]}]})";
  return s;
}

// The big monster, above the hoses.
inline const std::string kBigMonster = R"(,
  {"id": 2500, "name": "Big Monster", "position": [0, 9, 2], "components": [{"type": "KitchenBigMonster", "id": 2501}]})";

// A blower spring longer than 3 hangs it more than 1 below where it started: never at rest.
inline std::string HoseScene(float blowerSpring = 2.0f) {
  return VacuumRig(2100, "Suctioning Vacuum", "Suck", -4.0f) +
         VacuumRig(2200, "Blowing Vacuum", "Blow", 4.0f, blowerSpring) + kBigMonster;
}

// The lower part with the kitchen's idle clips, whose model holds a twin of each nozzle, and an
// aspect positioner of scale 2 whose scale the lower part takes.
inline const std::string kLowerPart = R"json(,
  {"id": 2600, "name": "Lower Part", "position": [0, 7, 1], "components": [
    {"type": "KitchenBigMonsterLowerPart", "id": 2601, "positioner": {"ref": 2611}, "animator": {
      "vacuums": [{"animatedPivot": {"ref": 2620}, "proceduralTransforms": [{"ref": 2101}], "vaccumType": "Suck"},
                  {"animatedPivot": {"ref": 2620}, "proceduralTransforms": [{"ref": 2201}], "vaccumType": "Blow"}],
      "animation": {"ref": 2621}, "intoAnimation": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]},
      "idleClip": "animations/kitchen/hoses/hoses_idle.clip.json",
      "breakerClips": ["animations/kitchen/hoses/hoses_idle_breaker_wiggle.clip.json"]}}]},
  {"id": 2610, "name": "Lower Part Place", "scale": [2, 2, 2], "components": [{"type": "AspectRatioPositioner", "id": 2611}]},
  {"id": 2620, "name": "Idle Model", "components": [{"type": "Animation", "id": 2621, "playAutomatically": true,
     "clip": "animations/kitchen/hoses/hoses_idle.clip.json", "clips": ["animations/kitchen/hoses/hoses_idle.clip.json"]}],
   "children": [{"id": 2622, "name": "Suctioning Vacuum (idle)", "position": [-4, 3, 0]},
                {"id": 2623, "name": "Blowing Vacuum (idle)", "position": [4, 3, 0]}]})json";
inline const std::string kHoseRefs =
    R"(, "suctioningVacuum": {"ref": 2110}, "blowingVacuum": {"ref": 2210}, "bigMonster": {"ref": 2501})";

}  // namespace kitchen_test
