// Every text of the menus and of the panels over them, in every language, on the real screens and templates: each
// stays whole inside its own box, shrunk where a translation is long but never cut short and never over an edge.
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/io/key_value_store.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/text.h"
#include "game/game.h"
#include "game/localization/localization.h"
#include "game/shell/constants.h"
#include "tests/game/menus/text_fit.h"
#include "tests/support/engine_harness.h"

namespace {

class MenuTextsTest : public ::testing::Test {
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

  // Every label shown now; its scene or panel is named in the failure.
  void ExpectEveryShownLabelFits(const std::string& where) {
    int labels = 0;
    for (engine::Text* label : engine().world().FindObjectsOfType<engine::Text>()) {
      if (!label->object().activeInHierarchy() || label->text.empty()) continue;
      ++labels;
      EXPECT_TRUE(text_fit::FitsUncut(*label)) << where;
    }
    EXPECT_GT(labels, 0) << where << " shows no text";
  }

  testing_support::EngineHarness harness_;
};

TEST_F(MenuTextsTest, EveryLabelOfTheMenusAndTheirPanelsFitsItsBoxInEveryLanguage) {
  // The Eliminator button is offered, so its label is measured too.
  engine().store().SetInt(game::Constants::ELIMINATTOR_WAS_OPENED, 1);
  const std::vector<std::string> panels = {"optionsPanel", "winPanel", "pauseMenu", "quitGameMessage",
                                           "stuckMessageBox"};
  for (int i = 0; i < game::kLanguageCount; ++i) {
    const std::string language(game::LanguageName(static_cast<game::LanguagesList>(i)));
    SCOPED_TRACE(language);
    game::Utils::InitLocalizationData(language);
    for (const char* scene : {"_GDPR", "_mainMenu", "_roomSelector", "_levelSelector"}) {
      Open(scene);
      ExpectEveryShownLabelFits(scene);
    }
    // The panels, one at a time over the menu.
    for (const std::string& panel : panels) {
      engine::SceneObject* o = engine().Instantiate(engine::TemplateRef{panel});
      ASSERT_NE(o, nullptr) << panel;
      harness_.Step(2);
      ExpectEveryShownLabelFits("the menu under " + panel);
      engine().Destroy(o);
      harness_.Step();
    }
  }
}

}  // namespace
