/*
 * Writes a small scene file, loads it and checks that its SpriteMask component comes back with the
 * values the JSON gave it.
 */
#include "engine/render/sprite_mask.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/loop/runtime.h"
#include "engine/object/game_object.h"
#include "engine/register_engine_types.h"
#include "engine/scene/scene_manager.h"
#include "tests/engine/platform/test_support.h"

using namespace engine;

namespace {

TEST(SpriteMask, ASceneThatNamesOneLoadsWithItsFields) {
  RegisterEngineTypes();
  Runtime runtime{RuntimeOptions{0.02f}};
  test_support::TempDir dir;
  // The stream is a temporary, so it is flushed and closed at the end of this statement, before
  // the scene is loaded from the file.
  std::ofstream(dir / "hole.scene.json") << R"({"type": "Scene", "objects": [
    {"id": 1, "name": "Hole", "components": [
      {"type": "SpriteMask", "alphaCutoff": 0.5, "isCustomRangeActive": true, "frontSortingOrder": 4,
       "backSortingLayerID": 2, "backSortingOrder": -3, "sortingOrder": 7}]}]})";
  ASSERT_EQ(SceneManager::LoadSceneFileNow(dir / "hole.scene.json", "hole"), "");
  GameObject* hole = runtime.FindGameObject("Hole");
  ASSERT_NE(hole, nullptr);
  const auto* mask = hole->GetComponent<SpriteMask>();
  ASSERT_NE(mask, nullptr);
  EXPECT_FLOAT_EQ(mask->alphaCutoff, 0.5f);
  EXPECT_TRUE(mask->isCustomRangeActive);
  EXPECT_EQ(mask->frontSortingOrder, 4);
  EXPECT_EQ(mask->backSortingLayerID, 2);
  EXPECT_EQ(mask->backSortingOrder, -3);
  EXPECT_EQ(mask->sortingOrder(), 7);
  // The JSON names no sprite and the test runs no frame, so the mask has nothing to show.
  EXPECT_EQ(mask->sprite(), nullptr);
  EXPECT_FALSE(mask->isVisible());
}

}  // namespace
