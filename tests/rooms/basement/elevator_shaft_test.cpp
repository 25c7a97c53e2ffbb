// The shaft's motion, step by step at a fixed frame time, from the lever deflection it is given:
// speed limit and braking, one crash per arrival with the bell's cooldown, the strain against an
// end, which engine sound a release plays, and the height-range events.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

#include "app/host/game_types.h"
#include "core/game/game.h"
#include "engine/loop/runtime.h"
#include "engine/scene/scene_manager.h"
#include "rooms/basement/basement_rooms.h"
#include "rooms/basement/elevator_shaft.h"
#include "tests/support/game_sandbox.h"

using namespace zanthe;

namespace {

// Every motion in this file is a whole number of these steps, so a span such as 0.5 s means 30
// calls to Step, and a result depends on the step count and not on real time.
constexpr float kDt = 1.0f / 60.0f;
using Report = ElevatorShaft::StepReport;
using OneShot = ElevatorShaft::EngineOneShot;

// A shaft from height 0 (top) to 100 (bottom) with linear curves: deflection is acceleration,
// push time is extra push.
class ElevatorShaftTest : public ::testing::Test {
 protected:
  // The scene file names its components by type string, so the game's types have to be registered
  // before a test calls Load.
  ElevatorShaftTest() { app::RegisterGameTypes(); }
  // Shutting down here, in the destructor's body, comes before the members are destroyed, so the
  // scene manager and the sandbox still exist while the runtime ends its objects.
  ~ElevatorShaftTest() override { runtime.Shutdown(); }

  // Writes a scene with one room and one shaft, loads it and runs a frame, so the room has put the
  // shaft at startPos before the test reads it. Returns null unless exactly one shaft is found,
  // which callers assert on. Loops call it again for each case, so the shaft of the case before
  // must be gone by then. startPos goes into the JSON unescaped.
  ElevatorShaft* Load(const std::string& startPos, const std::string& extraCurve = "[[0, 0], [1, 1]]") {
    // Turns "[[time, value], ...]" into the curve's JSON keys. Both tangents are fixed at 1, which
    // gives a straight line only for keys on a slope of 1, such as the default pair.
    auto curve = [](const std::string& keys) {
      std::string out = R"({"keys": [)";
      std::size_t at = 0;
      bool first = true;
      // Searching from at + 1 skips the outer bracket at index 0. For "[[0, 0], [1, 1]]" the
      // matches are at 1 and 9, giving the keys 0, 0 and 1, 1.
      while ((at = keys.find('[', at + 1)) != std::string::npos) {
        const std::size_t comma = keys.find(',', at);
        const std::size_t close = keys.find(']', at);
        out += std::string(first ? "" : ", ") + R"({"time": )" + keys.substr(at + 1, comma - at - 1) +
               R"(, "value": )" + keys.substr(comma + 1, close - comma - 1) + R"(, "inTangent": 1, "outTangent": 1})";
        first = false;
      }
      return out + "]}";
    };
    // The stream below is a temporary that closes at the end of its statement, so the file is
    // fully written before the loader opens it.
    const std::string path = (sandbox.dataDir() / "shaft.scene.json").string();
    std::ofstream(path) << R"({"type": "Scene", "objects": [
      {"id": 1, "name": "Game", "components": [{"type": "Game", "currentRoom": {"ref": 20}}]},
      {"id": 2, "name": "Room", "components": [{"type": "BasementElevator", "id": 20, "startPos": ")"
                        << startPos << R"(", "shaft": {"ref": 30}}]},
      {"id": 3, "name": "Shaft", "components": [{"type": "ElevatorShaft", "id": 30,
        "shaftPivot": {"ref": 4}, "topPositionPivot": {"ref": 5}, "bottomPositionPivot": {"ref": 6},
        "pushParticleSpawnInterval": 0.1,
        "boxToSpeed": )" << curve("[[0, 0], [1, 1]]")
                        << R"(, "extraHeightCurve": )" << curve(extraCurve) << R"(}],
        "children": [
          {"id": 4, "name": "Pivot"},
          {"id": 5, "name": "Top", "position": [0, 0, 0]},
          {"id": 6, "name": "Bottom", "position": [0, -100, 0]}
        ]}
    ]})";
    const std::string error = engine::SceneManager::LoadSceneFileNow(path, "shaft");
    EXPECT_EQ(error, "");
    runtime.Frame(kDt);
    auto shafts = runtime.FindObjectsOfType<ElevatorShaft>();
    return shafts.size() == 1 ? shafts[0] : nullptr;
  }

  // Steps with one deflection; the reports of every step.
  std::vector<Report> Run(ElevatorShaft* shaft, float dir, float seconds) {
    std::vector<Report> reports;
    // Adding 0.5 rounds to the nearest step, as a quotient just under a whole number would
    // otherwise lose one. A span of kDt gives exactly one step, and 0.05 s gives three.
    for (int i = 0; i < static_cast<int>(seconds / kDt + 0.5f); ++i) {
      clock += kDt;
      reports.push_back(shaft->Step(dir, kDt, clock));
    }
    return reports;
  }

  // Taking a pointer to the member lets one counter serve arrived, bell and straining alike.
  static int Count(const std::vector<Report>& reports, bool Report::*flag) {
    int n = 0;
    for (const Report& r : reports) n += (r.*flag) ? 1 : 0;
    return n;
  }

  // The order of these members matters: scenes is built on runtime, so it must be declared after
  // it and is destroyed before it.
  testing_support::GameSandbox sandbox{"elevator-shaft"};
  engine::Runtime runtime;
  engine::SceneManager scenes{runtime, {}};
  // Runs on through all calls to Run in a test and is not reset by Load, so the bell's cooldown
  // sees one continuous time.
  float clock = 100.0f;
};

TEST_F(ElevatorShaftTest, TheRoomPlacesTheShaftAtItsStartEnd) {
  struct Case {
    const char* startPos;
    float height;
    ElevatorStatus status;
  };
  for (const Case& c : {Case{"atTop", 0.0f, ElevatorStatus::atTop}, Case{"atBottom", 100.0f, ElevatorStatus::atBottom}}) {
    ElevatorShaft* shaft = Load(c.startPos);
    ASSERT_NE(shaft, nullptr) << c.startPos;
    EXPECT_FLOAT_EQ(shaft->GetCurrentHeight(), c.height) << c.startPos;
    EXPECT_EQ(shaft->GetStatus(), c.status) << c.startPos;
    // The indicator runs against the height: 1 at the top, where the height is 0, and 0 at the
    // bottom.
    EXPECT_FLOAT_EQ(shaft->GetFloorIndicatorValue(), c.status == ElevatorStatus::atTop ? 1.0f : 0.0f) << c.startPos;
    // The pivot's y equals the height, so it rises as the ride goes down, although the bottom
    // marker lies at y -100.
    EXPECT_FLOAT_EQ(shaft->shaftPivot->localPosition().y, c.height) << c.startPos;
  }
}

TEST_F(ElevatorShaftTest, SpeedIsLimitedByTheDeflectionAndReleaseBrakesAt250) {
  for (float dir : {0.4f, 1.0f, -0.6f}) {
    ElevatorShaft* shaft = Load(dir > 0 ? "atTop" : "atBottom");
    ASSERT_NE(shaft, nullptr);
    Run(shaft, dir, 0.5f);
    const float limit = std::fabs(dir) * ElevatorShaft::MAX_SPEED;
    // Full deflection accelerates by 100 units per second squared, so after half a second 0.4
    // gives 20 and 1.0 gives 50, unless the limit, which also scales with the deflection, is
    // lower.
    EXPECT_NEAR(std::fabs(shaft->GetCurrentVelocity()), std::min(limit, std::fabs(dir) * 100.0f * 0.5f), 1e-3)
        << "dir " << dir;
    Run(shaft, dir, 0.2f);
    EXPECT_LE(std::fabs(shaft->GetCurrentVelocity()), limit + 1e-4) << "dir " << dir;
    const float before = std::fabs(shaft->GetCurrentVelocity());
    Run(shaft, 0.0f, kDt);
    // One released step takes off 250 / 60, about 4.17 units per second.
    EXPECT_NEAR(std::fabs(shaft->GetCurrentVelocity()), before - 250.0f * kDt, 1e-3) << "dir " << dir;
    EXPECT_EQ(shaft->GetStatus(), ElevatorStatus::inTransit);
  }
}

TEST_F(ElevatorShaftTest, AnArrivalCrashesOnceAndTheBellKeepsItsCooldown) {
  ElevatorShaft* shaft = Load("atTop");
  ASSERT_NE(shaft, nullptr);
  // The lever stays down after the shaft reaches the bottom, so the counts below also show that
  // pushing on adds no second arrival or bell.
  auto down = Run(shaft, 1.0f, 4.0f);
  EXPECT_EQ(Count(down, &Report::arrived), 1);
  EXPECT_EQ(Count(down, &Report::bell), 1);
  EXPECT_EQ(shaft->GetStatus(), ElevatorStatus::atBottom);
  // The lever is still pushed here, so the target height is compared: it stops exactly at the end,
  // while the current height can be strained past it.
  EXPECT_FLOAT_EQ(shaft->GetTargetHeight(), 100.0f);
  // Off the end by a hair and back: no new arrival.
  Run(shaft, 0.0f, 1.0f);
  // Back up to the top, stopping on the arrival step.
  int upBells = 0;
  bool arrived = false;
  // Single steps let the loop stop on the very step of arrival, and 600 of them, 10 s, bound it if
  // the top is never reached.
  for (int i = 0; i < 600 && !arrived; ++i) {
    const auto step = Run(shaft, -1.0f, kDt);
    arrived = step.front().arrived;
    upBells += step.front().bell ? 1 : 0;
  }
  ASSERT_TRUE(arrived);
  // The second of rest plus a climb of 100 units, at least 1.4 s at that acceleration, puts the
  // two bells more than 2 s apart.
  EXPECT_EQ(upBells, 1) << "more than 2 s after the first bell";
  Run(shaft, 1.0f, 0.3f);
  // At most 0.3 + 1.0 s pass since the bell at the top, so this arrival falls inside the cooldown.
  auto back = Run(shaft, -1.0f, 1.0f);
  EXPECT_EQ(Count(back, &Report::arrived), 1) << "a second arrival at the top";
  EXPECT_EQ(Count(back, &Report::bell), 0) << "within 2 s of the last bell";
}

TEST_F(ElevatorShaftTest, AShaftWithinAHairOfAnEndKeepsItsStatus) {
  ElevatorShaft* shaft = Load("atBottom");
  ASSERT_NE(shaft, nullptr);
  // A tiny pull up off the bottom end: 0.005 units inside.
  Run(shaft, -0.02f, kDt);
  // Height grows downward, so a positive difference means the shaft is above the bottom end.
  const float inside = shaft->GetBottomHeight() - shaft->GetTargetHeight();
  ASSERT_GT(inside, 0.0f);
  ASSERT_LE(inside, 0.01f);
  EXPECT_EQ(shaft->GetStatus(), ElevatorStatus::atBottom);
  auto back = Run(shaft, 0.02f, 0.5f);
  // The status never left atBottom, so coming back to the end is not an arrival.
  EXPECT_EQ(Count(back, &Report::arrived), 0);
}

TEST_F(ElevatorShaftTest, PushingAnEndStrainsOnlyAboveNinetyPercent) {
  struct Case {
    float dir;
    bool strains;
  };
  // The shaft starts at the top and negative deflection pushes up against it; 0.88 and 0.95 lie on
  // either side of the threshold.
  for (const Case& c : {Case{-0.5f, false}, Case{-0.88f, false}, Case{-0.95f, true}, Case{-1.0f, true}}) {
    ElevatorShaft* shaft = Load("atTop");
    ASSERT_NE(shaft, nullptr);
    auto reports = Run(shaft, c.dir, 1.0f);
    EXPECT_EQ(Count(reports, &Report::straining) > 0, c.strains) << "dir " << c.dir;
    int bursts = 0;
    for (const Report& r : reports) bursts += r.pushBursts;
    // One burst per 0.1 s of push time.
    EXPECT_NEAR(bursts, c.strains ? 10 : 0, c.strains ? 1 : 0) << "dir " << c.dir;
    EXPECT_EQ(Count(reports, &Report::arrived), 0) << "pushing an end is no arrival";
    if (c.strains) {
      // Past the top means a height below 0, hence less than.
      EXPECT_LT(shaft->GetCurrentHeight(), shaft->GetTopHeight()) << "strained past the end";
    }
    Run(shaft, 0.0f, 2.0f);
    EXPECT_NEAR(shaft->GetCurrentHeight(), shaft->GetTopHeight(), 0.05f) << "sprung back";
  }
}

TEST_F(ElevatorShaftTest, ReleasingTheLeverPicksTheStopSound) {
  struct Case {
    const char* what;
    const char* start;
    float dir;
    float seconds;
    OneShot expected;
  };
  const Case cases[] = {
      {"full deflection while travelling", "atTop", 1.0f, 0.5f, OneShot::StopingFromBoost},
      {"half deflection while travelling", "atTop", 0.5f, 0.5f, OneShot::Stoping},
      {"full deflection against an end, briefly", "atTop", -1.0f, 0.05f, OneShot::Stoping},
  };
  for (const Case& c : cases) {
    ElevatorShaft* shaft = Load(c.start);
    ASSERT_NE(shaft, nullptr);
    auto held = Run(shaft, c.dir, c.seconds);
    // The starting sound belongs to the first step of a push, and only to a deflection above 0.25.
    EXPECT_EQ(held.front().oneShot, std::fabs(c.dir) > 0.25f ? OneShot::Starting : OneShot::None) << c.what;
    auto released = Run(shaft, 0.0f, kDt);
    EXPECT_EQ(released.front().oneShot, c.expected) << c.what;
    // The stop sound is reported on the release step alone; the 12 steps after it must stay
    // silent.
    auto after = Run(shaft, 0.0f, 0.2f);
    for (const Report& r : after) EXPECT_EQ(r.oneShot, OneShot::None) << c.what;
  }
}

TEST(ElevatorShaftEventsTest, RangesRaiseStartUpdateAndEndByTheStep) {
  struct Case {
    float previous;
    float current;
    bool start;
    bool update;
    bool end;
  };
  // The range is half open: 0.2 is inside and 0.6 is outside. An update needs both heights inside,
  // so a step that jumps over the whole range raises start and end without one.
  const engine::Vector2 range{0.2f, 0.6f};
  const Case cases[] = {
      {0.1f, 0.3f, true, false, false},   // enters from below
      {0.7f, 0.5f, true, false, false},   // enters from above
      {0.3f, 0.4f, false, true, false},   // stays inside
      {0.4f, 0.6f, false, false, true},   // leaves at the upper bound
      {0.3f, 0.1f, false, false, true},   // leaves below
      {0.1f, 0.7f, true, false, true},    // crossed upward in one step
      {0.9f, 0.0f, true, false, true},    // crossed downward in one step
      {0.1f, 0.15f, false, false, false}, // outside
      {0.2f, 0.2f, false, true, false},   // the lower bound belongs to the range
  };
  for (const Case& c : cases) {
    const auto crossing = ElevatorShaftEvents::Classify(range, c.previous, c.current);
    EXPECT_EQ(crossing.start, c.start) << c.previous << " -> " << c.current;
    EXPECT_EQ(crossing.update, c.update) << c.previous << " -> " << c.current;
    EXPECT_EQ(crossing.end, c.end) << c.previous << " -> " << c.current;
  }
}

}  // namespace
