// The selector's ring shows that the shown object has been finished: it comes up as the
// selector turns to a finished shape, goes as it turns to an unfinished one, and goes when a
// finished shape is chosen again.
#include <gtest/gtest.h>

#include "tests/rooms/topfloor/selector_scene.h"

using namespace topfloor_tests;

namespace {

const char* kRing = R"(,{"id": 86, "name": "Ring", "components": [{"type": "SkinnedMeshRenderer", "id": 87,
    "materials": ["materials/placeholder/topfloor_selector_ring.mat.json"]}]})";

class SelectorRingTest : public SelectorTest {
 protected:
  // A second visit, with the tea machine finished in the first: it starts on the cube again.
  void LoadRing() {
    LoadSelector(2);
    Finish(Type::TeaMachine);
    Selector::_lastSelectedMagicObject = Type::Cube;
    LoadSelector(2, "", kRing, R"(, "ringRenderer": {"ref": 87})");
  }
  void DriftTo(int option) {
    for (int i = 0; i < 5000 && Sel()->GetSelectedIndex() != option; ++i) Frames(1);
    ASSERT_EQ(Sel()->GetSelectedIndex(), option);
  }
};

TEST_F(SelectorRingTest, TheRingComesUpOnAFinishedShapeAndGoesOnAnUnfinishedOne) {
  LoadRing();
  ASSERT_EQ(Shown(), Type::Cube);
  EXPECT_FLOAT_EQ(Sel()->ringAppear(), 0.0f);
  DriftTo(1);
  Frames(10);
  EXPECT_GT(Sel()->ringAppear(), 0.0f);
  EXPECT_LT(Sel()->ringAppear(), 1.0f) << "on its way up";
  Frames(20);
  EXPECT_FLOAT_EQ(Sel()->ringAppear(), 1.0f);
  DriftTo(2);
  Frames(30);
  EXPECT_FLOAT_EQ(Sel()->ringAppear(), 0.0f);
}

TEST_F(SelectorRingTest, ChoosingAFinishedShapeTakesItsRingAway) {
  LoadRing();
  DriftTo(1);
  Frames(30);
  ASSERT_FLOAT_EQ(Sel()->ringAppear(), 1.0f);
  Gesture(0, 0, 0, 1);
  ASSERT_EQ(Sel()->state(), Selector::State::GoingDown);
  Frames(20);
  EXPECT_FLOAT_EQ(Sel()->ringAppear(), 0.0f);
}

}  // namespace
