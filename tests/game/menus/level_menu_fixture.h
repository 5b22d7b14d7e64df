#pragma once
// The booted game with a level of our own making, for the HUD, pause menu, win panel and tutorial hand tests: a
// level controller that only publishes itself (its own start-up would build a HUD, lock a cannon and load scenes
// the test does not have), the real templates of the content folder, a counter of posted notifications and one of
// interface clicks, and a pointer tap at a world point.
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/audio/audio_source.h"
#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/scene/field_types.h"
#include "engine/scene/scene_manager.h"
#include "game/game.h"
#include "game/level/level_controller.h"
#include "game/shell/constants.h"
#include "game/shell/game_manager.h"
#include "game/shell/init_game.h"
#include "game/shell/notification_center.h"
#include "game/shell/services.h"
#include "tests/support/engine_harness.h"
#include "tests/support/quiet_level.h"

namespace level_menu_test {

using testing_support::QuietLevel;

// Counts the posts of the names it listens to, and remembers each one's last sender.
class NotificationCounter {
 public:
  explicit NotificationCounter(std::initializer_list<const char*> names) {
    for (const char* name : names) {
      counts_[name] = 0;
      game::NotificationCenter::getI().addCallback(name, Callback(name));
    }
  }
  ~NotificationCounter() {
    for (const auto& [name, count] : counts_)
      game::NotificationCenter::getI().removeCallback(name, Callback(name));
  }
  int count(const std::string& name) const { return counts_.at(name); }
  engine::SceneObject* lastSender(const std::string& name) const {
    auto it = senders_.find(name);
    return it == senders_.end() ? nullptr : it->second;
  }

 private:
  // One listener object per name, so a post tells its name by which listener it reaches.
  struct Listener {
    NotificationCounter* owner;
    std::string name;
    void Heard(engine::SceneObject* sender) {
      ++owner->counts_[name];
      owner->senders_[name] = sender;
    }
  };
  game::NotificationCenter::Callback Callback(const std::string& name) {
    auto [it, added] = listeners_.try_emplace(name, Listener{this, name});
    return game::NotificationCenter::Callback::Bind(&it->second, &Listener::Heard);
  }
  std::map<std::string, int> counts_;
  std::map<std::string, engine::SceneObject*> senders_;
  std::map<std::string, Listener> listeners_;
};

class LevelMenuTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(game::StartRun(harness_.engine(), {}, std::nullopt));
    ASSERT_TRUE(harness_.StepUntil([&] { return engine().scenes().activeSceneName() == "_GDPR"; }, 5));
    ASSERT_NE(game::InitGame::Instance.get(), nullptr);
    // An empty stage: the consent screen's full-screen backdrop would take every tap meant for the level.
    for (engine::SceneObject* o : engine().world().SceneRoots())
      engine().Destroy(o);
    harness_.Step();
  }

  engine::Engine& engine() { return harness_.engine(); }
  game::GameManager& manager() { return game::GameManager::Instance(); }

  QuietLevel& MakeLevel() {
    engine::SceneObject& o = engine().world().CreateObject("Level");
    return o.AddComponent<QuietLevel>();
  }

  // An instance of a content template; fails the test when it cannot be made.
  template <class T>
  T& Make(const std::string& templateName) {
    engine::SceneObject* o = engine().Instantiate(engine::TemplateRef{templateName});
    EXPECT_NE(o, nullptr) << templateName;
    T* component = o ? o->GetComponent<T>() : nullptr;
    EXPECT_NE(component, nullptr) << templateName;
    return *component;
  }

  // The current level is room 2, level 15, stored in the given state.
  void StoreCurrentLevel(game::LevelState state) {
    auto& store = game::Store();
    store.SetInt(game::Constants::CURRENT_ROOM, 2);
    store.SetInt(game::Constants::CURRENT_LEVEL_KEY, 15);
    store.SetInt(game::Constants::LevelKey(2, 15), static_cast<int>(state));
  }

  // Interface clicks played so far.
  uint64_t clicks() const { return game::InitGame::Instance->uiSoundsAS->playSerial(); }

  void Seconds(float seconds) { harness_.Step(static_cast<int>(seconds * 60.0f + 0.5f)); }

  void Tap(engine::Vec2 world) {
    engine().input().PointerDown(std::nullopt, world);
    harness_.Step();
    engine().input().PointerUp(std::nullopt, world);
    harness_.Step();
  }

  testing_support::EngineHarness harness_;
};

}  // namespace level_menu_test
