// The selector's spin clicks: one click per ten units of spin (speed x 0.1 x time), each a
// semitone up the scale when it turns forwards and down when it turns backwards.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/base/log.h"
#include "tests/rooms/topfloor/selector_scene.h"

using namespace topfloor_tests;

namespace {

class SelectorClicksTest : public SelectorTest {
 protected:
  SelectorClicksTest() {
    logId = engine::Debug::SubscribeMain([this](const engine::LogMessage& m) { log.push_back(m.message); });
  }
  ~SelectorClicksTest() override { engine::Debug::Unsubscribe(logId); }
  int Clicks() const {
    return static_cast<int>(std::count(log.begin(), log.end(), "topfloor: sound selectorSpinClickEffect"));
  }
  void Seconds(float s) { Frames(static_cast<int>(s / kFrame)); }

  std::vector<std::string> log;
  engine::Debug::ListenerId logId = 0;
};

TEST_F(SelectorClicksTest, DriftingOnItsOwnItClicksAboutEveryNineAndAHalfSecondsUpTheScale) {
  LoadSelector(2);
  // The drift settles at about 10.6 degrees a second: ten units of spin take about 9.4 s.
  Seconds(9.0f);
  EXPECT_EQ(Clicks(), 0);
  Seconds(2.0f);
  EXPECT_EQ(Clicks(), 1);
  Seconds(9.4f);
  EXPECT_EQ(Clicks(), 2);
  EXPECT_EQ(Sel()->notePitch(), 2);
}

TEST_F(SelectorClicksTest, LetGoAfterAnUpwardDragItDriftsBackwardsAndClicksDownTheScale) {
  LoadSelector(2);
  Gesture(0, 30, 30, 10);  // up and across: a spin, not a choice
  ASSERT_EQ(Sel()->state(), TopFloorMagicObjectSelector::State::Selecting);
  EXPECT_LT(Sel()->spinDirection(), 0.0f);
  Seconds(12.0f);
  EXPECT_GE(Clicks(), 1);
  EXPECT_EQ(Sel()->notePitch(), -Clicks());
}

}  // namespace
