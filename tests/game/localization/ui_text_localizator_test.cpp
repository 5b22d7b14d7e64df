// Labels that translate themselves: the key placed in the scene becomes the entry's text, with the entry's
// line spacing and alternative font, on creation and again when asked after a language change.
#include "game/localization/ui_text_localizator.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/game.h"
#include "game/localization/localization.h"
#include "tests/support/engine_harness.h"

namespace fs = std::filesystem;
using engine::FontFace;
using testing_support::EngineHarness;
using testing_support::HarnessOptions;
using testing_support::TempDir;

namespace {

// Two languages of our own beside the real English: the device speaks German.
constexpr const char* kGerman = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <loc name="_loc_consentOk" text="Los!"/>
  <loc name="_loc_title" text="Guten Abendjopajopaim Turm" lineSpace="1.4" arial=""/>
  <loc name="_loc_plain" text="Schlicht"/>
</root>)";
constexpr const char* kFrench = R"(<?xml version="1.0" encoding="utf-8"?>
<root>
  <loc name="_loc_title" text="Bonsoir"/>
  <loc name="_loc_plain" text="Simple" lineSpace="0.9"/>
</root>)";

class UITextLocalizatorTest : public ::testing::Test {
 protected:
  static HarnessOptions Options(const fs::path& content) {
    HarnessOptions options;
    options.content = content;
    options.app.systemLanguage = "German";
    return options;
  }

  UITextLocalizatorTest() : content_(PrepareContent(temp_)), harness_(Options(content_)) {}

  static fs::path PrepareContent(const TempDir& temp) {
    fs::path content = temp.path() / "content";
    fs::copy(GRUMBLENOOK_CONTENT_DIR, content, fs::copy_options::recursive);
    std::ofstream(content / "localization" / "German.xml") << kGerman;
    std::ofstream(content / "localization" / "French.xml") << kFrench;
    return content;
  }

  void SetUp() override {
    ASSERT_TRUE(game::StartRun(harness_.engine(), {}, std::nullopt));
    ASSERT_TRUE(harness_.StepUntil([&] { return harness_.engine().scenes().activeSceneName() == "_GDPR"; }, 5));
    ASSERT_EQ(game::Utils::appLanguage(), "German");
  }

  // The language table outlives the engine: leave the game's own English behind for the tests that follow.
  void TearDown() override { game::Utils::InitLocalizationData("English"); }

  // A label placed in a scene with its key as its text and its own spacing, then the localizator added.
  engine::Text& MakeLabel(const std::string& key, float ownSpacing = 0.8f) {
    engine::SceneObject& o = harness_.engine().world().CreateObject("Label");
    o.AddComponent<engine::RectTransform>().sizeDelta = {600, 200};
    auto& text = o.AddComponent<engine::Text>();
    text.text = key;
    text.lineSpacing = ownSpacing;
    o.AddComponent<game::UITextLocalizator>();
    return text;
  }

  TempDir temp_;
  fs::path content_;
  EngineHarness harness_;
};

TEST_F(UITextLocalizatorTest, ALabelShowsItsEntryWithTheEntrysSpacingAndFontOnCreation) {
  struct Case {
    const char* key;
    const char* text;
    float spacing;
    FontFace font;
  };
  const Case cases[] = {
      {"_loc_title", "Guten Abend\nim Turm", 1.4f, FontFace::Alternative},
      {"_loc_plain", "Schlicht", 0.8f, FontFace::Main},        // no spacing in the entry: the label's own
      {"_loc_nowhere", "_loc_nowhere", 0.8f, FontFace::Main},  // no entry: the key itself
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.key);
    engine::Text& label = MakeLabel(c.key);
    EXPECT_EQ(label.text, c.text);
    EXPECT_FLOAT_EQ(label.lineSpacing, c.spacing);
    EXPECT_EQ(label.font, c.font);
    EXPECT_EQ(label.object().GetComponent<game::UITextLocalizator>()->oldText, c.key);
  }

  // A label of a scene file, woken by the scene load.
  engine::SceneObject* ok = harness_.engine().world().Find("ConsentScreen");
  ASSERT_NE(ok, nullptr);
  ok = ok->FindChild("Panel")->FindChild("OkButton")->FindChild("Label");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->GetComponent<engine::Text>()->text, "Los!");
}

TEST_F(UITextLocalizatorTest, AfterALanguageChangeOnlyLabelsAskedAgainFollowAndNothingIsGivenBack) {
  engine::Text& asked = MakeLabel("_loc_title");
  engine::Text& left = MakeLabel("_loc_title");
  engine::Text& plain = MakeLabel("_loc_plain");
  ASSERT_EQ(asked.font, FontFace::Alternative);

  game::Utils::InitLocalizationData("French");
  for (engine::Text* label : {&asked, &plain})
    label->object().GetComponent<game::UITextLocalizator>()->Localize();

  // Translated again from the key kept at creation, not from the German text now on the label.
  EXPECT_EQ(asked.text, "Bonsoir");
  // French has neither spacing nor font for this entry: the German ones stay.
  EXPECT_FLOAT_EQ(asked.lineSpacing, 1.4f);
  EXPECT_EQ(asked.font, FontFace::Alternative);
  EXPECT_EQ(plain.text, "Simple");
  EXPECT_FLOAT_EQ(plain.lineSpacing, 0.9f);
  EXPECT_EQ(left.text, "Guten Abend\nim Turm") << "a label not asked again keeps its language";
}

}  // namespace
