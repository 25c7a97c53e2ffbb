// The game root answers for its room by type: a scene's room, set in the scene file, is reached
// through the accessor of its own kind and no other.
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "app/host/game_types.h"
#include "core/game/game.h"
#include "engine/loop/runtime.h"
#include "engine/scene/scene_manager.h"
#include "rooms/basement/basement_rooms.h"
#include "rooms/kitchen/kitchen_rooms.h"
#include "rooms/topfloor/topfloor_rooms.h"
#include "tests/support/game_sandbox.h"

using namespace zanthe;

namespace {

using Accessor = Room* (*)(const Game&);

// Pairs a component type name, spelled as a scene file spells it, with the accessor that should
// answer for that type. The name also serves as the expected GetType().name().
struct Kind {
  const char* type;
  Accessor accessor;
};

// The explicit Room* return type makes each lambda match Accessor, so that accessors returning
// different room classes fit in one table. None of them captures anything, which is what lets them
// convert to plain function pointers.
const Kind kKinds[] = {
    {"Kitchen", [](const Game& g) -> Room* { return g.kitchenRoom(); }},
    {"KitchenCorridor", [](const Game& g) -> Room* { return g.kitchenCorridor(); }},
    {"TopFloor", [](const Game& g) -> Room* { return g.topFloor(); }},
    {"TopFloorCorridor", [](const Game& g) -> Room* { return g.topFloorCorridor(); }},
    {"Basement", [](const Game& g) -> Room* { return g.basement(); }},
    {"BasementElevator", [](const Game& g) -> Room* { return g.basementElevator(); }},
};

class TypedRoomReferences : public ::testing::Test {
 protected:
  // Registration comes before any test body loads a scene that names these types.
  TypedRoomReferences() { app::RegisterGameTypes(); }
  ~TypedRoomReferences() override { runtime.Shutdown(); }

  // Loads a scene of a game root and, unless `roomType` is empty, one room of that type.
  Game* LoadSceneWithRoom(const std::string& roomType) {
    // Component id 20 ties the two fragments together: the room carries it and currentRoom refers
    // to it. For an empty type both fragments are empty and the scene holds the Game object alone.
    const std::string room = roomType.empty() ? "" : R"(, {"id": 2, "name": "Room", "components": [{"type": ")" +
                                                         roomType + R"(", "id": 20}]})";
    const std::string ref = roomType.empty() ? "" : R"(, "currentRoom": {"ref": 20})";
    const std::string path = (sandbox.dataDir() / (roomType + "room.scene.json")).string();
    // The stream is a temporary, so it is flushed and closed at the end of this statement, before
    // the scene is loaded from the same path.
    std::ofstream(path) << R"({"type": "Scene", "objects": [{"id": 1, "name": "Game", "components": [{"type": "Game")"
                        << ref << "}]}" << room << "]}";
    const std::string error = engine::SceneManager::LoadSceneFileNow(path, roomType + "room");
    // A fatal assertion cannot be used in a function that returns a value, so a failed load is
    // only recorded here and the callers check the returned pointer.
    EXPECT_EQ(error, "");
    runtime.Frame(0.02f);
    return Game::Instance();
  }

  // Members are destroyed in reverse order: scenes goes before the runtime it was built with, and
  // the sandbox goes last.
  testing_support::GameSandbox sandbox{"typed-rooms"};
  engine::Runtime runtime;
  engine::SceneManager scenes{runtime, {}};
};

}  // namespace

TEST_F(TypedRoomReferences, OnlyTheAccessorOfTheScenesRoomKindAnswers) {
  for (const Kind& kind : kKinds) {
    Game* game = LoadSceneWithRoom(kind.type);
    ASSERT_NE(game, nullptr) << kind.type;
    Room* room = game->currentRoom.Get();
    ASSERT_NE(room, nullptr) << kind.type;
    EXPECT_EQ(room->GetType().name(), std::string(kind.type));
    EXPECT_EQ(game->CurrentRoomAs<Room>(), room) << "every room is a Room";
    for (const Kind& other : kKinds) {
      // Entries are compared by address, so in each row of six checks exactly one expects the room
      // and five expect null.
      EXPECT_EQ(other.accessor(*game), &other == &kind ? room : nullptr) << kind.type << " asked as " << other.type;
    }
  }
}

TEST_F(TypedRoomReferences, ASceneWithoutARoomAnswersNoneForEveryKind) {
  Game* game = LoadSceneWithRoom("");
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->CurrentRoomAs<Room>(), nullptr);
  for (const Kind& kind : kKinds) EXPECT_EQ(kind.accessor(*game), nullptr) << kind.type;
}

TEST_F(TypedRoomReferences, ADestroyedRoomReadsEmpty) {
  Game* game = LoadSceneWithRoom("Kitchen");
  ASSERT_NE(game->kitchenRoom(), nullptr);
  // No frame runs between this call and the next check, so the reference has to read empty as soon
  // as the object is marked, not when a later frame clears it away.
  engine::Object::Destroy(game->kitchenRoom()->gameObject());
  EXPECT_EQ(game->kitchenRoom(), nullptr) << "at once, before the object is freed";
  runtime.Frame(0.02f);
  EXPECT_EQ(game->CurrentRoomAs<Room>(), nullptr);
}
