#include <gtest/gtest.h>

#include "core/game/game.h"
#include "engine/loop/runtime.h"
#include "engine/platform/application.h"
#include "rooms/basement/basement_rooms.h"
#include "rooms/kitchen/kitchen_rooms.h"
#include "rooms/topfloor/topfloor_rooms.h"

using namespace zanthe;

TEST(TypedRoomReferences, OnlyTheCurrentRoomsKindIsSet) {
  engine::Runtime runtime;
  engine::Application::SetIsPlaying(false);  // no save manager or setup: only the sorting
  Game* game = engine::GameObject::Create("Game")->AddComponent<Game>();
  struct Case {
    Room* room;
    engine::Handle<Room> Game::*slot;
  };
  Room* kitchenCorridor = engine::GameObject::Create("kc")->AddComponent<KitchenCorridor>();
  Room* kitchen = engine::GameObject::Create("k")->AddComponent<Kitchen>();
  Room* basement = engine::GameObject::Create("b")->AddComponent<Basement>();
  Room* elevator = engine::GameObject::Create("e")->AddComponent<BasementElevator>();
  Room* top = engine::GameObject::Create("t")->AddComponent<TopFloor>();
  Room* topCorridor = engine::GameObject::Create("tc")->AddComponent<TopFloorCorridor>();
  const Case cases[] = {{kitchenCorridor, &Game::kitchenCorridor}, {kitchen, &Game::kitchenRoom},
                        {basement, &Game::basement},               {elevator, &Game::basementElevator},
                        {top, &Game::topFloor},                    {topCorridor, &Game::topFloorCorridor}};
  engine::Handle<Room> Game::*all[] = {&Game::title,    &Game::lobby,           &Game::laboratoryRoom, &Game::laboratoryCorridor,
                                       &Game::kitchenRoom, &Game::kitchenCorridor, &Game::topFloor,   &Game::topFloorCorridor,
                                       &Game::basement, &Game::basementElevator};
  for (const Case& c : cases) {
    game->SetCurrentRoom(c.room);
    for (auto slot : all) EXPECT_EQ((game->*slot).Get(), slot == c.slot ? c.room : nullptr) << c.room->GetType().name();
  }
  game->SetCurrentRoom(nullptr);
  for (auto slot : all) EXPECT_EQ((game->*slot).Get(), nullptr);
  engine::Application::SetIsPlaying(true);
}
