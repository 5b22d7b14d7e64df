// The small screen components, in a scene file loaded the way the game loads its screens: their fields as a
// scene sets them, their first-frame work, the spinner's frame clock, weak devices and the debug switch.
#include "game/shell/screen_components.h"

#include <filesystem>
#include <fstream>
#include <optional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/scene/scene_manager.h"
#include "engine/ui/canvas.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/game.h"
#include "game/shell/init_game.h"
#include "tests/support/engine_harness.h"

namespace fs = std::filesystem;
using game::InitGame;
using testing_support::EngineHarness;
using testing_support::HarnessOptions;
using testing_support::TempDir;

namespace {

// Both the name the scene is loaded by and the stem of the file that SetUp writes.
constexpr const char* kScene = "_screenBits";

// One canvas with one of each component, as a designer would place them.
constexpr const char* kSceneFile = R"({"objects": [
  {"name": "Screen",
   "components": [
     {"type": "Canvas", "sortingLayerName": "UI"},
     {"type": "RectTransform"},
     {"type": "SetCanvasToMainCamera"}
   ],
   "children": [
     {"name": "Version",
      "components": [{"type": "RectTransform", "sizeDelta": [300, 60]}, {"type": "Text", "text": "version"},
                     {"type": "Vesrion"}]},
     {"name": "Shifted",
      "components": [{"type": "RectTransform", "anchoredPosition": [10, 20]},
                     {"type": "XPhoneShifter", "shiftX": 30, "shiftY": -5}]},
     {"name": "Spinner",
      "components": [{"type": "RectTransform"}, {"type": "RotateIndicator", "speed": 0.5}]},
     {"name": "DebugButton",
      "components": [{"type": "RectTransform"}, {"type": "Image"}, {"type": "Button"},
                     {"type": "SelfDestroyDebugButton"}],
      "children": [{"name": "DebugLabel", "components": [{"type": "RectTransform"}, {"type": "Text"}]}]},
     {"name": "Decor", "components": [{"type": "LowDevicesDisabler"}]}
   ]}
]})";

// The real content plus the scene above in the build's list.
class ScreenComponentsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    content_ = temp_.path() / "content";
    // Works on a copy because project.json is rewritten below; the real content stays as it was.
    fs::copy(GRUMBLENOOK_CONTENT_DIR, content_, fs::copy_options::recursive);
    nlohmann::json project;
    {
      // The inner block closes the file before the same path is opened for writing further down.
      std::ifstream in(content_ / "project.json");
      in >> project;
    }
    const std::string path = std::string("scenes/") + kScene + ".json";
    project["scenes"].push_back(path);
    // The temporary stream is closed at the end of the statement, so the scene is fully on disk
    // before a harness reads it.
    std::ofstream(content_ / path) << kSceneFile;
    std::ofstream(content_ / "project.json") << project.dump(2);
  }

  HarnessOptions Options() const {
    HarnessOptions options;
    options.content = content_;
    return options;
  }

  // Boots the game, then goes to the test scene as any screen change does.
  static void Open(EngineHarness& harness) {
    // A failed ASSERT in this helper returns from the helper only; the calling test goes on.
    auto& scenes = harness.engine().scenes();
    // Only the first call on an engine boots the game. A later call finds the instance and just
    // loads the scene again.
    if (!InitGame::Instance) {
      ASSERT_TRUE(game::StartRun(harness.engine(), {}, std::nullopt));
      ASSERT_TRUE(harness.StepUntil([&] { return scenes.activeSceneName() == "_GDPR"; }, 5));
    }
    // When the test scene is opened a second time its name is already the active one, so the name
    // alone would end the wait at once. The count has to rise as well.
    const uint64_t loads = scenes.loadCount();
    scenes.Load(kScene);
    ASSERT_TRUE(
        harness.StepUntil([&] { return scenes.loadCount() > loads && scenes.activeSceneName() == kScene; }, 5));
  }

  // Returns null for an object that is gone, which is how the tests below recognise a removal.
  static engine::SceneObject* Find(EngineHarness& harness, const char* name) {
    return harness.engine().world().Find(name);
  }

  TempDir temp_;
  fs::path content_;
};

TEST_F(ScreenComponentsTest, FirstFrameSetUpOfTheCanvasTheVersionAndTheShift) {
  EngineHarness harness(Options());
  Open(harness);
  harness.Step(2);

  engine::SceneObject* screen = Find(harness, "Screen");
  ASSERT_NE(screen, nullptr);
  ASSERT_TRUE(InitGame::cameraGame);
  EXPECT_EQ(screen->GetComponent<engine::Canvas>()->worldCamera.get(), InitGame::cameraGame.get());

  // The scene file gives the text as "version", so a match shows that the component replaced it.
  EXPECT_EQ(Find(harness, "Version")->GetComponent<engine::Text>()->text, "v. " + harness.engine().app().version());

  // The file places it at (10, 20) and shifts it by (30, -5), which makes (40, 15).
  auto* shifted = Find(harness, "Shifted")->GetComponent<engine::RectTransform>();
  // Added to the position the file gives, and only once.
  EXPECT_EQ(shifted->anchoredPosition(), (engine::Vec2{40, 15}));
  // A shift applied on each frame would have carried it far away by the end of these thirty.
  harness.Step(30);
  EXPECT_EQ(shifted->anchoredPosition(), (engine::Vec2{40, 15}));
}

TEST_F(ScreenComponentsTest, TheIndicatorTurnsByFramesAlsoWithTheGameClockStopped) {
  EngineHarness harness(Options());
  Open(harness);
  auto& spinner = Find(harness, "Spinner")->transform();
  // Opening the scene has already run some frames, so the angle is zeroed to count from a known
  // start.
  spinner.SetLocalRotation(0);
  harness.Step(10);
  EXPECT_NEAR(spinner.localRotation(), -5.0f, 1e-3f) << "clockwise, 0.5 degrees a frame";

  InitGame::Instance->PauseGameFunc();
  // Makes sure the clock really stands still; otherwise the next ten frames would not show that
  // the turn is independent of it. They add another 10 x 0.5 degrees, from -5 to -10.
  ASSERT_EQ(harness.engine().time().timeScale, 0.0f);
  harness.Step(10);
  EXPECT_NEAR(spinner.localRotation(), -10.0f, 1e-3f);

  // Hours of spinning stay within one turn, where a float still steps by the speed: -410 is -50.
  Find(harness, "Spinner")->GetComponent<game::RotateIndicator>()->speed = 100;
  // Four frames at 100 degrees take -10 to -410, and one full turn added back gives -50.
  harness.Step(4);
  EXPECT_NEAR(spinner.localRotation(), -50.0f, 1e-3f);
}

TEST_F(ScreenComponentsTest, DecorGoesOnLowDevicesOnly) {
  struct Case {
    const char* name;
    int maxTextureSize, width, height;
    bool removed;
  };
  // The first two rows each meet one condition alone, so either is enough to remove the decor. The
  // third shows that a single short side does not count, and the last that a limit of 4096 is
  // already large enough.
  const Case cases[] = {
      {"textures limited to 2048", 2048, 1920, 1080, true},
      {"both sides below 960", 8192, 800, 600, true},
      {"one side below 960", 8192, 800, 1080, false},
      {"a large texture limit", 4096, 1920, 1080, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    HarnessOptions options = Options();
    options.app.maxTextureSize = c.maxTextureSize;
    options.app.screenWidth = c.width;
    options.app.screenHeight = c.height;
    // The device limits enter through the constructor, so each case needs an engine of its own,
    // set up after the options are filled in.
    EngineHarness harness(options);
    Open(harness);
    harness.Step();
    EXPECT_EQ(Find(harness, "Decor") == nullptr, c.removed);
    // Without this, a scene that failed to load would look the same as removed decor.
    EXPECT_NE(Find(harness, "Screen"), nullptr);
  }
}

TEST_F(ScreenComponentsTest, DebugButtonsStayOnlyOnceTheDebugModeHasReloadedTheScreen) {
  EngineHarness harness(Options());
  ASSERT_FALSE(InitGame::DEBUG);
  Open(harness);
  // No extra step is needed after opening: the button is already gone when the scene counts as
  // loaded.
  EXPECT_EQ(Find(harness, "DebugButton"), nullptr);
  EXPECT_EQ(Find(harness, "DebugLabel"), nullptr) << "the whole button goes, with its children";
  EXPECT_NE(Find(harness, "Version"), nullptr) << "its siblings woke and stay";

  InitGame::DEBUG = true;  // the hidden debug mode turns it on, then reloads the menu
  harness.Step(5);
  EXPECT_EQ(Find(harness, "DebugButton"), nullptr) << "a screen already loaded keeps what it lost";
  // The game is already running, so this loads the scene again without a second boot, and the
  // button is created anew with the debug mode on.
  Open(harness);
  harness.Step(5);
  EXPECT_NE(Find(harness, "DebugButton"), nullptr);
  EXPECT_NE(Find(harness, "DebugLabel"), nullptr);
}

}  // namespace
