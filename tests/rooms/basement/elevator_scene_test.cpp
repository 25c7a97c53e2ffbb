// The elevator level as the program runs it: touches on the lever drive the shaft, the doors at
// either end lead on, and the shaft starts at the end the player came from.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "app/host/game_types.h"
#include "core/game/game.h"
#include "core/level/level_manager.h"
#include "engine/loop/runtime.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_manager.h"
#include "kits/audio/music_player.h"
#include "engine/object/game_object.h"
#include "engine/render/material.h"
#include "engine/scene/bound_event.h"
#include "engine/scene/asset_database.h"
#include "engine/scene/instantiate.h"
#include "engine/scene/template_asset.h"
#include "rooms/basement/basement_camera_controller.h"
#include "rooms/basement/basement_monster_elevator.h"
#include "rooms/basement/elevator.h"
#include "rooms/basement/elevator_indicator.h"
#include "rooms/basement/basement_elevator_audio_controller.h"
#include "rooms/basement/basement_elevator_lobby_door.h"
#include "rooms/basement/basement_rooms.h"
#include "rooms/frontend/lobby.h"
#include "rooms/basement/elevator_controll_box.h"
#include "rooms/basement/elevator_shaft.h"
#include "tests/rooms/basement/elevator_level_fixture.h"
#include "tests/support/game_sandbox.h"

using namespace zanthe;

namespace {

// Drives the level by queued touches and stepped frames, and reads the outcome from the room, its
// lever and its shaft. The accessors look the room up at the call and give null while no elevator
// room is current, so they can be polled across a scene change. Tests begin with LoadLevel and use
// GoTo where the next level has to know which one the player left.
class ElevatorSceneTest : public testing_support::LevelFixture {
 protected:
  // Walks to the level as a door does, and runs past the fade in.
  void GoTo(int index) {
    LevelManager* levels = LevelManager::Instance();
    // A failed assertion here leaves this helper but not the test, so the tests check the level's
    // name after the walk.
    ASSERT_NE(levels, nullptr);
    levels->LoadLevelWithTransition(levels->levels[static_cast<std::size_t>(index)].Get(), {}, false);
    Frames(2.0f);
  }
  static std::string LevelName() {
    const LevelData* level = LevelManager::GetCurrentLevel();
    return level != nullptr ? level->levelName : "";
  }
  static BasementElevator* Room() { return Game::Instance() != nullptr ? Game::Instance()->basementElevator() : nullptr; }
  static ElevatorControllBox* Lever() { return Room() != nullptr ? Room()->controllBox.Get() : nullptr; }
  static ElevatorShaft* Shaft() { return Room() != nullptr ? Room()->shaft.Get() : nullptr; }

  // The screen point where the main camera sees a point at `offset` from the lever's pivot.
  static engine::Vector2 ScreenAtLever(const engine::Vector3& offset) {
    // The offset is in world axes and does not turn with the lever: {0, 0.6, 0} is above the
    // pivot, where the knob is at rest, and {0.6, 0.1, 0} to its right.
    const engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(Lever()->leverPivot->position() + offset);
    return {p.x, p.y};
  }
  static void Touch(engine::TouchPhase phase, const engine::Vector2& at) {
    engine::Input::Queue(engine::TouchEvent{0, phase, at});
  }

};

TEST_F(ElevatorSceneTest, TheRideScriptCarriesThePlayerDownToTheBasementAndBackUpToTheLobby) {
  LoadLevel(kElevator);
  ASSERT_NE(Shaft(), nullptr);
  ASSERT_TRUE(testing_support::PlayTouchScript(testing_support::AssetsDir() + "/scripts/elevator_ride.touches"));
  std::vector<std::string> visited{LevelName()};
  std::vector<ElevatorStatus> leftAt;   // the shaft's status on the last frame of each ride
  std::vector<ElevatorStatus> startAt;  // and on the first
  // The old shaft may be gone by the time a room change is noticed, so its status is carried over
  // from the frame before.
  ElevatorStatus last = Shaft()->GetStatus();
  startAt.push_back(last);
  const BasementElevator* room = Room();
  for (int i = 0; i < 23 * 60; ++i) {
    runtime.Frame(kDt);
    if (LevelName() != visited.back()) visited.push_back(LevelName());
    // A change of the room pointer marks both ends of a ride: from a room to null one ends, from
    // null to a room the next begins. The old pointer is compared and not followed, as its room
    // may be gone.
    if (Room() != room) {
      if (room != nullptr) leftAt.push_back(last);
      room = Room();
      if (room != nullptr) startAt.push_back(Shaft()->GetStatus());
    }
    if (Shaft() != nullptr) last = Shaft()->GetStatus();
  }
  EXPECT_EQ(visited, (std::vector<std::string>{"Elevator", "Basement", "Elevator", "Lobby"}));
  EXPECT_EQ(leftAt, (std::vector<ElevatorStatus>{ElevatorStatus::atBottom, ElevatorStatus::atTop}));
  EXPECT_EQ(startAt, (std::vector<ElevatorStatus>{ElevatorStatus::atTop, ElevatorStatus::atBottom}))
      << "back from the basement, the car starts at the bottom";
}

TEST_F(ElevatorSceneTest, TheShaftStartsAtTheEndThePlayerCameFrom) {
  struct Case {
    int from;
    const char* what;
    bool atBottom;
  };
  for (const Case& c : {Case{kLobby, "the lobby", false}, Case{kBasement, "the basement", true}, Case{4, "a corridor", false}}) {
    SCOPED_TRACE(c.what);
    // Each case begins with no earlier level, so the one loaded next is the level the player comes
    // from.
    LevelManager::ResetForTests();
    LoadLevel(c.from);
    GoTo(kElevator);
    ASSERT_EQ(LevelName(), "Elevator");
    ASSERT_NE(Shaft(), nullptr);
    // A corridor is at neither end of the shaft, so the room's own startPos decides; the atBottom
    // value in the table is not used for it.
    const ElevatorStatus expected = c.from == 4 ? Room()->startPos
                                                : (c.atBottom ? ElevatorStatus::atBottom : ElevatorStatus::atTop);
    EXPECT_EQ(Shaft()->GetStatus(), expected);
    EXPECT_FLOAT_EQ(Shaft()->GetCurrentHeight(),
                    expected == ElevatorStatus::atBottom ? Shaft()->GetBottomHeight() : Shaft()->GetTopHeight());
  }
}

TEST_F(ElevatorSceneTest, TheLeverDeflectsTheShaftOnlyWhileAFingerHoldsIt) {
  LoadLevel(kElevator);
  ASSERT_NE(Lever(), nullptr);
  Touch(engine::TouchPhase::Began, ScreenAtLever({0, 0.6f, 0}));
  Frames(0.1f);
  ASSERT_TRUE(Lever()->IsHeld()) << "a press on the knob takes the lever";
  Touch(engine::TouchPhase::Moved, ScreenAtLever({0.6f, 0.1f, 0}));
  Frames(1.0f);
  EXPECT_GT(Lever()->GetBoxDir(), 0.9f) << "the finger to the right pushes the lever over";
  EXPECT_GT(Shaft()->GetCurrentVelocity(), 0.0f) << "toward the bottom";

  // A finger straight below the pivot is in the dead zone: the target stays.
  const float target = Lever()->targetAngle();
  Touch(engine::TouchPhase::Moved, ScreenAtLever({0.0f, -0.8f, 0}));
  Frames(0.3f);
  EXPECT_FLOAT_EQ(Lever()->targetAngle(), target);

  Touch(engine::TouchPhase::Ended, ScreenAtLever({0.0f, -0.8f, 0}));
  Frames(2 * kDt);
  EXPECT_FALSE(Lever()->IsHeld());
  EXPECT_NE(Lever()->currentAngle(), 0.0f) << "still swinging back";
  // After the release the lever still has an angle, but the drive reads zero at once: the shaft is
  // slowed by its own braking and not by the lever's swing.
  EXPECT_EQ(Lever()->GetBoxDir(), 0.0f) << "but no longer driving the shaft";
  const float speed = Shaft()->GetCurrentVelocity();
  Frames(kDt);
  // One frame takes DECELERATION / 60 off the speed. The two readings are a frame apart, so the
  // time since the release does not matter.
  EXPECT_NEAR(Shaft()->GetCurrentVelocity(), speed - ElevatorShaft::DECELERATION * kDt, 1e-3) << "braking";
}

TEST_F(ElevatorSceneTest, ALongFrameMovesTheLeverOnlyAsFarAsAThirtiethOfASecond) {
  LoadLevel(kElevator);
  ASSERT_NE(Lever(), nullptr);
  Touch(engine::TouchPhase::Began, ScreenAtLever({0, 0.6f, 0}));
  Frames(kDt);
  Touch(engine::TouchPhase::Moved, ScreenAtLever({0.6f, 0.1f, 0}));
  Frames(kDt);
  ASSERT_FLOAT_EQ(Lever()->targetAngle(), ElevatorControllBox::MAX_ANGLE);
  const float before = Lever()->currentAngle();
  // A frame of 0.3 s is nine thirtieths. With the step cut to one thirtieth the lever still moves,
  // but by less than a quarter of its range to one side.
  runtime.Frame(0.3f);
  // A spring step of 0.3 s would throw the lever to its stop at once.
  EXPECT_LT(Lever()->currentAngle() - before, ElevatorControllBox::MAX_ANGLE / 4);
  EXPECT_GT(Lever()->currentAngle(), before);
  Touch(engine::TouchPhase::Ended, ScreenAtLever({0.6f, 0.1f, 0}));
  Frames(kDt);
}

TEST_F(ElevatorSceneTest, ATapWigglesTheLeverAndAPressStopsTheWiggle) {
  LoadLevel(kElevator);
  ASSERT_NE(Lever(), nullptr);
  const engine::Vector2 knob = ScreenAtLever({0, 0.6f, 0});
  Touch(engine::TouchPhase::Began, knob);
  Frames(2 * kDt);
  Touch(engine::TouchPhase::Ended, knob);
  Frames(2 * kDt);
  EXPECT_TRUE(Lever()->IsShaking());
  Frames(0.1f);
  // The wiggle works through the target angle, the same value a finger sets, so a press has to end
  // it or the two would fight over it.
  EXPECT_NE(Lever()->targetAngle(), 0.0f) << "the wiggle swings the lever";
  Touch(engine::TouchPhase::Began, knob);
  Frames(kDt);
  EXPECT_FALSE(Lever()->IsShaking()) << "a press cancels it";
  Touch(engine::TouchPhase::Ended, knob);
  Frames(kDt);
}

TEST_F(ElevatorSceneTest, TheHintWigglesTheLeverAfterTwentyIdleSeconds) {
  LoadLevel(kElevator);
  ASSERT_NE(Lever(), nullptr);
  // The first hint comes as soon as the clock passes 2 s.
  bool shook = false;
  // LoadLevel has run one second already, so two more reach past the 2 s mark.
  for (int i = 0; i < 120 && !shook; ++i) {
    runtime.Frame(kDt);
    shook = Lever()->IsShaking();
  }
  ASSERT_TRUE(shook);
  Frames(2.0f);
  ASSERT_FALSE(Lever()->IsShaking());
  // Counted from the first hint: 2 + 17 = 19 s, still quiet; 1.5 s more makes 20.5 s, half a
  // second past the time of the next hint.
  Frames(17.0f);
  EXPECT_FALSE(Lever()->IsShaking()) << "not before 20 s";
  Frames(1.5f);
  // Half a second in, either sign is enough: the wiggle still running, or a target that is off the
  // middle.
  EXPECT_TRUE(Lever()->IsShaking() || Lever()->targetAngle() != 0.0f) << "after 20 s idle";
}

}  // namespace

namespace {

TEST_F(ElevatorSceneTest, TheMusicFadesInTowardTheBottomAndHandsOverToTheNextLevel) {
  LoadLevel(kElevator);
  auto* audio = dynamic_cast<BasementElevatorAudioController*>(Room()->audioController.Get());
  ASSERT_NE(audio, nullptr);
  const LevelManager* levels = LevelManager::Instance();
  LevelData* elevator = levels->levels[kElevator].Get();
  LevelData* basement = levels->levels[kBasement].Get();
  LevelData* lobby = levels->levels[kLobby].Get();
  // The level assets live for the whole process: put their values back afterwards.
  struct Restore {
    LevelData* level;
    float volume, lowpass, highpass, highpassOnTransition;
    explicit Restore(LevelData* l)
        : level(l), volume(l->musicVolume), lowpass(l->musicLowpassFrequency), highpass(l->musicHighpassFrequency),
          highpassOnTransition(l->musicHighpassFrequencyOnTransition) {}
    ~Restore() {
      level->musicVolume = volume;
      level->musicLowpassFrequency = lowpass;
      level->musicHighpassFrequency = highpass;
      level->musicHighpassFrequencyOnTransition = highpassOnTransition;
    }
  };
  // Both copies are taken before the values below are overwritten. Their destructors put the
  // values back even when an assertion leaves the test early.
  const Restore restoreBasement{basement};
  const Restore restoreElevator{elevator};
  basement->musicVolume = 0.8f;
  basement->musicLowpassFrequency = 0.6f;
  basement->musicHighpassFrequencyOnTransition = 0.2f;
  elevator->musicHighpassFrequency = 0.05f;
  elevator->musicHighpassFrequencyOnTransition = 0.25f;
  // h is the shaft's height, 1 at the top and 0 at the bottom, and o is how far the door is open.
  // The curve is read at 1 - h, so it runs from top to bottom, and the door adds a share of its
  // own: half open it gives 0.03 * 0.5 = 0.015.
  auto volumeAt = [&](float h, float o) {
    return 0.3f * audio->basementMusicVolume.Evaluate(1.0f - h) + 0.03f * o;
  };
  auto lowpassAt = [&](float h, float o) {
    return 0.01f * audio->basementMusicLowpass.Evaluate(1.0f - h) + 0.01f * o;
  };
  struct Case {
    const char* what;
    float h, o, alpha;
    const LevelData* target;
    bool loading;
    float volume, lowpass, highpass;
    bool stop;
  };
  // The expected highpass comes from the values set above. With no target, alpha 0 gives 0, and
  // alpha 0.5 gives the middle of 0.05 and 0.25, which is 0.15. On the way to the basement, volume
  // and lowpass meet the basement's own values half way, and the highpass is half of its 0.2. Once
  // the scene is loading, they are back at the elevator's mix, with the full 0.25. Toward the
  // lobby the volume is halved at alpha 0.5, and the music is to stop.
  const Case cases[] = {
      {"at the top, no transition", 1, 0, 0, nullptr, false, volumeAt(1, 0), lowpassAt(1, 0), 0, false},
      {"at the bottom, door half open", 0, 0.5f, 0, nullptr, false, volumeAt(0, 0.5f), lowpassAt(0, 0.5f), 0, false},
      {"fading with no target", 0, 0, 0.5f, nullptr, false, volumeAt(0, 0), lowpassAt(0, 0), 0.15f, false},
      {"to the basement, half way", 0, 1, 0.5f, basement, false, (volumeAt(0, 1) + 0.8f) / 2,
       (lowpassAt(0, 1) + 0.6f) / 2, 0.1f, false},
      {"to the basement, scene loading", 0, 1, 1, basement, true, volumeAt(0, 1), lowpassAt(0, 1), 0.25f, false},
      {"back to the lobby", 1, 0, 0.5f, lobby, false, volumeAt(1, 0) / 2, lowpassAt(1, 0), 0, true},
  };
  for (const Case& c : cases) {
    const auto mix = audio->MixFor(c.h, c.o, c.alpha, elevator, c.target, c.loading);
    EXPECT_NEAR(mix.volume, c.volume, 1e-5) << c.what;
    EXPECT_NEAR(mix.lowpass, c.lowpass, 1e-5) << c.what;
    EXPECT_NEAR(mix.highpass, c.highpass, 1e-5) << c.what;
    EXPECT_EQ(mix.stopMusic, c.stop) << c.what;
  }
}

TEST_F(ElevatorSceneTest, LeavingForTheLobbyStopsTheMusicAtTheStartOfTheFade) {
  LoadLevel(kElevator);
  MusicPlayer* music = MusicPlayer::Instance();
  ASSERT_NE(music, nullptr);
  Frames(1.0f);
  ASSERT_TRUE(music->IsPlaying());
  LevelManager* levels = LevelManager::Instance();
  levels->LoadLevelWithTransition(levels->levels[kLobby].Get(), {}, false);
  // Two frames are far too few for the fade to end, so the stop must come at its start and not
  // with the scene change.
  Frames(2 * kDt);
  EXPECT_TRUE(levels->IsTransitioning());
  EXPECT_FALSE(music->IsPlaying());
}

}  // namespace

namespace {

TEST_F(ElevatorSceneTest, ADragLooksAroundWithinItsBounds) {
  LoadLevel(kElevator);
  auto* camera = dynamic_cast<BasementCameraController*>(Room()->cameraController.Get());
  ASSERT_NE(camera, nullptr);
  // A finger on the open wall, away from the lever and the door, dragged far up and right.
  engine::Vector2 at{300, 300};
  Touch(engine::TouchPhase::Began, at);
  Frames(kDt);
  for (int i = 0; i < 30; ++i) {
    at = at + engine::Vector2{40, 60};
    Touch(engine::TouchPhase::Moved, at);
    Frames(kDt);
    // The targets are checked in every frame of the drag, which covers 1200 pixels across and 1800
    // up, more than the bounds let through.
    EXPECT_LE(camera->verticalOffsetTarget(), BasementCameraController::VERTICAL_MAX + 1e-5);
    EXPECT_LE(camera->lookAngleTarget(), BasementCameraController::MAX_HORIZONTAL_ANGLE);
  }
  Frames(1.0f);
  EXPECT_NEAR(camera->verticalOffset(), BasementCameraController::VERTICAL_MAX, 1e-3) << "dragged up to the bound";
  EXPECT_NEAR(camera->lookAngle(), BasementCameraController::MAX_HORIZONTAL_ANGLE, 1e-2);
  // The offset is subtracted, so dragging up lowers the camera.
  EXPECT_NEAR(camera->transform()->position().y, camera->cameraPosition->position().y - camera->verticalOffset(),
              1e-4);
  // Dragged back down far: the other bound.
  for (int i = 0; i < 40; ++i) {
    // The finger ends at 1500 - 2400 = -900 and 2100 - 3200 = -1100, far below its start, so the
    // drag crosses the middle and goes on toward the other bound.
    at = at + engine::Vector2{-60, -80};
    Touch(engine::TouchPhase::Moved, at);
    Frames(kDt);
    EXPECT_GE(camera->verticalOffsetTarget(), BasementCameraController::VERTICAL_MIN - 1e-5);
    EXPECT_GE(camera->lookAngleTarget(), -BasementCameraController::MAX_HORIZONTAL_ANGLE);
  }
  Touch(engine::TouchPhase::Ended, at);
  Frames(2.0f);
  EXPECT_NEAR(camera->verticalOffset(), 0.0f, 1e-4) << "back at rest without a finger";
  EXPECT_NEAR(camera->lookAngle(), 0.0f, 1e-2);
}

}  // namespace

namespace {

// Adds a ride to the scene tests: the lever is pressed, held to one side and let go, with a
// callback after every held frame so that a test can catch what lasts for a moment. Five seconds
// are enough to take the car from one end to the other.
class ElevatorRideTest : public ElevatorSceneTest {
 protected:
  // Holds the lever over to one side (+1: down, -1: up) for `seconds`, calling `each` every frame.
  template <class F>
  void Ride(float side, float seconds, F&& each) {
    Touch(engine::TouchPhase::Began, ScreenAtLever({0, 0.6f, 0}));
    Frames(kDt);
    Touch(engine::TouchPhase::Moved, ScreenAtLever({side * 0.6f, 0.1f, 0}));
    // The callback sees the state the frame has left. It is not called during the half second
    // after the release, when the lever swings back.
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
      runtime.Frame(kDt);
      each();
    }
    Touch(engine::TouchPhase::Ended, ScreenAtLever({side * 0.6f, 0.1f, 0}));
    Frames(0.5f);
  }
  // A part of the car by its name.
  static engine::GameObject* CarPart(const char* name) {
    engine::Transform* part = Room()->elevator->transform()->Find(name);
    return part != nullptr ? part->gameObject() : nullptr;
  }
};

TEST_F(ElevatorRideTest, TheRangeEventsTheDialAndTheCarFollowTheShaft) {
  LoadLevel(kElevator);
  Elevator* car = Room()->elevator.Get();
  ASSERT_NE(car, nullptr);
  engine::GameObject* lamp = CarPart("Basement Lamp");
  ASSERT_NE(lamp, nullptr);
  auto* dial = CarPart("Dial")->GetComponent<ElevatorIndicator>();
  ASSERT_NE(dial, nullptr);
  EXPECT_FALSE(lamp->activeSelf());
  EXPECT_NEAR(dial->currentIndication(), 1.0f, 1e-4) << "the dial starts at the shaft's height";

  bool shook = false;
  // The flag stays set once the shaking has been seen, as the car is still again by the time of
  // the later checks.
  Ride(1.0f, 5.0f, [&] { shook = shook || car->shaking.currentIntensity() > 0.0f; });
  ASSERT_EQ(Shaft()->GetStatus(), ElevatorStatus::atBottom);
  EXPECT_TRUE(lamp->activeSelf()) << "the range at the bottom switched the lamp on";
  EXPECT_TRUE(shook) << "the car shakes while the lever is pushed";
  Frames(1.0f);
  EXPECT_NEAR(dial->currentIndication(), 0.0f, 0.02f) << "the dial followed down";
  EXPECT_EQ(car->shaking.currentIntensity(), 0.0f) << "still once the lever is let go";

  bool impacted = false;
  Ride(-1.0f, 5.0f, [&] { impacted = impacted || car->impact.ImpactInProgress(); });
  ASSERT_EQ(Shaft()->GetStatus(), ElevatorStatus::atTop);
  EXPECT_FALSE(lamp->activeSelf()) << "and off again on the way up";
  EXPECT_FALSE(impacted) << "no random impacts on the way up";
}

TEST_F(ElevatorRideTest, AnImpactKnocksTheCarAsideOnceAndPutsItBack) {
  LoadLevel(kElevator);
  Elevator* car = Room()->elevator.Get();
  ASSERT_NE(car, nullptr);
  // Kept as a copy: the car's position changes during the impact, and the last check needs the
  // place it started from.
  const engine::Vector3 rest = car->transform()->position();
  // As a scene binds it: by the method's name.
  std::string error;
  ASSERT_TRUE(engine::CallByName(car, "ImpactElevator", engine::MessageArg{}, &error)) << error;
  ASSERT_TRUE(car->impact.ImpactInProgress());
  const float side = car->impact._currentDirValue();
  EXPECT_TRUE(side == -1.0f || side == 1.0f) << "a random side is one side";
  Frames(0.1f);
  const float offset = car->transform()->position().x - rest.x;
  // The side is random, so the sign is multiplied out: an offset of -0.02 with side -1 gives 0.02,
  // just as 0.02 does with side 1.
  EXPECT_GT(offset * side, 0.0f) << "pushed toward its side";
  // A second impact while one runs is ignored.
  ASSERT_TRUE(engine::CallByName(car, "ImpactElevator", engine::MessageArg{}, &error)) << error;
  EXPECT_EQ(car->impact._currentDirValue(), side);
  Frames(0.5f);
  EXPECT_FALSE(car->impact.ImpactInProgress());
  EXPECT_EQ(car->transform()->position(), rest) << "back where it was";
}

TEST_F(ElevatorRideTest, TheSharedMaterialsLeaveTheSceneAsTheyCame) {
  // The asset database hands out the shared material, so these pointers show what the level writes
  // to it.
  auto* skin = engine::AssetDatabase::Load<engine::Material>("materials/placeholder/singing_head_skin.mat.json");
  auto* wall = engine::AssetDatabase::Load<engine::Material>("materials/placeholder/shaft_wall.mat.json");
  ASSERT_NE(skin, nullptr);
  ASSERT_NE(wall, nullptr);
  const float wallBefore = wall->GetFloat("_OverlayOpacity");
  LoadLevel(kElevator);
  EXPECT_FLOAT_EQ(skin->GetFloat("_Progress"), 1.0f) << "the still head is shown fully tinted";
  Ride(1.0f, 5.0f, [] {});
  EXPECT_NEAR(wall->GetFloat("_OverlayOpacity"), 0.86f, 1e-3) << "darkest at the bottom";
  // Leaving the level is what puts the values back, so the player has to be in another scene
  // before the last checks.
  GoTo(kLobby);
  ASSERT_EQ(LevelName(), "Lobby");
  EXPECT_FLOAT_EQ(skin->GetFloat("_Progress"), 0.0f);
  EXPECT_FLOAT_EQ(wall->GetFloat("_OverlayOpacity"), wallBefore);
}

}  // namespace

namespace {

TEST_F(ElevatorSceneTest, TheLobbysElevatorDoorLeadsIntoTheCarAtTheTop) {
  LoadLevel(kLobby);
  ASSERT_EQ(LevelName(), "Lobby");
  const Lobby* lobby = Game::Instance()->CurrentRoomAs<Lobby>();
  ASSERT_NE(lobby, nullptr);
  BasementElevatorLobbyDoor* door = nullptr;
  for (const auto& d : lobby->doors) {
    if (auto* elevatorDoor = dynamic_cast<BasementElevatorLobbyDoor*>(d.Get())) door = elevatorDoor;
  }
  ASSERT_NE(door, nullptr);
  auto* dial = door->transform()->Find("Dial")->gameObject()->GetComponent<ElevatorIndicator>();
  ASSERT_NE(dial, nullptr);
  Frames(0.5f);
  EXPECT_NEAR(dial->currentIndication(), 0.0f, 1e-3f) << "the car is not called yet";

  // Taken once for both taps, from the doorway and not from a leaf, which moves when the door
  // opens.
  const engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(door->transform()->Find("Door")->position());
  // The first tap calls the car, which comes and opens; the second walks through.
  for (int tap = 0; tap < 2; ++tap) {
    Touch(engine::TouchPhase::Began, {p.x, p.y});
    Frames(2 * kDt);
    Touch(engine::TouchPhase::Ended, {p.x, p.y});
    if (tap == 0) {
      // Half a second is enough to see the dial move. The three seconds that follow let the car
      // come and open after the first tap, and the level change after the second.
      Frames(0.5f);
      EXPECT_GT(dial->currentIndication(), 0.05f) << "the dial follows the called car";
    }
    Frames(3.0f);
  }
  ASSERT_EQ(LevelName(), "Elevator");
  ASSERT_NE(Shaft(), nullptr);
  EXPECT_EQ(Shaft()->GetStatus(), ElevatorStatus::atTop);
}

}  // namespace
