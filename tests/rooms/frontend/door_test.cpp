// Doors driven by fingers through the dispatcher: how far they open, what they sound like, and
// the squeak player they drive.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/math/quaternion.h"
#include "core/level/level_loader_collider.h"
#include "rooms/frontend/door.h"
#include "rooms/frontend/door_sign.h"
#include "rooms/frontend/entrance_door_lobby.h"
#include "rooms/frontend/sliding_door.h"
#include "rooms/kitchen/kitchen_audio_hubs.h"
#include "tests/rooms/frontend/door_test_support.h"

using namespace zanthe;
using door_test::DoorScene;
using Sounds = std::vector<std::string>;

namespace {

// Drives hinged, sliding and entrance doors with taps, drags and flicks, then reads the open
// amount, the hinge angle and the sounds started. The fixtures build a door on the shared scene,
// wire it and call Start before any touch is sent. SetAsOpenAndClose puts a door in a chosen
// state, and running frames lets it move, settle and be heard. Squeaks play on sources of their
// own, so they are counted apart from the effect names gathered in sounds.
constexpr engine::Vector2 kOnDoor{500, 560};

class DoorTest : public DoorScene {
 protected:
  DoorTest() {
    hinge = engine::GameObject::Create("hinge")->transform();
    door = MakeDoor<Door>();
    door->hingeTransform = hinge;
    Start();
  }
  // The angle from no rotation has no sign, so it tells how far the door swung and not which way.
  float HingeAngle() const { return engine::Quaternion::Angle(engine::Quaternion::Identity(), hinge->localRotation()); }
  int SqueakStarts() const { return squeakStarts_; }
  // Counts a start when a frame finds a squeak playing and the frame before had none. The last
  // state is kept between calls, so a squeak that runs across two calls counts once.
  void RunWatchingSqueak(int frames) {
    for (int i = 0; i < frames; ++i) {
      Run(1);
      const bool playing = squeak->openSource()->isPlaying() || squeak->closeSource()->isPlaying();
      if (playing && !wasSqueaking_) ++squeakStarts_;
      wasSqueaking_ = playing;
    }
  }

  engine::Transform* hinge = nullptr;
  Door* door = nullptr;

 private:
  int squeakStarts_ = 0;
  bool wasSqueaking_ = false;
};

}  // namespace

TEST_F(DoorTest, ATapSwingsTheHingeOpenWithOneOpeningSoundAndASecondTapShutsItWithOneClosingSound) {
  Tap(kOnDoor);
  // 40 frames of 0.02 s are 0.8 s, enough for an opening that takes 0.5 s.
  RunWatchingSqueak(40);
  EXPECT_NEAR(door->GetOpenAmount(), 1.001f, 1e-6f);
  EXPECT_NEAR(HingeAngle(), door->maxOpenAngle, 0.5f);
  EXPECT_TRUE(door->IsOpen());
  EXPECT_EQ(sounds, (Sounds{"doorOpenInit"}));
  EXPECT_GE(SqueakStarts(), 1) << "a level door squeaks as it moves";
  Tap(kOnDoor);
  RunWatchingSqueak(40);
  EXPECT_TRUE(door->IsClosed());
  EXPECT_NEAR(HingeAngle(), 0.0f, 0.5f);
  EXPECT_EQ(sounds, (Sounds{"doorOpenInit", "doorClose"}));
}

TEST_F(DoorTest, GesturesSettleTheDoorOpenOrShut) {
  // The two slow drags both move 10 pixels a frame and then rest, while the flick moves 60 a frame
  // and lifts at once. Speed at release is thus what separates staying put from sliding on.
  struct Case {
    const char* gesture;
    float dragPixels;  // downwards opens this door; 0: no drag
    int dragFrames;
    int holdFrames;  // the finger resting before it lifts
    float settled;  // the open amount it comes to rest at
  } cases[] = {
      {"a resting finger then lifted: the tap's toggle opens it", 0, 0, 25, 1.0f},
      {"a slow drag: it stays where the finger left it", -140, 14, 30, 0.258f},
      {"a longer slow drag", -300, 30, 40, 0.45f},
      {"a flick: the slide carries it to the drag's end", -120, 2, 0, 0.85f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.gesture);
    // Shuts the door again before each case, and the 30 frames let it come to rest, so no case
    // inherits the last one's position.
    door->SetAsOpenAndClose(0.0f, 0.0f);
    Run(30);
    engine::Vector2 at = kOnDoor;
    Press(at);
    // DragBy moves the point it is given, so the later Release lifts the finger where the drag
    // ended and not where it began.
    if (c.dragFrames > 0) DragBy(at, c.dragPixels, c.dragFrames);
    Run(c.holdFrames);
    // True just for the resting finger: with no drag the door opens to 0.15 and waits there for
    // the lift.
    if (c.holdFrames > 0 && c.dragFrames == 0) {
      EXPECT_NEAR(door->_currentOpenT, 0.15f, 1e-4f) << "it peeks";
    }
    Release(at);
    Run(150);
    EXPECT_NEAR(door->_currentOpenT, c.settled, 0.01f);
    // The hinge turns in proportion to the open amount: 0.45 means 45% of maxOpenAngle.
    EXPECT_NEAR(HingeAngle(), c.settled * door->maxOpenAngle, 1.0f);
  }
}

TEST_F(DoorTest, DraggingAnOpenDoorHalfShutAndBackPlaysNoSecondOpeningSound) {
  Tap(kOnDoor);
  Run(40);
  ASSERT_EQ(sounds, (Sounds{"doorOpenInit"}));
  engine::Vector2 at{500, 400};
  // Starts low on the screen so that the 400 pixels upward end at 800, still inside the 1000 pixel
  // screen.
  Press(at);
  DragBy(at, 400, 30);  // up: closes this door, down to its drag floor
  Run(30);
  // Makes sure the door really went back past halfway; otherwise the sound count below would prove
  // nothing.
  ASSERT_LT(door->_currentOpenT, 0.5f);
  DragBy(at, -200, 20);  // and back down: opens again
  Run(30);
  Release(at);
  Run(60);
  EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "doorOpenInit"), 1) << "not until it has shut";
}

TEST_F(DoorTest, ADoorShownHalfOpenByARoomClosesAtOnceWithOnlyItsClosingSound) {
  Run(2);
  // The first argument is the open amount to show at once, the second the seconds to wait before
  // closing; 0 starts the closing straight away.
  door->SetAsOpenAndClose(0.5f, 0.0f);
  EXPECT_NEAR(HingeAngle(), 0.5f * door->maxOpenAngle, 0.5f) << "the hinge is set at once";
  RunWatchingSqueak(60);
  EXPECT_TRUE(door->IsClosed());
  EXPECT_EQ(sounds, (Sounds{"doorClose"}));
}

TEST_F(DoorTest, ADoorHeldOpenByARoomWaitsBeforeItCloses) {
  door->SetAsOpenAndClose(1.0f, 1.0f);
  // 40 frames are 0.8 s, inside the 1 s wait. The next 40 reach 1.6 s, past the wait plus the 0.5
  // s the door needs to shut.
  Run(40);
  EXPECT_NEAR(HingeAngle(), door->maxOpenAngle, 0.5f) << "held for the wait";
  Run(40);
  EXPECT_TRUE(door->IsClosed());
}

TEST_F(DoorTest, AFridgeDoorPlaysTheKitchenCorridorsFridgeSoundsAndNeverSqueaks) {
  KitchenCorridorAudioHub fridgeBank;
  fridgeBank.general = &general;
  fridgeBank.fridgeOpen = Effect("fridgeOpen");
  fridgeBank.fridgeClose = Effect("fridgeClose");
  UseBank(&fridgeBank);
  door->doorType = DoorBase::DoorType::FRIDGEDOOR;
  Tap(kOnDoor);
  RunWatchingSqueak(40);
  Tap(kOnDoor);
  RunWatchingSqueak(40);
  EXPECT_EQ(sounds, (Sounds{"fridgeOpen", "fridgeClose"}));
  EXPECT_EQ(SqueakStarts(), 0);
  // The fridge bank is local to this test, and UseBank hands its address to static setters, so the
  // fixture's bank goes back before it is destroyed.
  UseBank(&bank);
}

TEST_F(DoorTest, TheSqueakStartsNoLaterThanNineTenthsIntoItsClip) {
  // A door jumping to fully open starts the opening squeak at its far end.
  squeak->SqueakUpdate(0.3f, 1.0f);
  ASSERT_TRUE(squeak->openSource()->isPlaying());
  const float length = squeak->openSource()->clip()->length();
  // The test clips hold 4800 samples at 48000 per second, 0.1 s, so the start must lie between
  // 0.08 and 0.09 s.
  EXPECT_LE(squeak->openSource()->time(), 0.9f * length + 1e-4f);
  EXPECT_GT(squeak->openSource()->time(), 0.8f * length);
  squeak->SqueakUpdate(-0.3f, 0.0f);
  EXPECT_FALSE(squeak->openSource()->isPlaying()) << "closing stops the opening squeak";
  ASSERT_TRUE(squeak->closeSource()->isPlaying());
  EXPECT_LE(squeak->closeSource()->time(), 0.9f * length + 1e-4f);
}

using SlidingDoorTest = DoorScene;

TEST_F(SlidingDoorTest, ATapSlidesItAlongItsDirectionByItsSlideLength) {
  DoorScene& scene = *this;
  engine::Transform* panel = engine::GameObject::Create("panel")->transform();
  panel->SetLocalPosition({1, 2, 3});
  SlidingDoor* window = scene.MakeDoor<SlidingDoor>();
  window->slidingTransform = panel;
  window->slideMax = 2.0f;
  window->slideDirection = {0, 1, 0};
  scene.Start();
  scene.Tap(kOnDoor);
  scene.Run(40);
  // The slide is added to where the panel stood: y goes from 2 to 2 + 2 * 1 = 4, while x keeps its
  // 1.
  EXPECT_NEAR(panel->localPosition().y, 4.0f, 1e-3f);
  EXPECT_NEAR(panel->localPosition().x, 1.0f, 1e-6f);
  EXPECT_TRUE(window->IsOpen());
  EXPECT_NEAR(window->GetOpenAmount(), 1.001f, 1e-6f);
  EXPECT_TRUE(scene.sounds.empty()) << "a sliding door has no door sounds of its own";
}

namespace {

// An entrance door with a second leaf and a level loader aimed at target. The loader and the leaf
// are attached before Start, so the door has both when it sets up.
class EntranceDoorTest : public DoorScene {
 protected:
  EntranceDoorTest() {
    target.levelName = "Outside";
    LevelLoaderCollider* loader = engine::GameObject::Create("loader")->AddComponent<LevelLoaderCollider>();
    loader->levelToLoad = &target;
    secondary = engine::GameObject::Create("second leaf")->transform();
    door = MakeDoor<EntranceDoorLobby>();
    door->connectedLevelLoader = loader;
    door->secondaryHingeTransform = secondary;
    Start();
  }
  // Compares addresses, so it is true just for this fixture's own level and not for any other
  // load.
  bool Loading() const { return levels->GetLoadingLevelData() == &target; }

  LevelData target;
  engine::Transform* secondary = nullptr;
  EntranceDoorLobby* door = nullptr;
};

}  // namespace

TEST_F(EntranceDoorTest, ATapOnTheOpenDoorLoadsTheLevelAndATapWhenHalfOpenClosesIt) {
  // The 5 s hold far outlasts the few frames run here, so a change of direction comes from the tap
  // and not from the door's own closing.
  door->SetAsOpenAndClose(0.3f, 5.0f);  // held at 0.3
  Run(2);
  Tap(kOnDoor);
  EXPECT_FALSE(Loading());
  EXPECT_FALSE(door->_playerWantsOpen) << "closes";
  door->SetAsOpenAndClose(1.0f, 5.0f);
  Run(2);
  Tap(kOnDoor);
  EXPECT_TRUE(Loading());
  EXPECT_TRUE(door->_playerWantsOpen);
  EXPECT_NEAR(engine::Quaternion::Angle(engine::Quaternion::Identity(), secondary->localRotation()),
              door->secondaryMaxOpenAngle, 0.5f) << "both leaves open";
  // Taken before the extra frames, because the limit itself grows during loading, and not just the
  // current angle.
  const float angle = door->maxOpenAngle;
  Run(10);
  EXPECT_GT(door->maxOpenAngle, angle) << "the leaves keep swinging wider while the level is prepared";
  Tap(kOnDoor);
  EXPECT_GT(door->maxOpenAngle, angle) << "and touches are ignored";
}

TEST_F(DoorTest, ASignOnTheDoorRestartsItsSwingWhenTheDoorTurnsBack) {
  engine::GameObject* s = engine::GameObject::Create("sign");
  DoorSign* sign = s->AddComponent<DoorSign>();
  sign->doorRef = door;
  Run(2);
  Tap(kOnDoor);
  Run(10);
  EXPECT_GT(sign->_vel, 0.0f) << "the opening kicks the sign";
  EXPECT_NE(sign->_currentRotationAngle, 0.0f);
  // Kept so that the second tap can be compared with it: a later value means the swing was timed
  // anew from the door's turn.
  const float firstPhase = sign->_timeOnDoorOpenDiff;
  Tap(kOnDoor);  // back the other way
  Run(5);
  EXPECT_GT(sign->_timeOnDoorOpenDiff, firstPhase) << "the pendulum's phase starts over";
  // 400 frames are 8 s, time for the swing to fade to nearly nothing.
  Run(400);
  EXPECT_NEAR(sign->_vel, 0.0f, 0.05f) << "and the swing dies down";
}
