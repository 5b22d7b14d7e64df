#pragma once
// A headless game with the game's own content for the tests of monsters, their pieces and boxes: real templates,
// real physics, the real notification bus. It records every "MONSTER_DEAD_NOTIFY" with the game time it came at,
// and makes monsters that float where they are put, so a test decides what moves them. Only tests that need one
// (boxes open only in a level) stand up a level controller: a level counts its monsters' deaths and wins, and a
// win would take the test somewhere else.
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/shape_colliders.h"
#include "engine/scene/field_types.h"
#include "game/actors/monstr_controller.h"
#include "game/level/level_controller.h"
#include "game/shell/constants.h"
#include "game/shell/notification_center.h"
#include "tests/support/engine_harness.h"
#include "tests/support/quiet_level.h"

namespace test {

class DeathLog {
 public:
  // Addresses only, taken while the monster is alive: compare them, never read through them (it may be gone).
  struct Entry {
    engine::SceneObject* monster;
    const game::MonstrController* controller;
    double time;
  };
  std::vector<Entry> entries;
  void MonsterDead(engine::SceneObject* monster) {
    entries.push_back({monster, monster ? monster->GetComponent<game::MonstrController>() : nullptr,
                       engine::Engine::Current().time().time});
  }
};

class LevelActorsTest : public ::testing::Test {
 protected:
  explicit LevelActorsTest(bool inALevel = false) {
    if (inALevel) engine().world().CreateObject("level").AddComponent<testing_support::QuietLevel>();
    game::NotificationCenter::getI().addCallback(game::Constants::MONSTER_DEAD_NOTIFY, DeathCallback());
  }
  ~LevelActorsTest() override {
    game::NotificationCenter::getI().removeCallback(game::Constants::MONSTER_DEAD_NOTIFY, DeathCallback());
  }

  engine::Engine& engine() { return harness_.engine(); }
  void Step(int frames = 1) { harness_.Step(frames); }
  double Now() { return engine().time().time; }
  static int Frames(double seconds) { return static_cast<int>(seconds * 60.0 + 0.5); }

  // An instance of a game template at pos; nullptr fails the test.
  engine::SceneObject& Make(const std::string& templateName, engine::Vec3 pos, float rotation = 0) {
    engine::SceneObject* o = engine().Instantiate(engine::TemplateRef{templateName}, pos, rotation);
    EXPECT_NE(o, nullptr) << templateName;
    return *o;
  }
  // A monster of the game's template that gravity does not move, not yet started: fields set now count.
  game::MonstrController& Monster(engine::Vec3 pos, const std::string& templateName = "monster1",
                                  float rotation = 0) {
    engine::SceneObject& o = Make(templateName, pos, rotation);
    o.GetComponent<engine::Rigidbody2D>()->SetGravityScale(0);
    return *o.GetComponent<game::MonstrController>();
  }
  // A solid static block, its top at y = top.
  void Ground(float top) {
    engine::SceneObject& g = engine().world().CreateObject("ground");
    g.transform().SetPosition({0, top - 0.5f, 0});
    g.AddComponent<engine::BoxCollider2D>().SetSize({40, 1});
  }

  testing_support::EngineHarness harness_;
  DeathLog deaths_;

 private:
  game::NotificationCenter::Callback DeathCallback() {
    return game::NotificationCenter::Callback::Bind(&deaths_, &DeathLog::MonsterDead);
  }
};

}  // namespace test
