/*
 * Checks how Input turns queued touch and key events into state that holds for one frame. Tests
 * queue events, call BeginFrame with a game time, directly or through Frame, and then read the
 * touches and keys. A finger shows a single phase per frame, so an event that would hide a began
 * or an end waits for a later frame. The state is static, so the fixture resets it before and
 * after each test.
 */
#include "engine/platform/input.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <vector>

namespace engine {
namespace {

class InputTest : public ::testing::Test {
 protected:
  void SetUp() override { Input::Reset(); }
  void TearDown() override { Input::Reset(); }

  // Runs one frame at the next game time (1/60 s steps).
  void Frame() {
    // The clock starts at zero and moves before the call, so the first frame runs at 1/60 s.
    time_ += 1.0f / 60.0f;
    Input::BeginFrame(time_);
  }
  static void Send(int finger, TouchPhase phase, float x, float y) {
    Input::Queue(TouchEvent{finger, phase, Vector2(x, y)});
  }
  // "finger:phase" per touch this frame, in order.
  static std::string Seen() {
    std::string out;
    for (const Touch& t : Input::touches()) {
      if (!out.empty()) out += " ";
      out += std::to_string(t.fingerId) + ":" + TouchPhaseName(t.phase);
    }
    return out;
  }

  float time_ = 0.0f;
};

TEST_F(InputTest, FingerIsReportedEveryFrameWhileDownThenDroppedAfterItsEnd) {
  Send(3, TouchPhase::Began, 10, 20);
  Frame();
  EXPECT_EQ(Seen(), "3:began");
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(10, 20));
  EXPECT_EQ(Input::GetTouch(0).deltaTime, 0.0f);
  Frame();
  EXPECT_EQ(Seen(), "3:stationary");
  Frame();
  EXPECT_EQ(Seen(), "3:stationary");
  // The clock is a running sum of floats, so the difference may not be exactly 1/60.
  EXPECT_FLOAT_EQ(Input::GetTouch(0).deltaTime, 1.0f / 60.0f);
  Send(3, TouchPhase::Moved, 15, 18);
  Frame();
  EXPECT_EQ(Seen(), "3:moved");
  // Measured from the position of the frame before: 15 - 10 = 5 and 18 - 20 = -2.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(5, -2));
  Frame();
  EXPECT_EQ(Seen(), "3:stationary");
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(15, 18));
  Send(3, TouchPhase::Ended, 16, 18);
  Frame();
  EXPECT_EQ(Seen(), "3:ended");
  // The end event carries a position too, and the last pixel from 15 to 16 is not lost.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(1, 0));
  Frame();
  EXPECT_EQ(Seen(), "");
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, MovesWithinOneFrameAddUp) {
  Send(0, TouchPhase::Began, 0, 0);
  Frame();
  Send(0, TouchPhase::Moved, 1, 0);
  Send(0, TouchPhase::Moved, 3, 4);
  Send(0, TouchPhase::Stationary, 3, 4);  // does not undo the move
  Frame();
  EXPECT_EQ(Seen(), "0:moved");
  // Positions are absolute, so the steps (1, 0) and (2, 4) add up to (3, 4).
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(3, 4));
}

TEST_F(InputTest, AMoveInTheFrameOfTheBeganUpdatesWhereItBegan) {
  Send(0, TouchPhase::Began, 0, 0);
  Send(0, TouchPhase::Moved, 5, 5);
  Frame();
  EXPECT_EQ(Seen(), "0:began");
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(5, 5));
  // A finger that has just begun has no earlier frame to have moved from, so the move shifts its
  // position and leaves the delta at zero.
  EXPECT_EQ(Input::GetTouch(0).deltaPosition, Vector2(0, 0));
}

// A tap whose began and end arrive within one frame is still seen as began, then ended.
TEST_F(InputTest, ATapWithinOneFrameIsSeenOverTwoFrames) {
  Send(1, TouchPhase::Began, 5, 5);
  Send(1, TouchPhase::Ended, 6, 5);
  Frame();
  EXPECT_EQ(Seen(), "1:began");
  // No new event is queued here; the end has waited since the first frame.
  Frame();
  EXPECT_EQ(Seen(), "1:ended");
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(6, 5));
  Frame();
  EXPECT_EQ(Seen(), "");
}

TEST_F(InputTest, ANewContactOfTheSameFingerWaitsForTheOldOneToGo) {
  Send(0, TouchPhase::Began, 0, 0);
  Frame();
  Send(0, TouchPhase::Ended, 0, 0);
  Send(0, TouchPhase::Began, 50, 50);
  // This move belongs to the new contact and has to wait behind its began. The position (60, 50)
  // below shows that the two were merged.
  Send(0, TouchPhase::Moved, 60, 50);
  Frame();
  EXPECT_EQ(Seen(), "0:ended");
  Frame();
  EXPECT_EQ(Seen(), "0:began");
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(60, 50));
}

TEST_F(InputTest, ABeganForAFingerStillDownCancelsTheOldContact) {
  Send(0, TouchPhase::Began, 0, 0);
  Frame();
  // No end came for the first contact, so Input closes it as canceled and holds the new began for
  // a frame, which keeps the two contacts apart.
  Send(0, TouchPhase::Began, 9, 9);
  Frame();
  EXPECT_EQ(Seen(), "0:canceled");
  Frame();
  EXPECT_EQ(Seen(), "0:began");
  EXPECT_EQ(Input::GetTouch(0).position, Vector2(9, 9));
}

TEST_F(InputTest, EventsForFingersNotDownAreDropped) {
  Send(4, TouchPhase::Moved, 1, 1);
  Send(4, TouchPhase::Ended, 1, 1);
  Send(4, TouchPhase::Stationary, 1, 1);
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
  // A second frame shows that the events were dropped and not merely held back.
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, SeveralFingersKeepTheOrderTheyBegan) {
  Send(2, TouchPhase::Began, 0, 0);
  Send(0, TouchPhase::Began, 1, 1);
  Frame();
  Send(5, TouchPhase::Began, 2, 2);
  Send(2, TouchPhase::Ended, 0, 0);
  Frame();
  // Order follows the began events, not the ids, and an ending finger keeps its place for that
  // frame. Once it is gone finger 0 moves to index 0, so an index does not identify a finger
  // across frames.
  EXPECT_EQ(Seen(), "2:ended 0:stationary 5:began");
  Frame();
  EXPECT_EQ(Seen(), "0:stationary 5:stationary");
}

TEST_F(InputTest, GetTouchOutOfRangeIsHarmless) {
  // Nothing is down, so even index 0 is out of range and yields the placeholder touch.
  for (const int i : {-1, 0, 1, 1000}) {
    const Touch t = Input::GetTouch(i);
    EXPECT_EQ(t.fingerId, -1);
    EXPECT_EQ(t.phase, TouchPhase::Canceled);
  }
}

TEST_F(InputTest, KeyEdgesLastOneFrameAndAQuickPressIsSeen) {
  Input::QueueKey(KeyCode::Escape, true);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));
  Input::QueueKey(KeyCode::Escape, true);  // a repeat changes nothing
  Frame();
  EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
  EXPECT_TRUE(Input::GetKey(KeyCode::Escape));
  Input::QueueKey(KeyCode::Escape, false);
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Escape));
  EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
  Frame();
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Escape));

  // Press and release in one frame are spread over two, as with a quick tap, or a reader that
  // polls once a frame would miss the press.
  Input::QueueKey(KeyCode::Q, true);
  Input::QueueKey(KeyCode::Q, false);
  Frame();
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Q));
  EXPECT_FALSE(Input::GetKeyUp(KeyCode::Q));
  Frame();
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::Q));
  EXPECT_FALSE(Input::GetKey(KeyCode::Q));
}

TEST_F(InputTest, BadKeyCodesReadFalse) {
  // One code below the valid range, one above it, and None; neither queueing nor reading may use
  // them as an index.
  Input::QueueKey(static_cast<KeyCode>(-3), true);
  Input::QueueKey(static_cast<KeyCode>(kKeyCodeCount + 5), true);
  Input::QueueKey(KeyCode::None, true);
  Frame();
  for (const KeyCode k :
       {static_cast<KeyCode>(-3), static_cast<KeyCode>(kKeyCodeCount + 5), KeyCode::None}) {
    EXPECT_FALSE(Input::GetKey(k));
    EXPECT_FALSE(Input::GetKeyDown(k));
  }
}

TEST_F(InputTest, ScriptEventsApplyWhenTheirTimeHasCome) {
  const auto script = TouchScript::Parse(
      "0.00 0 began 10 10\n"
      "0.05 0 moved 20 10\n"
      "0.05 key Space down\n"
      "0.10 0 ended 20 10\n");
  ASSERT_TRUE(script.has_value());
  // Script times count from the given start, so the line at 0.05 is due at 1.05: not yet at 1.02,
  // but applied at 1.06.
  Input::PlayScript(*script, 1.0f);
  Input::BeginFrame(0.99f);
  EXPECT_EQ(Seen(), "");
  Input::BeginFrame(1.0f);
  EXPECT_EQ(Seen(), "0:began");
  Input::BeginFrame(1.02f);
  EXPECT_EQ(Seen(), "0:stationary");
  EXPECT_FALSE(Input::GetKey(KeyCode::Space));
  Input::BeginFrame(1.06f);
  EXPECT_EQ(Seen(), "0:moved");
  EXPECT_TRUE(Input::GetKeyDown(KeyCode::Space));
  EXPECT_TRUE(Input::isScriptPlaying());
  // The end was due at 1.10; a late frame still applies it. The script counts as finished once its
  // last event is applied, although the finger is still listed in that frame.
  Input::BeginFrame(2.0f);
  EXPECT_EQ(Seen(), "0:ended");
  EXPECT_FALSE(Input::isScriptPlaying());
  Input::BeginFrame(2.1f);
  EXPECT_EQ(Seen(), "");
}

TEST_F(InputTest, ReleaseAllCancelsFingersAndReleasesKeys) {
  Send(0, TouchPhase::Began, 0, 0);
  Send(1, TouchPhase::Began, 0, 0);
  Input::QueueKey(KeyCode::A, true);
  Frame();
  // Unlike Reset, this shows in the next frame as ordinary canceled touches and key releases, so
  // code that follows them sees an ending.
  Input::ReleaseAll();
  Frame();
  EXPECT_EQ(Seen(), "0:canceled 1:canceled");
  EXPECT_TRUE(Input::GetKeyUp(KeyCode::A));
  Frame();
  EXPECT_EQ(Input::touchCount(), 0);
}

TEST_F(InputTest, ResetForgetsEverything) {
  Send(0, TouchPhase::Began, 0, 0);
  Input::QueueKey(KeyCode::G, true);
  Input::gyro().enabled = true;
  Frame();
  Send(1, TouchPhase::Began, 0, 0);  // still queued when reset
  Input::Reset();
  // Read without a frame in between: Reset acts at once and reports no ending.
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::GetKey(KeyCode::G));
  EXPECT_FALSE(Input::gyro().enabled);
  Frame();
  // Were the queue not emptied too, finger 1 would appear here.
  EXPECT_EQ(Input::touchCount(), 0);
  EXPECT_FALSE(Input::mousePresent());
}

TEST_F(InputTest, QueueingFromOtherThreadsLosesNothing) {
  constexpr int kThreads = 4;
  constexpr int kFingersEach = 25;
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([t] {
      for (int i = 0; i < kFingersEach; ++i) {
        // The ids run from 0 to 99 without repeats, so no began can cancel or replace another and
        // the final count must be exactly 100.
        Send(t * kFingersEach + i, TouchPhase::Began, static_cast<float>(i), 0);
      }
    });
  }
  // Joining first makes sure that the events of the four threads are queued before the frame takes
  // them.
  for (auto& th : threads) th.join();
  Frame();
  EXPECT_EQ(Input::touchCount(), kThreads * kFingersEach);
}

}  // namespace
}  // namespace engine
