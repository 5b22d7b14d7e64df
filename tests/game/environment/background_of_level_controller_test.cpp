// Level backgrounds on a real level with the build's rasterised room 1 pictures: the size and scale a device
// gets, the root's one-entry cache that a restart reuses, and a picture the build does not have.
#include "game/environment/background_of_level_controller.h"

#include <string>

#include <gtest/gtest.h>

#include "engine/render/sprite_renderer.h"
#include "game/shell/init_game.h"
#include "tests/game/level/level_scene_fixture.h"
#include "tests/game/log_capture.h"

using game::BackgroundOfLevelController;
using game::InitGame;
using level_test::LevelRun;

namespace {

// Hands out the texture's address, so that two calls can show whether the same texture is in use.
// Null means the renderer has no sprite; the object itself must exist.
const engine::Texture* TextureOf(LevelRun& run, const std::string& object) {
  const engine::SpriteRef& sprite = run.Find(object)->GetComponent<engine::SpriteRenderer>()->sprite();
  return sprite ? sprite->texture.get() : nullptr;
}

TEST(BackgroundOfLevelControllerTest, APictureForTheDeviceIsLoadedOnceAndARestartReusesIt) {
  struct Case {
    const char* name;
    int screenWidth, screenHeight;
    const char* folder;
    int texels;
    float scale;
  };
  // Both cases cover the same extent: 1024 texels at 1.72 and 512 at 3.44 both come to 1761.28, so
  // the low device's half-size picture is drawn at twice the scale.
  const Case cases[] = {
      {"full-size screen", 1920, 1080, "backs/", 1024, 1.72f},
      {"low device", 800, 600, "backsLow/", 512, 3.44f},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    testing_support::HarnessOptions options;
    options.app.screenWidth = c.screenWidth;
    options.app.screenHeight = c.screenHeight;
    // The empty spec leaves the backgrounds to the fixture's defaults, which have to be the
    // room1_night and room1_day looked up below.
    LevelRun run({{"1-1", {}}}, "1-1", options);
    ASSERT_TRUE(run.started());
    for (const char* object : {"room1_night", "room1_day"}) {
      SCOPED_TRACE(object);
      auto* back = run.Find(object)->GetComponent<BackgroundOfLevelController>();
      // Only the end of the path is compared, so the folder it starts from is left open. The slash
      // in the folder keeps the cases apart: a path ending in backsLow/room1_night.png does not
      // match backs/room1_night.png.
      EXPECT_TRUE(back->pathToPicBack.ends_with(std::string(c.folder) + object + ".png")) << back->pathToPicBack;
      ASSERT_NE(back->textureTemp, nullptr);
      EXPECT_EQ(back->textureTemp->region().w, c.texels);
      EXPECT_EQ(back->textureTemp->region().h, c.texels);
      EXPECT_EQ(run.Find(object)->transform().localScale().x, c.scale);
      EXPECT_EQ(TextureOf(run, object), back->textureTemp->texture.get()) << "the picture is shown";
    }
    InitGame* root = InitGame::Instance.get();
    EXPECT_EQ(root->loadedBackOfLevelName, "room1_night");
    EXPECT_EQ(root->loadedBackOfLevelDayName, "room1_day");
    // Taken before the restart, for comparison by address with what the new level's objects show.
    const engine::Texture* night = TextureOf(run, "room1_night");
    const engine::Texture* day = TextureOf(run, "room1_day");

    // This reference turns empty when the old object is destroyed. Waiting for that first keeps
    // the old level from being taken for the restarted one, and makes the lookups afterwards find
    // the new objects.
    engine::Ref<engine::SceneObject> before = run.Find("room1_night");
    run.level()->ResetLevelHandler();
    ASSERT_TRUE(run.StepUntil([&] { return !before; }, 60));
    ASSERT_TRUE(run.WaitForLevel("1-1"));
    EXPECT_EQ(TextureOf(run, "room1_night"), night) << "the file is not read again";
    EXPECT_EQ(TextureOf(run, "room1_day"), day);
  }
}

TEST(BackgroundOfLevelControllerTest, APictureTheBuildLacksIsReportedAndNotRemembered) {
  test::LogCapture log;
  // Only the night picture is named here; the day picture stays the default, which shows that one
  // failed load does not spoil the other.
  LevelRun run({{"1-1", {.night = "nosuch_night"}}}, "1-1");
  ASSERT_TRUE(run.started());
  // The whole list of errors is searched, so the test does not depend on how many are logged or in
  // what order.
  bool named = false;
  for (const auto& e : log.errors())
    named = named || e.find("backs/nosuch_night.png") != std::string::npos;
  EXPECT_TRUE(named) << "the error names the missing file";
  // The object and its renderer are still made for the missing picture; just the sprite stays
  // null.
  EXPECT_EQ(run.Find("nosuch_night")->GetComponent<engine::SpriteRenderer>()->sprite(), nullptr);
  EXPECT_EQ(InitGame::Instance->loadedBackOfLevelName, "");
  EXPECT_EQ(InitGame::Instance->loadedBackOfLevelDayName, "room1_day") << "the day picture loads as ever";
}

}  // namespace
