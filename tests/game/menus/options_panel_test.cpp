// The options panel over the real main menu: the switches (and the music they bring back), the language button's
// cycle, the back key and the contact button.
#include "game/menus/options_controller.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/io/key_value_store.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "game/game.h"
#include "game/localization/localization.h"
#include "game/menus/language_button.h"
#include "game/menus/main_menu_controller.h"
#include "game/menus/quit_game_message.h"
#include "game/shell/constants.h"
#include "game/shell/init_game.h"
#include "tests/game/log_capture.h"
#include "tests/support/engine_harness.h"
#include "tests/support/test_files.h"

using game::MainMenuController;
using game::OptionsController;
using game::Constants::ENABLED_COLOR;
using game::Constants::HALF_ENABLED_COLOR;
using testing_support::EngineHarness;
using testing_support::HarnessOptions;
using testing_support::TempDir;

namespace {

using testing_support::kSecond;

// How many logged lines contain the text.
int Count(const test::LogCapture& log, const std::string& part) {
  // Counts lines rather than occurrences: a line that holds the text twice still adds one.
  int n = 0;
  for (const auto& line : log.lines())
    n += line.find(part) != std::string::npos ? 1 : 0;
  return n;
}

// Each test makes its own harness, because the language tests have to hand it a different content
// folder before the engine exists. OpenOptions then brings that engine to the same starting point:
// menu started, panel open and at rest.
class OptionsPanelTest : public ::testing::Test {
 protected:
  // The flag is static and outlives the harness, so a test that left it on would turn the next
  // test in this process into a prison build. TearDown also runs after a failed ASSERT, which a
  // reset at the end of the test body would not.
  void TearDown() override { game::InitGame::forcePrisonBuild = false; }

  // The menu with the store as an earlier run left it, then the options panel opened and settled.
  OptionsController& OpenOptions(EngineHarness& h, const std::function<void(engine::KeyValueStore&)>& prepare = {}) {
    // The checks here are EXPECT and not ASSERT because the function returns a reference, and
    // ASSERT compiles only in functions returning void.
    EXPECT_TRUE(game::StartRun(h.engine(), {}, std::string("_mainMenu")));
    EXPECT_TRUE(h.StepUntil([&] { return MainMenuController::instance && MainMenuController::instance->started(); },
                            kSecond));
    // The preparation needs a running game, since it may touch InitGame::Instance as well as the
    // store. The menu is therefore loaded a second time afterwards, so that it starts with the
    // prepared state already in place.
    if (prepare) {
      prepare(h.engine().store());
      h.engine().store().Save();
      h.engine().scenes().LoadNow("_mainMenu");
      EXPECT_TRUE(h.StepUntil([&] { return MainMenuController::instance && MainMenuController::instance->started(); },
                              kSecond));
    }
    // Taken only after the possible reload: a pointer to the first menu would be left pointing at
    // an object of the replaced scene.
    menu_ = MainMenuController::instance.get();
    Click(h, "Options");
    // The instance is tested first, as the other two conditions read through it. Waiting for the
    // slide to end as well means later clicks meet the panel at its resting place.
    EXPECT_TRUE(h.StepUntil(
        [&] {
          return OptionsController::instance && OptionsController::instance->started() &&
                 !OptionsController::instance->sliding();
        },
        2 * kSecond));
    return *OptionsController::instance.get();
  }

  static void Click(EngineHarness& h, const std::string& ui) { h.ClickUi(ui); }

  // A switch shows its state twice, by its colour and by an "off" child that is active exactly
  // when the setting is off. Both are checked, so that they cannot drift apart.
  static void ExpectShows(const engine::Image& button, bool on) {
    EXPECT_EQ(button.color(), on ? ENABLED_COLOR : HALF_ENABLED_COLOR) << button.object().name();
    EXPECT_EQ(button.object().FindChild("off")->activeSelf(), !on) << button.object().name();
  }

  // Borrowed from the scene and null until OpenOptions has run; it must not be used after another
  // scene load.
  MainMenuController* menu_ = nullptr;
};

TEST_F(OptionsPanelTest, SwitchesShowTheStoredSettingsAndToggleAndSaveThem) {
  EngineHarness h;
  // The two settings are stored with opposite values, so a panel that ignored the store and drew
  // both switches alike would fail on one of them.
  OptionsController& panel = OpenOptions(h, [](engine::KeyValueStore& store) {
    store.SetInt(game::Constants::MUSIC_SETTING_KEY, 0);
    store.SetInt(game::Constants::SOUND_SETTING_KEY, 1);
  });
  ExpectShows(*panel.musicButton.get(), false);
  ExpectShows(*panel.soundButton.get(), true);

  struct Case {
    const char* ui;
    const char* key;
    engine::Image* button;
    bool startsOn;
  };
  // startsOn has to repeat the values stored above, because the expected result of each click is
  // worked out from it.
  const Case cases[] = {{"Music", game::Constants::MUSIC_SETTING_KEY, panel.musicButton.get(), false},
                        {"Sound", game::Constants::SOUND_SETTING_KEY, panel.soundButton.get(), true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.ui);
    // Two clicks per switch, there and back: Music goes on then off, Sound off then on. Each
    // therefore ends at its stored value.
    for (bool on : {!c.startsOn, c.startsOn}) {
      Click(h, c.ui);
      ExpectShows(*c.button, on);
      // A second store is opened on the file after every click, so the value read is what reached
      // the disk and not what the running store holds in memory.
      engine::KeyValueStore onDisk(h.dataDir() / "prefs.sqlite");
      EXPECT_EQ(onDisk.GetInt(c.key), on ? 1 : 0) << "the switch saves the store";
    }
  }
  // Music started off and was clicked twice, so off is the state the game itself must have ended
  // in.
  EXPECT_EQ(game::InitGame::Instance->musicOn, false) << "and the setting is applied";
}

TEST_F(OptionsPanelTest, MusicSwitchedOffAndOnPlaysAgainOverAMenuReachedFromAWin) {
  EngineHarness h;
  OptionsController& panel = OpenOptions(h, [](engine::KeyValueStore&) {
    // A won level keeps the music from restarting until the next screen; the menu is the next screen here.
    game::InitGame::Instance->dontStartMusicWhenValidation = true;
  });
  engine::AudioSource* music = game::InitGame::Instance->musicAS.get();
  // Without music already playing, the silence after the first click would prove nothing about the
  // switch.
  ASSERT_TRUE(music->isPlaying());
  Click(h, "Music");
  EXPECT_FALSE(music->isPlaying());
  Click(h, "Music");
  EXPECT_TRUE(music->isPlaying()) << "the menu must not stay silent";
  ExpectShows(*panel.musicButton.get(), true);
}

TEST_F(OptionsPanelTest, BackKeyClosesThePanelThroughTheMenuWithoutOpeningTheQuitPrompt) {
  EngineHarness h;
  OptionsController& panel = OpenOptions(h);
  // Any non-zero count would do: the zero expected below can then come only from a reset.
  menu_->debugEnablerPressCount = 3;
  h.engine().input().KeyDown("Escape");
  // One frame is enough for the menu to let go of the panel, while the panel object itself is
  // still sliding out. That is why the panel can still be asked about its buttons below.
  h.Step();
  EXPECT_EQ(menu_->_optionsPanel.get(), nullptr) << "the menu heard the panel close";
  EXPECT_EQ(menu_->debugEnablerPressCount, 0) << "and tested its debug unlock";
  EXPECT_FALSE(panel.buttonsActive()) << "a closing panel takes no more presses";
  // From here on the panel reference is dead, and only the world and the menu are used.
  ASSERT_TRUE(h.StepUntil([&] { return !OptionsController::instance; }, 2 * kSecond)) << "slid out and destroyed";
  EXPECT_TRUE(h.engine().world().FindObjectsOfType<game::QuitGameMessage>().empty())
      << "the key that closed the options must not also ask to quit";

  // The second press also gives the empty result above its meaning, by showing that the key does
  // bring up a prompt when no panel takes it.
  h.engine().input().KeyDown("Escape");
  h.Step();
  EXPECT_EQ(h.engine().world().FindObjectsOfType<game::QuitGameMessage>().size(), 1u)
      << "with the panel gone the back key is the menu's again";
}

TEST_F(OptionsPanelTest, ContactOpensOnlyAMailtoOfAPlainSupportAddressAndNothingInThePrisonBuild) {
  EngineHarness h;
  OptionsController& panel = OpenOptions(h);
  test::LogCapture log;
  // The first address goes through a real click, which proves the wiring. The cases below call
  // Mailto directly, so that they can swap the address.
  Click(h, "Contact");
  EXPECT_EQ(Count(log, "open address: mailto:support@grumblenook.example"), 1) << "the template's address";

  struct Case {
    const char* email;
    bool prison;
    bool opened;
  };
  // The first two rows share one good address, so only the build decides between them. The others
  // each break the plain form in one way: a query that would add a second recipient, a web
  // address, a space, nothing at all, two at signs, and no name before the sign.
  const Case cases[] = {
      {"help@grumblenook.example", false, true},    {"help@grumblenook.example", true, false},
      {"a@b.example?cc=c@d.example", false, false}, {"https://grumblenook.example", false, false},
      {"a b@grumblenook.example", false, false},    {"", false, false},
      {"a@b@grumblenook.example", false, false},    {"@grumblenook.example", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.email);
    // Cleared for each case, otherwise the counts would include lines from the cases before.
    log.clear();
    game::InitGame::forcePrisonBuild = c.prison;
    panel._email = c.email;
    panel.Mailto();
    // Only the prefix is counted, so opening any address at all, even an altered one, fails a case
    // that expects none.
    EXPECT_EQ(Count(log, "open address:"), c.opened ? 1 : 0);
    if (!c.opened && !c.prison) {
      EXPECT_EQ(Count(log, "is not a plain e-mail address"), 1) << "a bad address is named";
    }
  }
}

// The real content with English and a small second language only, so that a change of language shows in the texts
// and every other language falls back to English. The second file is written into the copy's own folder: writing
// it through a link to the real one would overwrite the shipped translation.
class ContentWithSecondLanguage {
 public:
  ContentWithSecondLanguage() {
    namespace fs = std::filesystem;
    const fs::path real = GRUMBLENOOK_CONTENT_DIR;
    for (const auto& entry : fs::directory_iterator(real)) {
      if (entry.path().filename() != "localization")
        fs::create_directory_symlink(entry.path(), dir_.path() / entry.path().filename());
    }
    fs::create_directory(dir_.path() / "localization");
    fs::create_symlink(real / "localization" / "English.xml", dir_.path() / "localization" / "English.xml");
    // The stream is a temporary, so the file is flushed and closed at the end of this statement,
    // before an engine can read it. It translates just two texts: the button's caption and the
    // panel's title.
    std::ofstream(dir_.path() / "localization" / "Russian.xml")
        << R"(<localization><loc name="_loc_language" text="Yazyk"/><loc name="_loc_options" text="Nastroyki"/>)"
        << "</localization>\n";
  }
  const std::filesystem::path& path() const { return dir_.path(); }

 private:
  TempDir dir_;
};

TEST_F(OptionsPanelTest, LanguageButtonCyclesInOrderWrapsStoresTheChoiceAndRelabelsOnlyItsCaption) {
  // Declared before the harness, so it is destroyed after it: the folder's owner outlives the
  // engine that reads from it.
  ContentWithSecondLanguage content;
  HarnessOptions options;
  options.content = content.path();
  EngineHarness h(options);
  OptionsController& panel = OpenOptions(h);
  auto* button = panel.object().GetComponentInChildren<game::LanguageButton>();
  ASSERT_NE(button, nullptr);
  // One flag per language, at the language's own index. The lambda below indexes by that count, so
  // a mismatch has to stop the test here.
  ASSERT_EQ(button->_flags.size(), static_cast<size_t>(game::kLanguageCount));
  const engine::Text& caption = *button->_text.get();
  const engine::Text& title =
      *panel.object().FindChild("Move")->FindChild("Panel")->FindChild("Title")->GetComponent<engine::Text>();
  // Returns the indices of all active flags, so comparing with a one-element list checks both that
  // the right flag is shown and that the others are hidden.
  const auto shownFlags = [&] {
    std::vector<int> shown;
    for (int i = 0; i < game::kLanguageCount; ++i)
      if (button->_flags[static_cast<size_t>(i)]->object().activeSelf()) shown.push_back(i);
    return shown;
  };
  EXPECT_EQ(shownFlags(), std::vector<int>{0}) << "English is loaded";
  EXPECT_EQ(caption.text, "Language");

  Click(h, "Language");
  EXPECT_EQ(game::Utils::appLanguage(), "Russian");
  EXPECT_EQ(caption.text, "Yazyk") << "the button translates its own caption";
  EXPECT_EQ(title.text, "Options") << "other labels keep their text until the panel is made again";
  EXPECT_EQ(shownFlags(), std::vector<int>{1});
  EXPECT_EQ(engine::KeyValueStore(h.dataDir() / "prefs.sqlite").GetInt(game::Constants::LANGUAGE_CHOOSEN_KEY), 1);

  // The click above reached index 1, so the direct calls carry on from 2. Flag and stored index
  // follow the choice even where no file exists for it; only the loaded language falls back.
  for (int index = 2; index < game::kLanguageCount; ++index) {
    button->ChangeLanguage();
    EXPECT_EQ(shownFlags(), std::vector<int>{index});
    EXPECT_EQ(h.engine().store().GetInt(game::Constants::LANGUAGE_CHOOSEN_KEY), index);
  }
  EXPECT_EQ(game::Utils::appLanguage(), "English") << "a language without a file falls back to English";
  EXPECT_EQ(caption.text, "Language");

  button->ChangeLanguage();  // from Portuguese, the last, back to the first
  EXPECT_EQ(shownFlags(), std::vector<int>{0});
  EXPECT_EQ(h.engine().store().GetInt(game::Constants::LANGUAGE_CHOOSEN_KEY), 0);

  // Moves to index 1 again, so that the new panel has to show something other than the first
  // language.
  button->ChangeLanguage();
  panel.CloseOptions();
  // The button, caption and title belong to the old panel and go with it, so everything below is
  // looked up afresh.
  ASSERT_TRUE(h.StepUntil([&] { return !OptionsController::instance; }, 2 * kSecond));
  Click(h, "Options");
  ASSERT_TRUE(
      h.StepUntil([&] { return OptionsController::instance && OptionsController::instance->started(); }, kSecond));
  auto* again = OptionsController::instance->object().GetComponentInChildren<game::LanguageButton>();
  EXPECT_EQ(again->_curIndex, 1) << "a new panel shows the loaded language";
  EXPECT_EQ(OptionsController::instance->object()
                .FindChild("Move")
                ->FindChild("Panel")
                ->FindChild("Title")
                ->GetComponent<engine::Text>()
                ->text,
            "Nastroyki")
      << "and its captions in it";
}

TEST_F(OptionsPanelTest, ConsentScreenLanguageButtonStartsOnTheStoredLanguage) {
  ContentWithSecondLanguage content;
  HarnessOptions options;
  options.content = content.path();
  EngineHarness h(options);
  ASSERT_TRUE(game::StartRun(h.engine(), {}, std::string("_GDPR")));
  h.Step();
  h.engine().store().SetInt(game::Constants::LANGUAGE_CHOOSEN_KEY, 1);
  game::Utils::LoadLocalizationData();  // as the next start-up does with the stored choice
  // The scene is loaded again after the language, because the test is about what a newly made
  // button shows.
  h.engine().scenes().LoadNow("_GDPR");
  h.Step(2);
  auto buttons = h.engine().world().FindObjectsOfType<game::LanguageButton>();
  ASSERT_EQ(buttons.size(), 1u);
  EXPECT_EQ(buttons[0]->_curIndex, 1);
  EXPECT_TRUE(buttons[0]->_flags[1]->object().activeSelf());
  EXPECT_FALSE(buttons[0]->_flags[0]->object().activeSelf());
  EXPECT_EQ(buttons[0]->_text->text, "Yazyk");
}

}  // namespace
