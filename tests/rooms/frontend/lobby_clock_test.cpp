// The lobby clock against a set local time: its hands, its tick-tock and the hour strike.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/base/time.h"
#include "engine/base/wall_clock.h"
#include "engine/math/mathf.h"
#include "engine/math/quaternion.h"
#include "kits/audio/note_sequence.h"
#include "rooms/frontend/lobby_audio_hub.h"
#include "rooms/frontend/lobby_clock.h"
#include "tests/rooms/frontend/door_test_support.h"

using namespace zanthe;
using Sounds = std::vector<std::string>;

namespace {

// Angles beyond a full turn are fine here, since the tests compare rotations: 465 degrees is the
// same pose as 105.
engine::Quaternion AboutZ(float degrees) { return engine::Quaternion::AngleAxis(degrees, {0, 0, 1}); }

class LobbyClockTest : public door_test::DoorScene {
 protected:
  // Every effect gets its own name, because the tests tell the sounds apart by name alone.
  LobbyClockTest() {
    lobbyBank.general = &general;
    lobbyBank.clockTick = Effect("clockTick");
    lobbyBank.clockTock = Effect("clockTock");
    lobbyBank.clockBellWindUp = Effect("clockBellWindUp");
    lobbyBank.clockOneBell = Effect("clockOneBell");
    lobbyBank.clockClose = Effect("clockClose");
    UseBank(&lobbyBank);
    hours = engine::GameObject::Create("hours")->transform();
    minutes = engine::GameObject::Create("minutes")->transform();
    pendant = engine::GameObject::Create("pendant")->transform();
    bell = MakeProp<SimplePlayInteractible>("bell");
  }
  // The wall clock is shared by the whole process, so a time set by one test would otherwise still
  // hold in the next.
  ~LobbyClockTest() override { engine::WallClock::UseDeviceClock(); }

  // The clock, started at hh:mm:ss of today once the scene has faded in.
  void StartAt(int hour, int minute, double second) {
    Start();
    // The time is set after the scene's start, so none of the fade-in is taken from it: 11:59:59
    // still leaves a full second before the hour.
    engine::WallClock::Set(engine::DateTime::FromCivil(2026, 12, 28, hour, minute, second));
    clock = engine::GameObject::Create("clock")->AddComponent<LobbyClock>();
    // The hands, pendant and bell are attached before the first frame runs with the clock in
    // place.
    clock->hoursPointers.emplace_back(hours);
    clock->minutesPointers.emplace_back(minutes);
    clock->pendant = pendant;
    clock->interactible = bell;
    Run(1);
    NewSounds();
    // Whatever played during the start is dropped, so the tests see only sounds from this point
    // on.
    sounds.clear();
  }
  // The bell, wind-up and closing sounds so far, without the tick-tock.
  Sounds Strike() const {
    // Order and repeats are kept, since the tests compare the whole strike, bell by bell.
    Sounds out;
    std::copy_if(sounds.begin(), sounds.end(), std::back_inserter(out),
                 [](const std::string& s) { return s != "clockTick" && s != "clockTock"; });
    return out;
  }
  // Rounding to the nearest frame keeps a quotient that lands just under a whole number from
  // losing a frame.
  void RunSeconds(float seconds) { Run(static_cast<int>(std::lround(seconds / prop_test::kFrame))); }
  // Seconds from now until the sound `name` first played, gathering sounds frame by frame.
  float RunUntilSound(const std::string& name, float atMost) {
    // The search covers everything gathered since the last clear, so a sound heard earlier is
    // reported after a single frame. Running out of time gives -1, which fails the comparisons
    // made with the result.
    const float start = engine::Time::time();
    while (engine::Time::time() < start + atMost) {
      Run(1);
      if (std::find(sounds.begin(), sounds.end(), name) != sounds.end()) return engine::Time::time() - start;
    }
    return -1.0f;
  }
  // The newest sound is the one with the highest PlayID. Empty pool entries are skipped, and the
  // result is null if there is no source at all.
  SASource* Latest() const {
    SASource* latest = nullptr;
    for (const auto& s : audio->effectSrcPool) {
      if (s && (latest == nullptr || s->PlayID > latest->PlayID)) latest = s.Get();
    }
    return latest;
  }

  LobbyAudioHub lobbyBank;
  engine::Transform* hours = nullptr;
  engine::Transform* minutes = nullptr;
  engine::Transform* pendant = nullptr;
  SimplePlayInteractible* bell = nullptr;
  // Null until StartAt, which makes a new clock on every call.
  LobbyClock* clock = nullptr;
};

}  // namespace

TEST_F(LobbyClockTest, TheHandsShowTheLocalTimeOfDay) {
  StartAt(15, 30, 0.0);
  // 15.5 hours at 30 degrees each is 465, or 105 past a full turn; the half hour accounts for 15
  // of them.
  EXPECT_LT(engine::Quaternion::Angle(hours->localRotation(), AboutZ(15.5f * 30.0f)), 0.05f);
  EXPECT_LT(engine::Quaternion::Angle(minutes->localRotation(), AboutZ(30.0f * 6.0f)), 0.05f);
  RunSeconds(6.0f);  // a tenth of a minute on
  // 30.1 minutes at 6 degrees each is 180.6. The tolerance of 0.05 is far below that 0.6, so a
  // hand that jumped once a minute would fail.
  EXPECT_LT(engine::Quaternion::Angle(minutes->localRotation(), AboutZ(30.1f * 6.0f)), 0.05f);
}

TEST_F(LobbyClockTest, ANewHourRingsOneBellPerHourOfTheDialOneSecondApartThenCloses) {
  struct Case {
    int hour, minute;
    int bells;
    float closeAfterFirstBell;  // seconds from the first bell to the closing
  } cases[] = {{11, 59, 12, 12.0f}, {23, 59, 12, 12.0f}, {12, 59, 1, 3.0f}, {15, 59, 4, 4.0f}};
  // The dial has twelve hours, so both noon and midnight ring twelve, and 15:59 leads to four. A
  // single bell still leaves three seconds before the closing.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.hour << ":" << c.minute);
    StartAt(c.hour, c.minute, 59.0);
    EXPECT_FALSE(bell->enabled()) << "the bell is tappable only while the clock rings";
    const float toWindUp = RunUntilSound("clockBellWindUp", 2.0f);
    EXPECT_NEAR(toWindUp, 1.0f, 0.05f) << "at the full hour";
    EXPECT_TRUE(bell->enabled());
    EXPECT_NEAR(RunUntilSound("clockOneBell", 1.0f), 0.5f, 0.05f);
    const float pitch = Latest()->Source->pitch();
    // Twelve bells reach the full pitch of note 1, four bells lie a third of the way from note 0,
    // and one bell a twelfth.
    const float expectedPitch = engine::Mathf::Lerp(NoteSequence::GetPitchFromNote(0), NoteSequence::GetPitchFromNote(1),
                                                    static_cast<float>(c.bells) / 12.0f);
    EXPECT_NEAR(pitch, expectedPitch, 1e-3f) << "higher the more bells";
    // Each wait ends in the first frame below zero, so every bell may come up to a frame late.
    EXPECT_NEAR(RunUntilSound("clockClose", 20.0f), c.closeAfterFirstBell, prop_test::kFrame * (c.bells + 1));
    Sounds expected{"clockBellWindUp"};
    expected.insert(expected.end(), c.bells, "clockOneBell");
    expected.push_back("clockClose");
    EXPECT_EQ(Strike(), expected);
    EXPECT_FALSE(bell->enabled());
    // After the closing the count rests at -1, not at 0, which the transition test sees while a
    // strike is still waiting.
    EXPECT_EQ(clock->_pendingBells, -1);
    RunSeconds(5.0f);
    EXPECT_EQ(Strike(), expected) << "one strike per hour";
    // Without this the old clock would go on striking and turning the same hands during the next
    // case.
    engine::GameObject::Destroy(clock->gameObject());
    Run(1);
  }
}

TEST_F(LobbyClockTest, EnteringAfterTheFullHourRingsNothing) {
  StartAt(15, 0, 30.0);
  // This ends at 15:00:50, still within the minute that began with the full hour.
  RunSeconds(20.0f);
  EXPECT_TRUE(Strike().empty());
  EXPECT_FALSE(bell->enabled());
}

TEST_F(LobbyClockTest, TheTickTockAlternatesOncePerHalfSwingAtHalfVolumeWhileBellsArePending) {
  // Ten seconds before the hour and about four after it give samples of both volumes in one run.
  StartAt(10, 59, 50.0);
  clock->SetTickTockVolume(0.8f);
  std::vector<float> quiet, ringing;
  // With no source yet, -1 makes the first real PlayID count as new.
  int lastId = Latest() != nullptr ? Latest()->PlayID : -1;
  for (int i = 0; i < 14.0f / prop_test::kFrame; ++i) {
    Run(1);
    // Just the newest source of each frame is sampled for its volume; the number of ticks is taken
    // from the gathered sounds below.
    SASource* s = Latest();
    if (s == nullptr || s->PlayID == lastId) continue;
    lastId = s->PlayID;
    const std::string name = s->Source->clip()->name();
    if (name == "clockTick" || name == "clockTock") (clock->_pendingBells > 0 ? ringing : quiet).push_back(s->Source->volume());
  }
  Sounds ticks;
  std::copy_if(sounds.begin(), sounds.end(), std::back_inserter(ticks),
               [](const std::string& s) { return s == "clockTick" || s == "clockTock"; });
  const float seconds = 14.0f;
  // A half swing is pi of the pendant's phase, so a speed of pi would give one sound a second and
  // 14 in all.
  const float swings = seconds * clock->pendantSpeed / 3.14159265f;  // half swings in that time
  EXPECT_NEAR(static_cast<float>(ticks.size()), swings, 1.5f);
  for (std::size_t i = 1; i < ticks.size(); ++i) EXPECT_NE(ticks[i], ticks[i - 1]) << "tick, tock, tick";
  ASSERT_FALSE(quiet.empty());
  ASSERT_FALSE(ringing.empty());
  // Comparing the two as a ratio makes the 0.8 set above and the effect's own volume cancel out.
  EXPECT_NEAR(ringing.front() / quiet.front(), 0.5f, 1e-3f);
}

TEST_F(LobbyClockTest, DuringALevelTransitionTheHandsMoveButTheStrikeWaits) {
  StartAt(11, 59, 59.0);
  LevelData elsewhere;
  elsewhere.levelName = "Elsewhere";
  // Thirty seconds of fading easily outlasts the three seconds run below, which end at 12:00:02.
  levels->SetSpecialTransitionTime(30.0f);  // a slow fade out, held over the full hour
  levels->LoadLevelWithTransition(&elsewhere, {}, false);
  RunSeconds(3.0f);
  ASSERT_TRUE(levels->IsTransitioning());
  EXPECT_TRUE(Strike().empty());
  EXPECT_EQ(clock->_pendingBells, 0) << "the strike has not begun";
  // Two seconds are 2/60 of a minute, or 0.2 degrees past the top.
  EXPECT_LT(engine::Quaternion::Angle(minutes->localRotation(), AboutZ(2.0f / 60.0f * 6.0f)), 0.05f)
      << "two seconds past twelve";
}

TEST_F(LobbyClockTest, FarFromTheClockTheTickTockIsSilent) {
  StartAt(10, 20, 0.0);
  clock->SetTickTockVolume(0.0f);
  RunSeconds(4.0f);
  EXPECT_TRUE(sounds.empty()) << "a volume of 0 is no sound, not the sound's own volume";
}
