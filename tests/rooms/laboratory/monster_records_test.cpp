// The records the laboratory monster's parts keep: a bone under a potion's change, and the
// places the monster may appear at.
#include <gtest/gtest.h>

#include <map>

#include "engine/loop/runtime.h"
#include "engine/math/random.h"
#include "engine/object/game_object.h"
#include "rooms/laboratory/affected_transform.h"
#include "rooms/laboratory/appear_locations.h"
#include "tests/support/math_expect.h"

using namespace zanthe;
using engine::Quaternion;
using engine::Vector3;
using testing_support::ExpectNear;

namespace {

// Checks how a bone is moved by accumulated changes and brought back to its rest pose, and how a
// place is drawn from a weighted list. The bone tests give a bone a rest pose, add changes,
// animate them by a time and compare the bone with values worked out by hand. The place tests
// repeat the draw many times and compare the addresses returned, so the list must not be resized
// between draws.
class AffectedTransformTest : public ::testing::Test {
 protected:
  AffectedTransformTest() {
    // The pose is set before SetTransform, so that it is the rest pose Animate starts from and
    // Undo restores.
    bone = engine::GameObject::Create("bone")->transform();
    bone->SetLocalPosition({1, 2, 3});
    bone->SetLocalRotation(Quaternion::Euler(0, 30, 0));
    bone->SetLocalScale({2, 2, 2});
    affected.SetTransform(bone);
  }
  ~AffectedTransformTest() override { runtime.Shutdown(); }

  engine::Runtime runtime;
  engine::Transform* bone = nullptr;
  AffectedTransform affected;
};

TEST_F(AffectedTransformTest, ChangesAccumulateAndTimeZeroKeepsThePoseButTheFullScale) {
  // Translations add up, 1 + 1 = 2, while scales multiply per axis: 2 x 1, 1 x 3 and 1 x 1.
  affected.ApplyTransformation({1, 0, 0}, Quaternion::Euler(0, 0, 40), {2, 1, 1});
  affected.ApplyTransformation({1, 0, 0}, Quaternion::Identity(), {1, 3, 1});
  ExpectNear(affected.translationModifier, {2, 0, 0}, 1e-6f);
  ExpectNear(affected.scaleModifier, {2, 3, 1}, 1e-6f);

  // The first argument drives position and rotation, the second drives scale separately for each
  // axis.
  affected.Animate(0.0f, {1, 1, 1});
  ExpectNear(bone->localPosition(), {1, 2, 3}, 1e-5f);
  EXPECT_NEAR(Quaternion::Angle(bone->localRotation(), Quaternion::Euler(0, 30, 0)), 0.0f, 1e-3f);
  // A unit scale time applies the whole scale change.
  ExpectNear(bone->localScale(), {4, 6, 2}, 1e-5f);

  // Half of the translation of 2 moves x from 1 to 2, and a scale time of 0 gives the rest scale
  // back.
  affected.Animate(0.5f, {0, 0, 0});
  ExpectNear(bone->localPosition(), {2, 2, 3}, 1e-5f);
  ExpectNear(bone->localScale(), {2, 2, 2}, 1e-5f);

  affected.Undo();
  ExpectNear(bone->localPosition(), {1, 2, 3}, 1e-6f);
  ExpectNear(affected.translationModifier, {2, 0, 0}, 1e-6f);  // undo keeps the change
}

TEST_F(AffectedTransformTest, NegativeScalesBecomeZeroAndAdditiveScaleAdds) {
  affected.ApplyTransformation({}, Quaternion::Identity(), {-1, 0.5f, 1});
  affected.Animate(1.0f, {2, 1, 1});  // x: 1 + (-1 - 1) x 2 = -3, times 2: below zero
  ExpectNear(bone->localScale(), {0, 1, 2}, 1e-5f);
  // The modifier is now added to the rest scale of 2 instead of multiplying it: 2 - 1 = 1, 2 + 0.5
  // = 2.5 and 2 + 1 = 3.
  affected.combineScaleAddhitively = true;
  affected.Animate(1.0f, {1, 1, 1});
  ExpectNear(bone->localScale(), {1, 2.5f, 3}, 1e-5f);
}

// Builds a room from pairs of a weight and whether the monster would cover the panel there.
AppearLocations::RoomAppearLocations Places(std::initializer_list<std::pair<float, bool>> places) {
  AppearLocations::RoomAppearLocations room;
  for (const auto& [probability, coversPanel] : places) {
    AppearLocations::AppearLocation place;
    place.appearProbability = probability;
    place.doNotSelectIfMonsterCoversMixpanel = coversPanel;
    room.appearLocations.push_back(place);
  }
  return room;
}

TEST(AppearLocationsTest, WhileThePanelMustStayInViewTheFirstPlaceThatLeavesItIsTaken) {
  // The second and third places have equal weights, so a draw between them would almost surely
  // return the third within 20 tries.
  auto room = Places({{5, true}, {1, false}, {1, false}});
  for (int i = 0; i < 20; ++i) EXPECT_EQ(room.GetLocation(true), &room.appearLocations[1]);
  // With no place that leaves the panel free, the weights count again, and a weight of 0 rules out
  // the first.
  auto allCover = Places({{0, true}, {1, true}});
  for (int i = 0; i < 20; ++i) EXPECT_EQ(allCover.GetLocation(true), &allCover.appearLocations[1]) << "the draw decides";
}

TEST(AppearLocationsTest, TheDrawFollowsTheWeightsAndZeroWeightsFallBackToAnyPlace) {
  // A fixed seed makes the counts below the same on each run.
  engine::Random::InitState(7);
  auto room = Places({{0, false}, {3, false}, {1, false}});
  std::map<const void*, int> seen;
  for (int i = 0; i < 400; ++i) ++seen[room.GetLocation(false)];
  EXPECT_EQ(seen.count(&room.appearLocations[0]), 0u) << "a zero weight is never drawn";
  // Weights of 3 and 1 share 400 draws as about 300 and 100, so asking for more than double leaves
  // a wide margin.
  EXPECT_GT(seen[&room.appearLocations[1]], 2 * seen[&room.appearLocations[2]]);

  auto zero = Places({{0, false}, {0, false}});
  std::map<const void*, int> fallback;
  for (int i = 0; i < 100; ++i) ++fallback[zero.GetLocation(false)];
  EXPECT_EQ(fallback.size(), 2u) << "all weights 0: a uniform choice";

  AppearLocations::RoomAppearLocations empty;
  EXPECT_EQ(empty.GetLocation(false), nullptr) << "no places: none, not an index past the end";
}

}  // namespace
