#pragma once
// A small level scene for the level tests, written into a copy of the game's content: a level controller with its
// win-show timings, a cannon, the night and day backgrounds (the real room 1 pictures), both skies (each a clip rig
// under the object the level looks for by name), the moon and the sun with their end points, and plain objects tagged
// "Monster" or "MonstersBox" that stand for monsters (a test kills one by posting "MONSTER_DEAD_NOTIFY" for it).
// Panels come from three tiny templates of the copy: "test/pauseMenu" (a message box that slides and goes when slid
// up), "test/winPanel" and "test/stuckBox". A level may add objects of its own (weather, say).
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/io/key_value_store.h"
#include "engine/scene/scene_manager.h"
#include "game/game.h"
#include "game/level/level_controller.h"
#include "game/shell/constants.h"
#include "game/shell/notification_center.h"
#include "tests/support/engine_harness.h"
#include "tests/support/test_files.h"

namespace level_test {

struct LevelSpec {
  int monsters = 2;
  int boxes = 0;
  bool eliminator = false;
  std::string controllerFields = {};  // extra fields of the LevelController, as JSON members ("\"bombsMedal\": 2")
  std::string night = "room1_night";  // the night background's picture
  std::string hud = {};               // the HUD template; none by default
  std::string objects = {};           // more top objects, as JSON objects ("{\"template\": \"rain\"}, {...}")
};

inline std::string LevelObjects(const LevelSpec& spec) {
  std::string fields = R"("type": "LevelController",
      "pauseMenuPrefab": "test/pauseMenu", "winPanelPrefab": "test/winPanel",
      "stuckMessageBoxPrefab": "test/stuckBox",
      "moonTime": 1, "sunTime": 1, "delayBeforeBackLight": 2, "backLightTime": 1,
      "ambientAS": "Level/Ambient", "levelControllerAS": "Level/Win",
      "night_1_ambient_clip": "sounds/ambient/night_1", "winKoko": "sounds/jingles/win")";
  if (spec.eliminator) fields += R"(, "eliminatorLevel": true)";
  if (!spec.hud.empty()) fields += R"(, "levelUIPrefab": ")" + spec.hud + "\"";
  if (!spec.controllerFields.empty()) fields += ", " + spec.controllerFields;
  std::string out = R"({"name": "Level", "components": [{)" + fields + R"(}],
      "children": [
        {"name": "Ambient", "components": [{"type": "AudioSource", "loop": true, "volume": 0.7, "playOnAwake": false}]},
        {"name": "Win", "components": [{"type": "AudioSource", "volume": 0.9, "playOnAwake": false}]}
      ]},
    {"name": "Cannon", "tag": "Cannon", "position": [-6, -3], "components": [{"type": "CannonController"}]},
    {"name": ")" + spec.night +
                    R"(", "tag": "BackNight",
     "components": [{"type": "SpriteRenderer", "sortingLayerName": "Background"}, {"type": "BackgroundOfLevelController"}]},
    {"name": "room1_day", "tag": "BackDay",
     "components": [{"type": "SpriteRenderer", "sortingLayerName": "Background"}, {"type": "BackgroundOfLevelController"}]},
    {"name": "Sky_night", "scale": [30, 5, 1], "children": [{"template": "clips/skyNight"}]},
    {"name": "Sky_day", "scale": [30, 5, 1], "children": [{"template": "clips/skyDay"}]},
    {"template": "clips/moon", "position": [3, 3], "components": [{"type": "MoonDummy"}]},
    {"template": "clips/sun", "position": [-3, -6], "components": [{"type": "SunDummy"}]},
    {"name": "EndPointForTheMoon", "position": [5, -7]},
    {"name": "EndPointForTheSun", "position": [-4, 3])";
  out += "}";
  for (int i = 0; i < spec.monsters; ++i) {
    out += R"(, {"name": "Monster)" + std::to_string(i) + R"(", "tag": "Monster", "position": [)" +
           std::to_string(i) + ", -2]}";
  }
  for (int i = 0; i < spec.boxes; ++i) {
    out += R"(, {"name": "Box)" + std::to_string(i) + R"(", "tag": "MonstersBox", "position": [)" +
           std::to_string(i) + ", 0]}";
  }
  if (!spec.objects.empty()) out += ", " + spec.objects;
  return out;
}

// The game's content with the start-up scenes, stand-ins for the menu and the two selectors, the given level scenes
// ("1-1" and the like, or "E1" for an eliminator level) and the panel templates the levels use.
inline void WriteContent(const std::filesystem::path& into,
                         const std::vector<std::pair<std::string, LevelSpec>>& levels) {
  std::vector<std::pair<std::string, std::string>> scenes = {
      {"scenes/_mainMenu.json", R"({"name": "Menu"})"},
      {"scenes/_levelSelector.json", R"({"name": "Selector"})"},
      {"scenes/_roomSelector.json", R"({"name": "Rooms"})"},
  };
  for (const auto& [name, spec] : levels) {
    const char* folder = name.front() == 'E' ? "scenesEliminator/" : "scenes/";
    scenes.emplace_back(folder + name + ".json", LevelObjects(spec));
  }
  testing_support::CopyGameContentWithScenes(into, scenes);
  testing_support::WriteBytes(into / "templates/test/pauseMenu.json", R"({
    "name": "PauseMenu",
    "components": [
      {"type": "Canvas", "sortingLayerName": "Popup"}, {"type": "RectTransform"},
      {"type": "MessageBoxController", "parentForMove": "PauseMenu/Panel", "shouldBeDestroyedWhenDropUp": true,
       "destroyBoxWhenClose": false}
    ],
    "children": [{"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [800, 600]}]}]
  })");
  testing_support::WriteBytes(into / "templates/test/winPanel.json", R"({"name": "WinPanel"})");
  testing_support::WriteBytes(into / "templates/test/stuckBox.json", R"({
    "name": "StuckBox",
    "components": [
      {"type": "Canvas", "sortingLayerName": "Popup"}, {"type": "RectTransform"},
      {"type": "MessageBoxController", "parentForMove": "StuckBox/Panel"}
    ],
    "children": [{"name": "Panel", "components": [{"type": "RectTransform", "sizeDelta": [800, 600]}]}]
  })");
}

inline void Post(const char* notification, engine::SceneObject* sender = nullptr) {
  game::NotificationCenter::getI().postNotification(notification, sender);
}

// One run of the game begun directly in a level scene with the debug switch on (so that level becomes the current
// one), on a fresh data directory unless one is given.
class LevelRun {
 public:
  LevelRun(const std::vector<std::pair<std::string, LevelSpec>>& levels, const std::string& scene,
           testing_support::HarnessOptions options = {}) {
    WriteContent(content_.path(), levels);
    options.content = content_.path();
    harness_ = std::make_unique<testing_support::EngineHarness>(options);
    started_ = game::StartRun(engine(), {.debug = true}, scene) && WaitForLevel(scene);
  }

  bool started() const { return started_; }
  testing_support::EngineHarness& harness() { return *harness_; }
  engine::Engine& engine() { return harness_->engine(); }
  engine::KeyValueStore& store() { return engine().store(); }
  std::string scene() { return engine().scenes().activeSceneName(); }
  game::LevelController* level() { return game::LevelController::levelController.get(); }
  void Step(int frames = 1) { harness_->Step(frames); }
  bool StepUntil(const std::function<bool()>& condition, int maxFrames) {
    return harness_->StepUntil(condition, maxFrames);
  }
  // Steps until the named level scene is loaded and its controller has had its first frame.
  bool WaitForLevel(const std::string& name, int maxFrames = 120) {
    return StepUntil([&] { return scene() == name && level() && level()->started(); }, maxFrames);
  }

  engine::SceneObject* Find(const std::string& name) { return engine().world().Find(name); }
  void Kill(const std::string& monster) { Post(game::Constants::MONSTER_DEAD_NOTIFY, Find(monster)); }
  void Shoot(int times) {
    for (int i = 0; i < times; ++i)
      Post(game::Constants::SHOOT_CANNON_NOTIFY);
  }
  // A press and, a frame later, its release in the middle of the screen.
  void Tap() {
    engine().input().PointerDown(engine::Vec2{960, 540}, std::nullopt);
    Step();
    engine().input().PointerUp(engine::Vec2{960, 540}, std::nullopt);
    Step();
  }

 private:
  testing_support::TempDir content_;
  std::unique_ptr<testing_support::EngineHarness> harness_;
  bool started_ = false;
};

}  // namespace level_test
