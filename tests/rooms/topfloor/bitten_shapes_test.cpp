// Items eaten at the table: their bitten shapes follow the travellers' eating timeline or the
// player's bites, and their poses follow the idling and eating curves, the travellers' own
// curves where an item has them.
#include <gtest/gtest.h>

#include "engine/loop/runtime.h"
#include "engine/loop/runtime_inl.h"
#include "engine/render/mesh_filter.h"
#include "rooms/topfloor/topfloor_food.h"
#include "rooms/topfloor/topfloor_plate.h"
#include "tests/rooms/topfloor/topfloor_fixture.h"

using namespace topfloor_tests;
using engine::TouchPhase;

namespace {

// A traveller's plate and the player's, each with a food piece. The traveller's piece has a
// separate bitten-shape filter (a sphere, then a capsule, then gone on a 0.1, 0.3, 0.6 share of
// four seconds); the player's changes the shape of its one filter at each bite. Both idle half
// a unit up; over the first 0.3 s of eating their own curves lift them one unit, the
// travellers' curves two.
const std::string kTable = "," + TravellersPlates() + R"(,
  {"id": 130, "name": "Plate Player", "position": [0, -3, 0], "components": [{"type": "BoxCollider", "size": [1, 0.2, 1]},
    {"type": "TopFloorPlate", "id": 113, "plateTarget": "Player",
     "plateObjectInfos": [{"eatingPivot": {"ref": 151}, "objectType": "Fruit"}]}]},
  {"id": 150, "name": "Eating Point", "position": [-3, 2, 0], "components": []},
  {"id": 151, "name": "Player Point", "position": [0, 0, -2], "components": []},
  {"id": 140, "name": "Traveller Food", "position": [-3, 0.3, 0], "layer": 12, "components": [
    {"type": "BoxCollider", "size": [0.4, 0.4, 0.4]},
    {"type": "TopFloorCubeFood", "eatingSequence": {"graphicsPivot": {"ref": 142}, "eyesPivot": {"ref": 145},
      "fullPieceMeshFilter": {"ref": 143}, "eatingMeshFilter": {"ref": 144},
      "eatingMeshChangeInfos": [{"mesh": "meshes/sphere.mesh.json", "normalizedEatingTime": 0.1},
        {"mesh": "meshes/capsule.mesh.json", "normalizedEatingTime": 0.3}, {"normalizedEatingTime": 0.6}],
      "raiseUpCurve": {"keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]},
      "idlingOffsetCurve": {"y": {"keys": [{"time": 0, "value": 0.5}]}},
      "eatingOffsetCurve": {"y": {"keys": [{"time": 0, "value": 0}, {"time": 0.3, "value": 1}]}},
      "overrideEatingCurvesForTravellers": {"overrideTravellerEatingCurves": true,
        "eatingOffsetCurve": {"y": {"keys": [{"time": 0, "value": 0}, {"time": 0.3, "value": 2}]}}}}}],
    "children": [{"id": 142, "name": "Traveller Food Graphics", "components": [], "children": [
      {"id": 146, "name": "Whole", "components": [{"type": "MeshFilter", "id": 143, "sharedMesh": "meshes/box.mesh.json"}]},
      {"id": 147, "name": "Bitten", "components": [{"type": "MeshFilter", "id": 144, "sharedMesh": "meshes/box.mesh.json"}]}]},
      {"id": 145, "name": "Traveller Food Eyes", "position": [0, 1, 0], "components": []}]},
  {"id": 160, "name": "Player Food", "position": [0, -2.7, 0], "layer": 12, "components": [
    {"type": "BoxCollider", "size": [0.4, 0.4, 0.4]},
    {"type": "TopFloorCubeFood", "eatingSequence": {"graphicsPivot": {"ref": 162},
      "fullPieceMeshFilter": {"ref": 163}, "eatingMeshFilter": {"ref": 163}, "eatingSteps": [0.3, 0.6, 0.9],
      "eatingMeshChangeInfos": [{"mesh": "meshes/sphere.mesh.json"}, {"mesh": "meshes/capsule.mesh.json"}, {}],
      "raiseUpCurve": {"keys": [{"time": 0, "value": 0}, {"time": 0.5, "value": 1}]},
      "idlingOffsetCurve": {"y": {"keys": [{"time": 0, "value": 0.5}]}},
      "eatingOffsetCurve": {"y": {"keys": [{"time": 0, "value": 0}, {"time": 0.3, "value": 1}]}},
      "overrideEatingCurvesForTravellers": {"overrideTravellerEatingCurves": true,
        "eatingOffsetCurve": {"y": {"keys": [{"time": 0, "value": 0}, {"time": 0.3, "value": 2}]}}}}}],
    "children": [{"id": 162, "name": "Player Food Graphics", "components": [{"type": "MeshFilter", "id": 163, "sharedMesh": "meshes/box.mesh.json"}]}]})";

const char* kRoom = R"(, "plateManager": {"ref": 101})";

class BittenShapesTest : public TopFloorFixture {
 protected:
  void StartFeast() {
    Load("", kRoom, kTable);
    auto* plates = dynamic_cast<TopFloorPlateManager*>(Room()->plateManager.Get());
    plates->PlateAt(0)->SetWaitingForObjects(true);
    plates->PlateAt(2)->SetWaitingForObjects(true);
    Frames(1);
    ASSERT_NE(plates->PlateAt(0)->GetPlateObject(), nullptr);
    ASSERT_NE(plates->PlateAt(2)->GetPlateObject(), nullptr);
    plates->StartEndSequence();
    plates->StartEating();
  }
  std::string Shape(const char* filter) const {
    const engine::MeshFilter* f = Find<engine::MeshFilter>(filter);
    if (!f->gameObject()->activeInHierarchy()) return "hidden";
    return f->sharedMesh() != nullptr ? f->sharedMesh()->name() : "none";
  }
  float LocalY(const char* name) const { return Find<engine::Transform>(name)->localPosition().y; }
  void Tap(float x, float y) {
    Touch(0, TouchPhase::Began, x, y);
    Frames(1);
    Touch(0, TouchPhase::Ended, x, y);
    Frames(1);
  }
};

TEST_F(BittenShapesTest, ATravellersPieceTakesEachBittenShapeOnTheFourSecondTimelineAndIsWholeAgainAfterAReset) {
  StartFeast();
  EXPECT_EQ(Shape("Whole"), "box");
  EXPECT_EQ(Shape("Bitten"), "hidden") << "a separate bitten shape waits hidden";
  Frames(50 + 10);  // risen; 0.2 s of eating
  EXPECT_EQ(Shape("Bitten"), "hidden");
  Frames(25);  // 0.7 s of eating at 0.85 to 1.15 times, less a delay of up to 0.1 s: past 0.4 s
  EXPECT_EQ(Shape("Whole"), "hidden");
  EXPECT_EQ(Shape("Bitten"), "sphere");
  EXPECT_NEAR(LocalY("Traveller Food Eyes"), 1.0f, 1e-5f) << "the first shape keeps the eyes pivot";
  Frames(55);  // 1.8 s of eating: between 1.43 and 2.07 s on the timeline, past 1.2 s, short of 2.4 s
  EXPECT_EQ(Shape("Bitten"), "capsule");
  EXPECT_NEAR(LocalY("Traveller Food Eyes"), 0.5f, 1e-5f) << "lowered by one half";
  Frames(75);  // 3.3 s of eating: 2.7 s at least
  EXPECT_EQ(Shape("Bitten"), "hidden") << "the last entry leaves nothing";
  EXPECT_EQ(Shape("Whole"), "hidden");
  Find<TopFloorFoodBase>("Traveller Food")->Reset();
  EXPECT_EQ(Shape("Whole"), "box");
  EXPECT_EQ(Shape("Bitten"), "hidden");
  EXPECT_EQ(Find<engine::MeshFilter>("Bitten")->sharedMesh()->name(), Find<engine::MeshFilter>("Whole")->sharedMesh()->name())
      << "the resting shape is back";
}

TEST_F(BittenShapesTest, ThePlayersPieceChangesShapeOncePerTap) {
  StartFeast();
  Frames(40);  // risen in front of the player
  EXPECT_EQ(Shape("Player Food Graphics"), "box");
  for (const char* shape : {"sphere", "capsule", "hidden"}) {
    Tap(500, 500);
    Frames(25);  // the bite's 0.3 s
    EXPECT_EQ(Shape("Player Food Graphics"), shape);
  }
}

TEST_F(BittenShapesTest, TravellersEatOnTheirOwnCurvesAndThePlayerOnTheItemsOwn) {
  StartFeast();
  Frames(15);  // idling, neither eats yet
  EXPECT_NEAR(LocalY("Traveller Food Graphics"), 0.5f, 1e-4f);
  Frames(60);  // the traveller eats
  EXPECT_NEAR(LocalY("Traveller Food Graphics"), 2.5f, 1e-4f) << "idle lift plus the travellers' eating lift";
  Tap(500, 500);
  Frames(25);  // the player's first bite: 0.3 s of eating time
  EXPECT_NEAR(LocalY("Player Food Graphics"), 1.5f, 1e-3f) << "idle lift plus the item's own eating lift";
}

}  // namespace
