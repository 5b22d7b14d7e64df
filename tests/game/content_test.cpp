// Every scene of the build's list loads with the game's own components: a broken scene file fails here, not in
// front of a player.
#include <gtest/gtest.h>

#include "engine/core/content_error.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_manager.h"
#include "tests/support/engine_harness.h"

TEST(ContentTest, EverySceneOfTheBuildLoads) {
  testing_support::EngineHarness h;
  const auto& scenes = h.engine().scenes().buildScenes();
  ASSERT_FALSE(scenes.empty());
  EXPECT_EQ(scenes.front().name, "_boot");
  for (const auto& scene : scenes) {
    try {
      h.engine().loader().CheckScene(scene.file);
    } catch (const engine::ContentError& e) {
      ADD_FAILURE() << e.what();
    }
  }
}
