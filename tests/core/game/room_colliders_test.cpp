/*
 * Asks one room controller for the closest point and the nearest ray hit, first with no boxes and
 * then with two unit boxes centred at x = 0 and x = 4.
 */
#include <gtest/gtest.h>

#include "core/game/room_markers.h"
#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/object/transform.h"
#include "engine/physics2d/box_collider2d.h"

using namespace zanthe;

TEST(RoomCollidersController, ClosestPointAndNearestRayHitOverColliderBoxes) {
  engine::Runtime runtime;
  auto makeBox = [](float x) {
    engine::GameObject* g = engine::GameObject::Create("wall");
    g->transform()->SetPosition({x, 0, 0});
    return g->AddComponent<engine::BoxCollider2D>();
  };
  auto* controller = engine::GameObject::Create("room")->AddComponent<RoomCollidersController>();
  EXPECT_EQ(controller->GetClosestPosition({5, 5, 5}), engine::Vector3::Zero()) << "no boxes: zero";
  engine::Vector3 hit;
  EXPECT_FALSE(controller->Raycast(engine::Ray({0, 0, -10}, {0, 0, 1}), hit));

  controller->colliders = {makeBox(0), makeBox(4)};
  // Called by hand, since this test runs no frame.
  controller->LateSetup();
  // The second box spans x 3.5 to 4.5 and y -0.5 to 0.5, so (4, 3, 0) drops straight down to y =
  // 0.5; the first box is farther off.
  const engine::Vector3 closest = controller->GetClosestPosition({4, 3, 0});
  EXPECT_NEAR(closest.x, 4.0f, 1e-4f);
  EXPECT_NEAR(closest.y, 0.5f, 1e-4f) << "top of the second unit box";
  ASSERT_TRUE(controller->Raycast(engine::Ray({-5, 0, 0}, {1, 0, 0}), hit));
  EXPECT_NEAR(hit.x, -0.5f, 1e-4f) << "the nearer box's face";
  ASSERT_TRUE(controller->Raycast(engine::Ray({0, 0, -10}, {0, 0, 1}), hit));
  EXPECT_NEAR(hit.z, -0.5f, 1e-4f) << "boxes are one unit deep";
}
