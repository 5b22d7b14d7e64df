// The texts that say the build ends here, in every language, as the player sees them on the real screens: the
// "more levels are coming" box and its button, a level tile and a room page that are coming soon. Each must fit the
// box it is drawn in, and no word may be cut in two (only Chinese and Japanese text may break between characters). A
// translation that is too long shows up here, not first on a player's screen.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/text_layout.h"
#include "game/game.h"
#include "game/localization/localization.h"
#include "game/menus/level_selector_controller.h"
#include "game/menus/message_box_controller.h"
#include "game/shell/game_manager.h"
#include "game/shell/utils.h"
#include "tests/game/menus/text_fit.h"
#include "tests/support/engine_harness.h"

namespace {

using text_fit::FitsUncut;

class ComingSoonTextsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game::StartRun(engine(), {}, std::nullopt));
    ASSERT_TRUE(harness_.StepUntil([&] { return engine().scenes().activeSceneName() == "_GDPR"; }, 5));
  }
  engine::Engine& engine() { return harness_.engine(); }

  void Open(const std::string& scene) {
    engine().scenes().Load(scene);
    ASSERT_TRUE(harness_.StepUntil([&] { return engine().scenes().activeSceneName() == scene; }, 5));
    harness_.Step(2);  // Start, then a laid-out canvas
  }
  engine::Text* Label(const std::string& name) {
    engine::SceneObject* o = engine().world().Find(name);
    return o ? o->GetComponent<engine::Text>() : nullptr;
  }

  testing_support::EngineHarness harness_;
};

TEST_F(ComingSoonTextsTest, EveryLanguageFitsItsBoxesWithoutCuttingAWord) {
  for (int i = 0; i < game::kLanguageCount; ++i) {
    const std::string_view language = game::LanguageName(static_cast<game::LanguagesList>(i));
    SCOPED_TRACE(std::string(language));
    game::Utils::InitLocalizationData(language);
    const std::string soon = game::Utils::GetLocalizedString("_loc_comingSoon").text;

    // The tile after room 1's last level of this build is coming soon; no other room has any levels.
    game::LevelSelectorController::room = 1;
    Open("_levelSelector");
    const int built = game::Utils::CountLevels(engine().scenes().buildScenes()).roomsWithLevelCount[1];
    engine::SceneObject* tile = engine().world().Find(std::to_string(built + 1));
    ASSERT_NE(tile, nullptr);
    engine::Text* tileLabel = tile->FindChild("Coming")->GetComponent<engine::Text>();
    EXPECT_EQ(tileLabel->text, soon);
    EXPECT_TRUE(FitsUncut(*tileLabel)) << "level tile";

    // The first room the build has no levels for (rooms grow levels one by one) shows its page as coming soon.
    int unbuilt = 2;
    while (game::GameManager::RoomInBuild(unbuilt))
      ++unbuilt;
    Open("_roomSelector");
    engine::SceneObject* page = engine().world().Find(std::to_string(unbuilt));
    ASSERT_NE(page, nullptr);
    engine::Text* pageLabel = page->FindChild("ComingSoon")->GetComponent<engine::Text>();
    EXPECT_EQ(pageLabel->text, soon);
    EXPECT_TRUE(FitsUncut(*pageLabel)) << "room page";

    game::GameManager::Instance().TellLevelsComing([] {});
    harness_.Step(2);
    engine::Text* message = Label("Message");
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->text, game::Utils::GetLocalizedString("_loc_moreLevelsComing").text);
    EXPECT_TRUE(FitsUncut(*message)) << "the box's message";
    engine::Text* ok = engine().world().Find("OkButton")->FindChild("Label")->GetComponent<engine::Text>();
    EXPECT_TRUE(FitsUncut(*ok)) << "the box's button";
  }
}

}  // namespace
