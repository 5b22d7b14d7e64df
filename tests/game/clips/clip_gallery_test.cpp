// The clip gallery on the real content: every rig the build made is laid out, and the animated ones move.
#include "game/clips/clip_gallery.h"

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "game/clips/animation_movie_clip_controller.h"
#include "game/game.h"
#include "tests/support/engine_harness.h"

// Starts a run directly in the gallery scene, steps the engine until that scene is active, then
// checks the gallery's clip count against its own template list and counts the clip players still
// running.
TEST(ClipGalleryTest, EveryRigOfTheBuildIsShownAndTheAnimatedOnesPlay) {
  testing_support::EngineHarness h;
  ASSERT_TRUE(game::StartRun(h.engine(), {}, "_clipGallery"));
  ASSERT_TRUE(h.StepUntil([&] { return h.engine().scenes().activeSceneName() == "_clipGallery"; }, 10));
  h.Step(3);
  auto galleries = h.engine().world().FindObjectsOfType<game::ClipGallery>();
  // Must stop the test on failure, because front() on an empty list is undefined.
  ASSERT_EQ(galleries.size(), 1u);
  const game::ClipGallery& gallery = *galleries.front();
  const size_t rigs = gallery.RigTemplates().size();
  // Without this floor, the equality below would also pass with both sides at 0.
  EXPECT_GT(rigs, 40u) << "the first art set alone has more clips than that";
  EXPECT_EQ(gallery.clipCount(), rigs) << "every rig template instantiates";

  int playing = 0;
  for (auto* player : h.engine().world().FindObjectsOfType<game::AnimationMovieClipController>()) {
    // A play that has ended or been stopped has isPlaying false, so it is not counted.
    if (player->isPlaying) ++playing;
  }
  EXPECT_GE(playing, 10) << "the monsters, the cannon, the bombs and the explosion at least";
}
