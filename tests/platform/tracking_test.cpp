// The game's analytics events as the host receives them: names, property keys and values, and
// the room, screen and basement-track timers read from the frame clock.
#include "platform/tracking.h"

#include <gtest/gtest.h>

#include "tests/platform/platform_fixture.h"

using namespace zanthe;
using platform_tests::HostEvent;

namespace {

// Fixture with tracking switched on. The tests compare event properties as exact JSON text, so the
// order of keys and the number format are part of what they fix, not only the values.
class TrackingTest : public platform_tests::PlatformFixture {
 protected:
  void SetUp() override { PlatformAPI::Instance().SetData(TrackingOn()); }

  // Keeps the order in which the host received the events. Tests that care about one kind of event
  // use it to pass over the others, such as the room entry before each exit.
  std::vector<HostEvent> EventsNamed(const std::string& name) {
    std::vector<HostEvent> named;
    for (const HostEvent& e : Events()) {
      if (e.name == name) named.push_back(e);
    }
    return named;
  }
};

TEST_F(TrackingTest, EnteringAndLeavingARoomHandsTheHostTheExactEvents) {
  Tracking::OnEnterRoom("Lobby");
  Wait(37);
  Tracking::OnExitRoom("Lobby");
  EXPECT_EQ(Events(), (std::vector<HostEvent>{
                          {"User Enters Room", R"({"Location Name":"Lobby"})"},
                          {"User Exists Room", R"({"Location Name":"Lobby","Duration":"37"})"},
                      }));
}

TEST_F(TrackingTest, DurationsAreWholeSecondsWithHalvesToTheEvenNeighbour) {
  // 2.5, 3.5, 0.5 and 1.5 are ties and go to the even neighbour: 2, 4, 0 and 2. The other two are
  // no ties and go to the nearest whole number, 0.25 to 0 and 2.75 to 3.
  const std::pair<double, const char*> cases[] = {{2.5, "2"}, {3.5, "4"}, {0.25, "0"}, {0.5, "0"}, {2.75, "3"}, {1.5, "2"}};
  for (const auto& [seconds, reported] : cases) {
    // Drops the events of the round before, so that the comparison below sees a single exit.
    host().ClearCalls();
    Tracking::OnEnterRoom("Top Floor");
    Wait(seconds);
    Tracking::OnExitRoom("Top Floor");
    EXPECT_EQ(EventsNamed("User Exists Room"),
              (std::vector<HostEvent>{{"User Exists Room", std::string(R"({"Location Name":"Top Floor","Duration":")") +
                                                               reported + "\"}"}}))
        << seconds << " s";
  }
}

TEST_F(TrackingTest, KitchenAndLaboratoryExitsReportTheTimeOnEachCameraScreen) {
  for (const char* room : {"Kitchen", "Laboratory"}) {
    host().ClearCalls();
    Tracking::OnEnterRoom(room);
    Wait(2);
    Tracking::CurrentScreen = 1;  // as the room camera does, before reporting the screen it leaves
    // The argument is the index, from 0, of the screen being left, so the first 2 seconds go to
    // "Screen 1". CurrentScreen already names the new screen, and the exit uses it to give the
    // last 3 seconds to "Screen 2"; the room's duration is their sum, 5.
    Tracking::OnUserChangesScreens(0);
    Wait(3);
    Tracking::OnExitRoom(room);  // still on screen 1: its time since the change counts too
    EXPECT_EQ(EventsNamed("User Exists Room"),
              (std::vector<HostEvent>{{"User Exists Room", std::string(R"({"Location Name":")") + room +
                                                               R"(","Duration":"5","Screen 1 Duration":"2","Screen 2 Duration":"3"})"}}))
        << room;
  }
  host().ClearCalls();
  // The test left CurrentScreen at 1, yet this visit's single second is reported under "Screen 1".
  // The current screen therefore returns to the first one between visits, along with the totals.
  Tracking::OnEnterRoom("Kitchen");
  Wait(1);
  Tracking::OnExitRoom("Kitchen");
  EXPECT_EQ(EventsNamed("User Exists Room").at(0).properties,
            R"({"Location Name":"Kitchen","Duration":"1","Screen 1 Duration":"1","Screen 2 Duration":"0"})")
      << "the totals start again after each report";
}

TEST_F(TrackingTest, TheKitchenReportsItsFeatureCountsInValueOrderResetOnEntry) {
  Tracking::CatchTouches(Tracking::FeatureTouches::Apple);  // before any kitchen visit: counted from 0
  Tracking::OnEnterRoom("Kitchen");
  Tracking::CatchTouches(Tracking::FeatureTouches::Apple);
  Tracking::CatchTouches(Tracking::FeatureTouches::Apple);
  Tracking::CatchTouches(Tracking::FeatureTouches::Vaccuum);
  Tracking::CatchTouches(Tracking::FeatureTouches::SuctionTentacle);
  Tracking::OnExitRoom("Kitchen");
  const auto events = Events();
  // Entry, exit and then the feature counts: the features go out after the exit event, which is
  // why they are read at index 2.
  ASSERT_EQ(events.size(), 3u);
  EXPECT_EQ(events[2].name, "Kichen Features");
  EXPECT_EQ(events[2].properties,
            R"({"Location Name":"Kitchen","Toy Dispenser":"0","Vacuum":"1","Blower":"0","Blob Left Eye":"0",)"
            R"("Blob Middle Eye":"0","Blob Right Eye":"0","Ukelele":"0","Watermelon":"0","Apple":"2","Banana":"0",)"
            R"("Bone":"0","Carrot":"0","Fishbone":"0","Fork":"0","Knife":"0","Straw":"0","Magnet":"0","Cracker":"0",)"
            R"("Crown":"0","Diamond":"0","Blow Tentacle":"0","Feather":"0","Sapphire":"0","Moon":"0","Pear":"0",)"
            R"("Shroom":"0","Soda Bottle":"0","Star":"0","Suction Tentacle":"1"})");

  host().ClearCalls();
  Tracking::OnEnterRoom("Kitchen");
  Tracking::OnExitRoom("Kitchen");
  EXPECT_NE(EventsNamed("Kichen Features").at(0).properties.find(R"("Apple":"0")"), std::string::npos)
      << "entering the kitchen again restarts every count";
}

TEST_F(TrackingTest, TheBasementReportsTrackTimesAndFeaturesAfterItsExit) {
  Tracking::OnEnterRoom("Basement");
  Wait(1.5);
  // The argument is the index of the new track, from 0. The call books the time so far to the
  // track that was playing, here 1.50 seconds to "Track 1"; leaving the room books the last
  // stretch, 0.50 to "Track 3".
  Tracking::OnBasementTrackChange(1);
  Wait(2.25);
  // Had this repeated call restarted the clock, the change right after it would report 0.00
  // instead of 2.25 for "Track 2".
  Tracking::OnBasementTrackChange(1);  // the playing track: nothing added, the clock runs on
  Tracking::OnBasementTrackChange(2);
  Wait(0.5);
  Tracking::CatchTouches(Tracking::FeatureTouches::Eyes);
  Tracking::CatchTouches(Tracking::FeatureTouches::BrainSwitch);
  Tracking::OnMonsterWakeUp = 1;
  Tracking::OnExitRoom("Basement");
  EXPECT_EQ(Events(), (std::vector<HostEvent>{
                          {"User Enters Room", R"({"Location Name":"Basement"})"},
                          {"User Exists Room", R"({"Location Name":"Basement","Duration":"4"})"},
                          {"Basement Music", R"({"Location Name":"Basement","Track 1 Duration":"1.50",)"
                                             R"("Track 2 Duration":"2.25","Track 3 Duration":"0.50"})"},
                          {"Basemenet Features", R"({"Location Name":"Basement","Monster Wakes Up":"1","Eyes":"1",)"
                                                 R"("Eyebrows":"0","Ears":"0","Nose":"0","Mouth":"0","Teeth":"0",)"
                                                 R"("Tophead":"0","Brain Music Speed":"0","Brain Switch":"1"})"},
                      }));
}

TEST_F(TrackingTest, ABasementVisitWithoutTrackChangesCountsAllUnderTheFirstTrackAndTheWakeUpStays) {
  // Set once, outside the loop: the second visit still reports 1, so neither entering nor leaving
  // clears it, unlike the touch counts. The track times do start again, with 3.00 on both visits
  // and not 6.00 on the second.
  Tracking::OnMonsterWakeUp = 1;
  for (int visit = 0; visit < 2; ++visit) {
    host().ClearCalls();
    Tracking::OnEnterRoom("Basement");
    Wait(3);
    Tracking::OnExitRoom("Basement");
    EXPECT_EQ(EventsNamed("Basement Music").at(0).properties,
              R"({"Location Name":"Basement","Track 1 Duration":"3.00","Track 2 Duration":"0.00","Track 3 Duration":"0.00"})")
        << "visit " << visit;
    EXPECT_NE(EventsNamed("Basemenet Features").at(0).properties.find(R"("Monster Wakes Up":"1")"), std::string::npos)
        << "visit " << visit;
  }
}

TEST_F(TrackingTest, PairListsKeepTheFirstOfARepeatedKeyAndDropALoneLastKey) {
  // Seven strings make three pairs and a key without a value. The third pair repeats "Location
  // Name", so "TopFloor" stands and "Elsewhere" is dropped, as is the final "Puzzle Sequence".
  Tracking::SendEvent(Tracking::UserSolvesPuzzle, {"Location Name", "TopFloor", "Puzzle Name", "Cube", "Location Name",
                                                   "Elsewhere", "Puzzle Sequence"});
  EXPECT_EQ(Events(), (std::vector<HostEvent>{
                          {"User Solves Puzzle", R"({"Location Name":"TopFloor","Puzzle Name":"Cube"})"}}));
}

TEST_F(TrackingTest, AnEventWithoutPairsGoesOutAsTheNameAlone) {
  Tracking::SendEvent("[Settings]-Reset");
  Tracking::SendEvent(Tracking::AchievementCompleted, std::vector<std::string>{});
  // A single string is a key without a value; once it is dropped no pairs are left, and the event
  // goes out just like the one with an empty list.
  Tracking::SendEvent(Tracking::AchievementCompleted, {"Achievement"});
  EXPECT_EQ(Events(), (std::vector<HostEvent>{{"[Settings]-Reset", ""},
                                              {"Achievement Completed", ""},
                                              {"Achievement Completed", ""}}));
  // An event without pairs must take the host's other call altogether, not this one with an empty
  // property text.
  EXPECT_EQ(host().CallsTo("trackEventWithProperties").size(), 0u);
}

}  // namespace
