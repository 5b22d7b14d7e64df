// From launch to play on the real content, driven the way a player drives it: the OK button pressed through the
// pointer, the logo's own animation handing over, the black cover timing the way to the menu.
#include <memory>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <spdlog/sinks/ostream_sink.h>
#include <spdlog/spdlog.h>

#include "engine/core/engine.h"
#include "engine/io/key_value_store.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "game/game.h"
#include "game/shell/constants.h"
#include "game/shell/loading_screen_controller.h"
#include "game/shell/notification_center.h"
#include "tests/support/engine_harness.h"
#include "tests/support/test_files.h"

using testing_support::EngineHarness;
using testing_support::HarnessOptions;
using testing_support::TempDir;

namespace {

struct PlayHeard {
  int times = 0;
  void Handle(engine::SceneObject*) { ++times; }
};

std::string SceneOf(EngineHarness& h) {
  return h.engine().scenes().activeSceneName();
}

bool StepTo(EngineHarness& h, const std::string& scene, int maxFrames) {
  return h.StepUntil([&] { return SceneOf(h) == scene; }, maxFrames);
}

HarnessOptions On(const TempDir& data) {
  HarnessOptions options;
  options.dataDir = data.path();
  return options;
}

TEST(StartUpTest, FirstLaunchAsksForConsentAndOkGoesThroughTheLogoToThePlay) {
  TempDir data;
  // The real start-up scenes, with stand-ins for the menu and the first level the play leads to.
  TempDir content;
  testing_support::CopyGameContentWithScenes(
      content.path(), {{"scenes/_mainMenu.json", R"({"name": "Menu"})"},
                       {"scenes/1-1.json", R"({"name": "Level", "components": [{"type": "LevelController"}]})"}});
  HarnessOptions options = On(data);
  options.content = content.path();
  EngineHarness h(options);
  ASSERT_TRUE(game::StartRun(h.engine(), {}, std::nullopt));
  ASSERT_TRUE(StepTo(h, "_GDPR", 3));
  h.Step(30);
  EXPECT_FALSE(h.engine().store().HasKey(game::Constants::CONSENT_PANEL_SHOWN_KEY)) << "nothing agreed yet";

  // A press and a release at the button's centre, as a scripted click feeds them.
  auto* events = h.engine().Get<engine::EventSystem>();
  ASSERT_NE(events, nullptr);
  std::optional<engine::Vec2> ok = events->ScreenCenterOf("OkButton");
  ASSERT_TRUE(ok.has_value());
  PlayHeard heard;
  game::NotificationCenter::getI().addCallback(game::Constants::PLAY_GAME_NOTIFY,
                                               game::NotificationCenter::Callback::Bind(&heard, &PlayHeard::Handle));
  h.engine().input().PointerDown(*ok, std::nullopt);
  h.engine().input().PointerUp(*ok, std::nullopt);
  h.Step();
  EXPECT_EQ(h.engine().store().GetInt(game::Constants::CONSENT_PANEL_SHOWN_KEY), 1);
  ASSERT_TRUE(StepTo(h, "_QuorvaneLogo", 2));

  // The logo waits half a second, then its animation shows it and hands over at its end, not before.
  h.Step(60);
  EXPECT_EQ(heard.times, 0) << "the play starts only when the logo's animation ends";
  EXPECT_TRUE(h.StepUntil([&] { return heard.times > 0; }, 600));
  EXPECT_EQ(heard.times, 1);
  EXPECT_TRUE(StepTo(h, "1-1", 60)) << "the first launch goes to the first level, past the menu; ended in "
                                    << SceneOf(h);
}

// Lines the game logs while it is alive (a headless run logs the addresses it would open).
class LogLines {
 public:
  LogLines() : sink_(std::make_shared<spdlog::sinks::ostream_sink_st>(lines_)) {
    spdlog::default_logger()->sinks().push_back(sink_);
  }
  ~LogLines() { std::erase(spdlog::default_logger()->sinks(), sink_); }
  std::string text() const { return lines_.str(); }

 private:
  std::ostringstream lines_;
  std::shared_ptr<spdlog::sinks::ostream_sink_st> sink_;
};

TEST(StartUpTest, TheConsentTextsColouredWordsOpenTheirPoliciesAndOthersNothing) {
  TempDir data;
  EngineHarness h(On(data));
  ASSERT_TRUE(game::StartRun(h.engine(), {}, std::nullopt));
  ASSERT_TRUE(StepTo(h, "_GDPR", 3));
  h.Step(2);
  // Where the consent screen draws "privacy", "analytics" and the plain "Read" on a 1920x1080 screen (y up).
  struct Case {
    engine::Vec2 at;
    const char* opened;
  };
  const Case cases[] = {
      {{720, 535}, "open address: https://grumblenook.example/privacy"},
      {{1180, 535}, "open address: https://grumblenook.example/partners-privacy"},
      {{460, 535}, nullptr},
  };
  for (const Case& c : cases) {
    LogLines log;
    h.engine().input().PointerDown(c.at, std::nullopt);
    h.engine().input().PointerUp(c.at, std::nullopt);
    h.Step();
    if (c.opened) {
      EXPECT_NE(log.text().find(c.opened), std::string::npos)
          << "at " << c.at.x << "," << c.at.y << ": " << log.text();
    } else {
      EXPECT_EQ(log.text().find("open address"), std::string::npos) << log.text();
    }
  }
  EXPECT_EQ(SceneOf(h), "_GDPR") << "a link leaves the consent screen up";
}

TEST(StartUpTest, LaterLaunchesGoFromTheLogoToTheMenuUnderTheBlackCover) {
  TempDir data;
  {
    EngineHarness h(On(data));
    h.engine().store().SetInt(game::Constants::CONSENT_PANEL_SHOWN_KEY, 1);
    h.engine().store().Save();
  }
  EngineHarness h(On(data));
  ASSERT_TRUE(game::StartRun(h.engine(), {}, std::nullopt));
  ASSERT_TRUE(StepTo(h, "_QuorvaneLogo", 3)) << "consent is known: no consent screen";

  auto* cover = game::LoadingScreenController::Instance.get();
  ASSERT_NE(cover, nullptr);
  engine::Image* black = cover->background.get();
  ASSERT_NE(black, nullptr);
  ASSERT_TRUE(h.StepUntil([&] { return black->enabled(); }, 600)) << "the logo never handed over";
  EXPECT_FALSE(cover->label->enabled()) << "the way to the menu shows no loading text";

  // Ten frames to black, the menu two frames later, and the cover gone about ten frames after that.
  std::vector<float> alphas;
  while (black->color().a < 1.0f - 1e-4f && alphas.size() < 30) {
    alphas.push_back(black->color().a);
    h.Step();
  }
  // The first tenth lands in the frame the fade begins: nine frames below black, the tenth black.
  ASSERT_FALSE(alphas.empty());
  EXPECT_NEAR(alphas.front(), 0.1f, 1e-4f);
  EXPECT_EQ(alphas.size(), 9u);
  EXPECT_EQ(SceneOf(h), "_QuorvaneLogo");
  h.Step(2);
  EXPECT_EQ(SceneOf(h), "_mainMenu");
  EXPECT_TRUE(h.StepUntil([&] { return !black->enabled(); }, 14)) << "the cover stays after the menu loaded";
}

TEST(StartUpTest, APrisonBuildNeverShowsTheConsentScreen) {
  TempDir data;
  EngineHarness h(On(data));
  ASSERT_TRUE(game::StartRun(h.engine(), {.prisonBuild = true}, std::nullopt));
  std::vector<std::string> seen;
  const bool reached = h.StepUntil(
      [&] {
        if (seen.empty() || seen.back() != SceneOf(h)) seen.push_back(SceneOf(h));
        return SceneOf(h) == "_mainMenu";
      },
      600);
  EXPECT_TRUE(reached);
  EXPECT_EQ(seen, (std::vector<std::string>{"_boot", "_QuorvaneLogo", "_mainMenu"}));
  EXPECT_EQ(h.engine().store().GetInt(game::Constants::CONSENT_PANEL_SHOWN_KEY), 1);
}

}  // namespace
