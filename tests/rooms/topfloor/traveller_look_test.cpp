// A traveller's head and cloak: it looks out towards the player as the room opens, then at its
// target within its turn limit, only while idling; its cloak's pattern scrolls on one material.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/loop/runtime.h"
#include "engine/loop/runtime_inl.h"
#include "engine/render/mesh_renderer.h"
#include "engine/render/shader.h"
#include "rooms/topfloor/topfloor_monster.h"
#include "tests/rooms/topfloor/topfloor_fixture.h"

using namespace topfloor_tests;
using engine::Vector3;

namespace {

// A traveller to the left of the camera's line, its neck facing away from the camera, so that the
// point it looks out at is about fifty degrees to its right; its target lies square to its left.
// Two cloak ropes share the traveller's material asset.
const char* kTraveller = R"(,
  {"id": 180, "name": "Traveller", "position": [-8, 0, 3], "components": [{"type": "BoxCollider", "size": [1, 1, 1]},
    {"type": "Animator", "id": 182, "controller": "animations/traveller.controller.json"},
    {"type": "TopFloorMonster", "id": 181, "plateTarget": "LeftTraveller",
     "monsterAnimator": {"animator": {"ref": 182}},
     "head": {"neckTransform": {"ref": 185}, "targetLookAt": {"ref": 191}},
     "monsterRenderer": {"mainRopeRenderers": [{"ref": 187}, {"ref": 189}]},
     "monsterPatterns": {"startAnimatingDelay": 1, "patterns": [
       {"magicObjectType": "TeaMachine", "patternName": "_PatternTea", "patternReactionOption": "BodyReaction"},
       {"magicObjectType": "Cube", "patternName": "_PatternCube"}]}}],
    "children": [
      {"id": 185, "name": "Neck", "position": [0, 0.5, 0], "components": []},
      {"id": 186, "name": "Rope A", "components": [{"type": "MeshRenderer", "id": 187, "materials": ["materials/placeholder/traveller.mat.json"]}]},
      {"id": 188, "name": "Rope B", "components": [{"type": "MeshRenderer", "id": 189, "materials": ["materials/placeholder/traveller.mat.json"]}]}]},
  {"id": 190, "name": "Side Target", "position": [-18, 0.5, 3], "components": [], "children": [
    {"id": 191, "name": "Side Point", "components": []}]},
  {"id": 192, "name": "Other Side Point", "position": [2, 0.5, 3], "components": []})";

class TravellerLookTest : public TopFloorFixture {
 protected:
  void LoadTraveller() {
    Load("", "", kTraveller);
    traveller = nullptr;
    for (TopFloorMonster* m : runtime.FindObjectsOfType<TopFloorMonster>(true)) traveller = m;
    ASSERT_NE(traveller, nullptr);
  }
  Vector3 NeckForward() const { return traveller->head.neckTransform->forward(); }

  TopFloorMonster* traveller = nullptr;
};

TEST_F(TravellerLookTest, ItLooksOutAtMostThirtyDegreesForThreeSecondsThenTurnsToItsTargetUpToForty) {
  LoadTraveller();
  Frames(120);  // 2.4 s after the room loaded
  EXPECT_LE(traveller->head.NeckTurn(), 30.0f + 0.1f);
  EXPECT_GT(traveller->head.NeckTurn(), 25.0f) << "it turns to look out";
  EXPECT_GT(NeckForward().x, 0.4f) << "to its right, away from its target";
  Frames(400);  // 10.4 s: the limit is back at 40 degrees
  EXPECT_NEAR(traveller->head.NeckTurn(), 40.0f, 1.0f);
  EXPECT_LE(traveller->head.NeckTurn(), 40.1f);
  EXPECT_LT(NeckForward().x, -0.5f) << "towards the target";
}

TEST_F(TravellerLookTest, WhileEatingTheNeckStaysAsItIsAndFollowsAgainAfterwards) {
  LoadTraveller();
  Frames(400);
  const float settled = NeckForward().x;
  traveller->StartEating(TopFloorMonsterEatingOption::SendOutHat);
  Frames(10);
  EXPECT_EQ(traveller->head.proceduralWeight(), 0.0f) << "eating is not idling";
  engine::Transform* other = nullptr;
  for (engine::Transform* t : runtime.FindObjectsOfType<engine::Transform>(true)) {
    if (t->gameObject()->name() == "Other Side Point") other = t;
  }
  traveller->head.SetTargetToLookAt(other);
  Frames(100);
  EXPECT_NEAR(NeckForward().x, settled, 0.02f) << "the eating animation keeps the neck";
  traveller->StopEating();
  traveller->head.SetTargetToLookAt(other);  // as a puzzle starting would
  Frames(400);
  EXPECT_EQ(traveller->head.proceduralWeight(), 1.0f) << "idling again";
  EXPECT_GT(NeckForward().x, 0.5f) << "towards the new target";
}

TEST_F(TravellerLookTest, TheCloakRopesShareOneMaterialWhosePatternScrollsOnceEveryFourSeconds) {
  LoadTraveller();
  engine::Material* cloth = traveller->monsterRenderer.clothMaterial();
  ASSERT_NE(cloth, nullptr);
  for (engine::MeshRenderer* rope : runtime.FindObjectsOfType<engine::MeshRenderer>(true)) {
    EXPECT_EQ(rope->sharedMaterial(), cloth) << rope->gameObject()->name();
  }
  const int id = engine::Shader::PropertyToID("_UVOffset");
  Frames(10);
  const float start = cloth->GetFloat(id);
  Frames(200);  // 4 s: one whole turn
  EXPECT_NEAR(cloth->GetFloat(id), start, 1e-3f);
  Frames(50);  // 1 s more: a quarter
  EXPECT_NEAR(cloth->GetFloat(id), std::fmod(start + 0.25f, 1.0f), 1e-3f);
  EXPECT_LT(cloth->GetFloat(id), 1.0f);
}

}  // namespace

namespace {

TEST_F(TravellerLookTest, TheFinishedPuzzlesPatternFadesInAfterItsDelayAndBlinksWhenShownAgain) {
  LoadTraveller();
  Frames(200);  // past the look-out, idling
  engine::Material* cloth = traveller->monsterRenderer.clothMaterial();
  const int tea = engine::Shader::PropertyToID("_PatternTea"), cube = engine::Shader::PropertyToID("_PatternCube");
  EXPECT_EQ(cloth->GetFloat(tea), 0.0f) << "hidden while its puzzle is unfinished";
  traveller->ShowPattern();  // the selected puzzle is the tea machine
  EXPECT_TRUE(traveller->monsterPatterns.IsAnimating());
  Frames(5);
  EXPECT_FALSE(traveller->monsterAnimator.isIdlingHigh()) << "it reacts to its pattern";
  Frames(40);  // 0.9 s: still within the delay
  EXPECT_EQ(cloth->GetFloat(tea), 0.0f);
  Frames(35);  // 0.6 s into the one-second fade
  EXPECT_NEAR(cloth->GetFloat(tea), 0.6f, 0.05f);
  Frames(30);
  EXPECT_NEAR(cloth->GetFloat(tea), 1.0f, 1e-4f);
  Frames(2);
  EXPECT_TRUE(traveller->HasFullyStoppedAnimatingPatterns());
  EXPECT_EQ(cloth->GetFloat(cube), 0.0f) << "other puzzles' patterns stay hidden";
  traveller->ShowPattern();
  Frames(50 + 6);  // the delay, then into the blink
  EXPECT_LT(cloth->GetFloat(tea), 0.9f) << "a visible pattern blinks";
  Frames(30);
  EXPECT_NEAR(cloth->GetFloat(tea), 1.0f, 1e-4f);
}

}  // namespace
