// The elevator's doors as the program runs them: the lobby's door and its button call the car
// once, the bell rings at the call and on arrival, and entering the car from either end starts
// that end's door half open and closing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game/game.h"
#include "core/level/level_manager.h"
#include "engine/object/game_object.h"
#include "engine/platform/input.h"
#include "engine/render/camera.h"
#include "kits/audio/audio_hub.h"
#include "kits/audio/sa_effect.h"
#include "kits/audio/sa_source.h"
#include "kits/audio/simply_audio.h"
#include "rooms/basement/basement_elevator_lobby_door.h"
#include "rooms/basement/basement_rooms.h"
#include "rooms/basement/elevator_door.h"
#include "rooms/frontend/lobby.h"
#include "rooms/frontend/lobby_audio_hub.h"
#include "tests/rooms/basement/elevator_level_fixture.h"

using namespace zanthe;

namespace {

// Runs its frames through Step, which scans the effect pool after every one and collects the clips
// that started. LoadLevel steps frames without scanning, so a test that counts sounds from the
// start first calls NoteSounds and then clears heard_: the call moves lastPlayId_ past the sounds
// of loading, and the clear drops them.
class ElevatorDoorsTest : public testing_support::LevelFixture {
 protected:
  static std::string LevelName() {
    const LevelData* level = LevelManager::GetCurrentLevel();
    return level != nullptr ? level->levelName : "";
  }
  // Null when the lobby is not the current room or has no such door; the last test waits on that
  // while the scene changes.
  static BasementElevatorLobbyDoor* LobbyDoor() {
    const Lobby* lobby = Game::Instance() != nullptr ? Game::Instance()->CurrentRoomAs<Lobby>() : nullptr;
    if (lobby == nullptr) return nullptr;
    for (const auto& door : lobby->doors) {
      if (auto* elevator = dynamic_cast<BasementElevatorLobbyDoor*>(door.Get())) return elevator;
    }
    return nullptr;
  }
  static BasementElevator* Room() { return Game::Instance() != nullptr ? Game::Instance()->basementElevator() : nullptr; }
  static ElevatorDoor* RoomDoor(bool top) {
    BasementElevator* room = Room();
    if (room == nullptr) return nullptr;
    return dynamic_cast<ElevatorDoor*>((top ? room->topElevatorDoor : room->bottomElevatorDoor).Get());
  }

  static engine::Vector2 ScreenAt(const engine::Vector3& world) {
    const engine::Vector3 p = engine::Camera::main()->WorldToScreenPoint(world);
    return {p.x, p.y};
  }
  static void Touch(engine::TouchPhase phase, const engine::Vector2& at) {
    engine::Input::Queue(engine::TouchEvent{0, phase, at});
  }
  // Three frames down and three up, 0.05 s each, through Step so that the sounds a tap starts are
  // noted.
  void Tap(const engine::Vector2& at) {
    Touch(engine::TouchPhase::Began, at);
    Step(3);
    Touch(engine::TouchPhase::Ended, at);
    Step(3);
  }
  // Frames, noting the clips of the effects they start.
  void Step(int frames) {
    for (int i = 0; i < frames; ++i) {
      runtime.Frame(kDt);
      NoteSounds();
    }
  }
  // Rounded to the nearest frame, because a division such as 0.5 by a sixtieth may come out just
  // under 30.
  void Seconds(float s) { Step(static_cast<int>(s / kDt + 0.5f)); }
  void NoteSounds() {
    SimplyAudio* audio = SimplyAudio::Instance();
    if (audio == nullptr) return;
    // Without this, a last id of 12 from the old scene would hide plays 1 to 12 of the new one.
    if (audio != audio_) lastPlayId_ = 0;  // each scene's engine counts its plays from the start
    audio_ = audio;
    // The mark is raised after the loop. With plays 5 and 6 started in one frame and 6 met first
    // in the pool, raising it at once would lose 5.
    int newest = lastPlayId_;
    for (const auto& s : audio->effectSrcPool) {
      if (s && s->PlayID > lastPlayId_ && s->Source && s->Source->clip() != nullptr) {
        heard_.push_back(s->Source->clip());
        newest = std::max(newest, s->PlayID);
      }
    }
    lastPlayId_ = newest;
  }
  // How often the effect's clips started since the last level change.
  int Heard(const SAEffect* effect) const {
    // A missing effect or hub gives -1, so a check that expects no sound fails as well instead of
    // passing on nothing.
    if (effect == nullptr) return -1;
    int n = 0;
    for (const engine::AudioClip* clip : heard_) {
      for (const auto& c : effect->Clips) n += c.Get() == clip ? 1 : 0;
    }
    return n;
  }
  static SAEffect* Bell() { return AudioHub::generalHub ? AudioHub::generalHub->elevatorDoorBell.Get() : nullptr; }
  static SAEffect* ButtonStop() {
    LobbyAudioHub* hub = AudioHub::lobby.Get();
    return hub != nullptr ? hub->basementElevatorButtonStop.Get() : nullptr;
  }
  // Worked out at the call, since the leaf moves with the door.
  engine::Vector2 DoorLeaf() const { return ScreenAt(LobbyDoor()->leftDoorTransform->position()); }
  engine::Vector2 Button() const { return ScreenAt(LobbyDoor()->button.buttonPivot->position()); }
  engine::Vector2 Opening() const { return ScreenAt(LobbyDoor()->transform()->Find("Door")->position()); }

  std::vector<const engine::AudioClip*> heard_;
  int lastPlayId_ = 0;
  const SimplyAudio* audio_ = nullptr;
};

TEST_F(ElevatorDoorsTest, TouchesOnTheWayCallTheCarOnceAndTheBellRingsAtTheCallAndOnArrival) {
  LoadLevel(kLobby);
  BasementElevatorLobbyDoor* door = LobbyDoor();
  ASSERT_NE(door, nullptr);
  ASSERT_FALSE(door->AtLobby());
  NoteSounds();
  heard_.clear();

  Tap(DoorLeaf());
  EXPECT_TRUE(door->IsInMovement());
  EXPECT_EQ(Heard(Bell()), 1) << "the call rings";
  // The next two taps run twelve frames. If one of them called the car afresh, the time would fall
  // back instead of growing past this value.
  const float calledAt = door->_moveTime;
  Tap(DoorLeaf());
  Tap(Button());
  EXPECT_EQ(Heard(Bell()), 1) << "a car on its way is not called again";
  EXPECT_GT(door->_moveTime, calledAt);

  // The wait is the full bell time although the taps have used some of it, so the second ring
  // falls inside it.
  Seconds(door->bellRingTime);
  EXPECT_EQ(Heard(Bell()), 2) << "and rings once more as it comes";
  EXPECT_FALSE(door->IsInMovement());
  Seconds(2.0f);
  EXPECT_TRUE(door->AtLobby());
  EXPECT_TRUE(door->IsOpen()) << "the arrived car opens";
  EXPECT_EQ(Heard(Bell()), 2);
}

TEST_F(ElevatorDoorsTest, HoldingTheButtonFiresOnceAndReleasingPlaysTheStopSoundOnce) {
  LoadLevel(kLobby);
  BasementElevatorLobbyDoor* door = LobbyDoor();
  ASSERT_NE(door, nullptr);
  NoteSounds();
  heard_.clear();
  Touch(engine::TouchPhase::Began, Button());
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(door->button._pressedTime, 1.0f) << "held down";
  EXPECT_TRUE(door->IsInMovement()) << "the press called the car";
  EXPECT_EQ(Heard(Bell()), 1);
  Touch(engine::TouchPhase::Stationary, Button());
  Seconds(0.5f);
  EXPECT_EQ(Heard(Bell()), 1) << "holding fires once";
  Touch(engine::TouchPhase::Ended, Button());
  Seconds(0.5f);
  EXPECT_EQ(Heard(ButtonStop()), 1);
  EXPECT_FLOAT_EQ(door->button._pressedTime, 0.0f);

  Seconds(2.0f);
  ASSERT_TRUE(door->AtLobby());
  Tap(DoorLeaf());  // at the lobby it is a door: a tap toggles it
  Seconds(1.5f);
  EXPECT_FALSE(door->IsOpen());
  Tap(Button());  // and the button opens it
  Seconds(1.5f);
  EXPECT_TRUE(door->IsOpen());
  // Two releases of the button, two stop sounds; the tap on the leaf between them adds none.
  EXPECT_EQ(Heard(ButtonStop()), 2);
}

// Entering the car starts the door of the end the player came from half open, closing with its
// closing sound; from elsewhere no door moves.
TEST_F(ElevatorDoorsTest, EnteringTheCarStartsTheDoorOfTheEndThePlayerCameFromHalfOpen) {
  struct Case {
    int from;  // -1: the car is the first level
    ElevatorStatus start;
    int openDoor;  // 0 none, 1 top, 2 bottom
  };
  const Case cases[] = {{kLobby, ElevatorStatus::atTop, 1}, {kBasement, ElevatorStatus::atBottom, 2},
                        {-1, ElevatorStatus::atTop, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.from);
    // Forgets the level before, so the case that loads the car first has no end to come from and
    // both doors stay shut.
    LevelManager::ResetForTests();
    heard_.clear();
    if (c.from >= 0) LoadLevel(c.from);
    if (c.from < 0) {
      ASSERT_TRUE(engine::SceneManager::LoadScene(kElevator));
    } else {
      LevelManager* levels = LevelManager::Instance();
      // Goes through the transition, unlike the plain scene load above, so that the room can tell
      // which level the player left.
      levels->LoadLevelWithTransition(levels->levels[kElevator].Get(), {}, false);
    }
    // Stops at the first frame that has the room. A long fixed wait would let the door close
    // before its opening is read; the limit of 240 frames is four seconds.
    for (int i = 0; i < 240 && Room() == nullptr; ++i) Step(1);
    ASSERT_NE(Room(), nullptr);
    Step(2);
    ASSERT_NE(RoomDoor(true), nullptr);
    ASSERT_NE(RoomDoor(false), nullptr);
    EXPECT_EQ(Room()->shaft->GetStatus(), c.start);
    for (int which = 1; which <= 2; ++which) {
      ElevatorDoor* door = RoomDoor(which == 1);
      // The door starts at 0.5 and has been closing for a few frames, hence the range from 0.3 to
      // 0.5. With openDoor 0 neither door matches, and both must be at 0.
      if (which == c.openDoor) {
        EXPECT_GT(door->_currentOpenT, 0.3f);
        EXPECT_LE(door->_currentOpenT, 0.5f);
      } else {
        EXPECT_FLOAT_EQ(door->_currentOpenT, 0.0f);
      }
    }
    Seconds(1.5f);
    const SAEffect* close = AudioHub::generalHub ? AudioHub::generalHub->elevatorDoorCloseInElevator.Get() : nullptr;
    EXPECT_EQ(Heard(close), c.openDoor != 0 ? 1 : 0);
    EXPECT_TRUE(RoomDoor(true)->IsClosed());
    EXPECT_TRUE(RoomDoor(false)->IsClosed());
  }
}

}  // namespace

namespace {

// Coming out of the car, the lobby's door stands at the lobby, half open and closing: no call,
// no bell.
TEST_F(ElevatorDoorsTest, LeavingTheCarForTheLobbyFindsTheCarThereAndItsDoorHalfOpen) {
  // The elevator is loaded first so that the lobby sees it as the level left behind; a lobby
  // loaded on its own has the car away, as the first test shows.
  LoadLevel(kElevator);
  LevelManager* levels = LevelManager::Instance();
  ASSERT_NE(levels, nullptr);
  levels->LoadLevelWithTransition(levels->levels[kLobby].Get(), {}, false);
  for (int i = 0; i < 240 && LobbyDoor() == nullptr; ++i) Step(1);
  ASSERT_NE(LobbyDoor(), nullptr);
  // Cleared once the lobby has come, so what is counted from here on is heard in the lobby.
  heard_.clear();
  Step(2);
  BasementElevatorLobbyDoor* door = LobbyDoor();
  EXPECT_TRUE(door->AtLobby());
  EXPECT_FALSE(door->IsInMovement());
  EXPECT_GT(door->_currentOpenT, 0.3f);
  EXPECT_LE(door->_currentOpenT, 0.5f);
  Seconds(1.5f);
  EXPECT_TRUE(door->IsClosed());
  EXPECT_EQ(Heard(Bell()), 0);
  Tap(DoorLeaf());  // a plain door now: the tap opens it
  Seconds(1.5f);
  EXPECT_TRUE(door->IsOpen());
  EXPECT_EQ(Heard(Bell()), 0);
}

}  // namespace
