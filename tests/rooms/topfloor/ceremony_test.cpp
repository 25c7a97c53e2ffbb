// The end-of-puzzle ceremony's state machine: start delays, entry before the check, a stop
// that comes before the eating starts, and the hand-back to the selector.
#include <gtest/gtest.h>

#include "rooms/topfloor/topfloor_end_of_sequence_manager.h"
#include "tests/rooms/topfloor/selector_scene.h"

using namespace topfloor_tests;

namespace {

using CState = TopFloorEndOfSequenceState;

class CeremonyTest : public SelectorTest {
 protected:
  // `delays` are the eight states' start delays, in state order.
  void LoadCeremony(const std::string& delays) {
    std::string infos;
    const char* names[] = {"None", "StartingEndSequence", "Eating", "FoodDisappearing", "TravellersStoppingEating",
                           "TravellersShowingPattern", "StoppingEndSequence", "DoingEndingRitual"};
    std::size_t at = 0;
    for (int i = 0; i < 8; ++i) {
      const std::size_t comma = delays.find(',', at);
      infos += std::string(i ? "," : "") + R"({"state": ")" + names[i] + R"(", "startDelay": )" + delays.substr(at, comma - at) + "}";
      at = comma == std::string::npos ? delays.size() : comma + 1;
    }
    LoadSelector(2, R"(, "endOfSequenceManager": {"ref": 93})",
                 R"(,{"id": 92, "name": "Ceremony", "components": [{"type": "TopFloorEndOfSequenceManager", "id": 93, "stateInfos": [)" +
                     infos + "]}]}");
    Frames(110);
    Gesture(0, 0, 0, 1);
    Frames(60);  // flown in; the puzzle runs
  }
  TopFloorEndOfSequenceManager* Ceremony() const {
    return dynamic_cast<TopFloorEndOfSequenceManager*>(Room()->endOfSequenceManager.Get());
  }
  // The states seen, one per change, over `frames` frames.
  std::vector<CState> Trace(int frames) {
    std::vector<CState> seen{Ceremony()->state()};
    for (int i = 0; i < frames; ++i) {
      Frames(1);
      if (Ceremony()->state() != seen.back()) seen.push_back(Ceremony()->state());
    }
    return seen;
  }
};

TEST_F(CeremonyTest, WithNoDelaysEachStateIsEnteredTheNextFrame) {
  LoadCeremony("0,0,0,0,0,0,0,0");
  Ceremony()->StartSequence(1, 0);
  Frames(1);
  EXPECT_EQ(Ceremony()->state(), CState::Eating);
  Frames(5);
  EXPECT_EQ(Ceremony()->state(), CState::Eating);  // until the ending step stops it
  Ceremony()->StopSequence();
  Frames(1);
  EXPECT_EQ(Ceremony()->state(), CState::TravellersStoppingEating);
  // Without travellers to wait for, each check passes in its entry frame.
  Frames(1);
  EXPECT_EQ(Ceremony()->state(), CState::TravellersShowingPattern);
}

TEST_F(CeremonyTest, AStopBeforeTheEatingStartsSkipsTheEating) {
  LoadCeremony("0,1,0,0,0,0,0,0");
  Ceremony()->StartSequence(1, 0);
  Frames(10);
  Ceremony()->StopSequence();
  const std::vector<CState> seen = Trace(200);
  EXPECT_EQ(std::count(seen.begin(), seen.end(), CState::Eating), 0);
  EXPECT_EQ(seen.back(), CState::None);
}

TEST_F(CeremonyTest, TheObjectHidesAfterOnePointFourSecondsAndTheSelectorReturnsToAnotherShape) {
  LoadCeremony("0,0,0,0,0,0,0,0.2");
  TopFloorMagicObject* played = Sel()->selectedMagicObject();
  ASSERT_NE(played, nullptr);
  const int playedIndex = Sel()->GetSelectedIndex();
  Ceremony()->StartSequence(1, 0);
  Frames(2);
  Finish(played->magicObjectType);  // the ending step records it as it completes
  Ceremony()->StopSequence();
  Frames(4);
  ASSERT_EQ(Ceremony()->state(), CState::DoingEndingRitual);
  Frames(10 + 68);  // the 0.2 s delay, then under 1.4 s
  EXPECT_TRUE(played->gameObject()->activeSelf());
  EXPECT_EQ(Sel()->state(), TopFloorMagicObjectSelector::State::GoingDown);
  Frames(3);
  EXPECT_FALSE(played->gameObject()->activeSelf());
  EXPECT_EQ(Ceremony()->state(), CState::None);
  EXPECT_EQ(Sel()->state(), TopFloorMagicObjectSelector::State::Selecting);
  EXPECT_EQ(Sel()->selectedMagicObject(), nullptr);
  EXPECT_NE(Sel()->GetSelectedIndex(), playedIndex);
  EXPECT_NEAR(Sel()->transform()->position().y, 0.0f, 1e-4f);
}

}  // namespace
