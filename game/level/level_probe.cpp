#include "game/level/level_probe.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/scene_object.h"
#include "engine/core/world.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera.h"
#include "game/actors/barrel_controller.h"
#include "game/actors/batut_controller.h"
#include "game/actors/blob.h"
#include "game/actors/button_level_controller.h"
#include "game/actors/destroying_brick_wall_controller.h"
#include "game/actors/destroying_dynamic_object_controller.h"
#include "game/actors/monster_box_controller.h"
#include "game/actors/monstr_controller.h"
#include "game/level/cannon_ball_controller.h"
#include "game/level/cannon_controller.h"
#include "game/level/level_controller.h"
#include "game/menus/tutorial_hand_controller.h"

namespace game {

namespace {

// Millimetres are plenty for an aim point, and keep the summary short.
nlohmann::json Point(float x, float y) {
  auto round = [](float v) { return std::round(static_cast<double>(v) * 1000) / 1000; };
  return nlohmann::json::array({round(x), round(y)});
}

nlohmann::json Point(const engine::SceneObject& object) {
  const engine::Vec3 p = object.transform().position();
  return Point(p.x, p.y);
}

// What a shot could aim at besides a monster, and whether the actor still is one: a box not yet opened, a pane,
// crate, wall or barrel not yet broken, a bomb lying unlit. Anything else is not a target.
struct TargetKind {
  const char* name = nullptr;
  bool spent = false;
};

TargetKind KindOf(const BaseActor& actor) {
  if (auto* box = dynamic_cast<const MonsterBoxController*>(&actor)) return {"box", box->_isDead};
  if (auto* glass = dynamic_cast<const DestroyingDynamicObjectController*>(&actor))
    return {"breakable", glass->_exploded};
  if (auto* wall = dynamic_cast<const DestroyingBrickWallController*>(&actor)) return {"breakable", wall->_exploded};
  if (auto* barrel = dynamic_cast<const BarrelController*>(&actor)) return {"barrel", barrel->_isDying};
  if (auto* bomb = dynamic_cast<const CannonBallController*>(&actor))
    return {"bomb", bomb->_isDying || bomb->IsIgnited()};
  // Things that do their work when a bomb lands on them or a tap finds them, not when they break: a trampoline
  // throws the bomb on, a blob bursts under the tap that fires the shot.
  if (dynamic_cast<const BatutController*>(&actor)) return {"trampoline", false};
  if (auto* blob = dynamic_cast<const BlobController*>(&actor)) return {"blob", blob->_blobed};
  return {};
}

// The hand of a tutorial level that waits for its tap, if any: there the player's shot is a tap on its spot.
std::optional<engine::Vec2> WaitingHandSpot(const engine::World& world) {
  for (const TutorialHandController* hand : world.FindObjectsOfType<TutorialHandController>()) {
    if (auto spot = hand->TapSpot()) return spot;
  }
  return std::nullopt;
}

bool CanShoot(const engine::World& world, const LevelController& level) {
  if (level.IsLevelPassed()) return false;
  if (level.tutorialLevel) return WaitingHandSpot(world).has_value();
  const CannonController* cannon = level.cannon();
  return cannon && cannon->canControl && !cannon->isPauseBeforeShoot();
}

}  // namespace

void LevelProbe::Observe(const engine::World& world) {
  LevelController* level = LevelController::levelController.get();
  if (!level || censusOf_.get() == level) return;
  censusOf_ = level;
  monstersAtCensus_ = std::max(0, level->totalMonsters());
  targetsAtCensus_.clear();
  livesAtCensus_.clear();
  for (BaseActor* actor : world.FindObjectsOfType<BaseActor>()) {
    const TargetKind kind = KindOf(*actor);
    if (kind.name && !kind.spent) targetsAtCensus_.emplace_back(actor);
    if (actor->canCountLives) livesAtCensus_.push_back({actor, actor->lives});
  }
}

bool LevelProbe::LevelWon() {
  const LevelController* level = LevelController::levelController.get();
  return level && level->IsLevelPassed();
}

nlohmann::json LevelProbe::Report(const engine::World& world) const {
  nlohmann::json out = nlohmann::json::object();
  const LevelController* level = LevelController::levelController.get();
  if (!level) return out;

  nlohmann::json monsters = nlohmann::json::array();
  for (const MonstrController* monster : world.FindObjectsOfType<MonstrController>()) {
    if (!monster->IsDying()) monsters.push_back(Point(monster->object()));
  }
  out["monsters"] = std::move(monsters);

  nlohmann::json targets = nlohmann::json::array();
  int cracks = 0;
  for (const BaseActor* actor : world.FindObjectsOfType<BaseActor>()) {
    const TargetKind kind = KindOf(*actor);
    if (!kind.name || kind.spent) continue;
    targets.push_back({{"kind", kind.name}, {"at", Point(actor->object())}});
    if (auto* glass = dynamic_cast<const DestroyingDynamicObjectController*>(actor)) cracks += glass->_currentFrame;
  }
  // A level button is no actor, but a bomb on it is how a button level is played.
  for (const ButtonLevelController* button : world.FindObjectsOfType<ButtonLevelController>()) {
    if (!button->_isPressed) targets.push_back({{"kind", "button"}, {"at", Point(button->object())}});
  }
  if (auto spot = WaitingHandSpot(world)) targets.push_back({{"kind", "hand"}, {"at", Point(spot->x, spot->y)}});
  out["targets"] = std::move(targets);

  if (const CannonController* cannon = level->cannon()) {
    out["cannon"] = {{"pivot", Point(cannon->pivot().x, cannon->pivot().y)},
                     {"muzzle", Point(cannon->muzzle().x, cannon->muzzle().y)}};
  }
  if (const engine::Camera* camera = engine::Camera::Main(world)) {
    const engine::CameraView view = camera->view();
    const float halfHeight = view.orthographicSize;
    const float halfWidth = halfHeight * static_cast<float>(view.screenWidth) / std::max(view.screenHeight, 1);
    const nlohmann::json low = Point(view.position.x - halfWidth, view.position.y - halfHeight);
    const nlohmann::json high = Point(view.position.x + halfWidth, view.position.y + halfHeight);
    out["view"] = {low[0], low[1], high[0], high[1]};
  }
  const engine::PhysicsWorld* physics = engine::PhysicsWorld::Find();
  const engine::Vec2 gravity = physics ? physics->gravity() : engine::PhysicsWorld::kDefaultGravity;
  out["gravity"] = Point(gravity.x, gravity.y);
  out["thresholds"] = {{"bombsMedal", level->bombsMedal},
                       {"bombs3Sculls", level->bombs3Sculls},
                       {"bombs2Sculls", level->bombs2Sculls}};
  out["tutorial"] = level->tutorialLevel;
  out["canShoot"] = CanShoot(world, *level);
  out["levelState"] = static_cast<int>(level->earnedLevelState);

  int broken = 0, livesLost = 0;
  const bool counted = censusOf_.get() == level;
  if (counted) {
    for (const auto& target : targetsAtCensus_) {
      const BaseActor* actor = target.get();
      if (!actor || KindOf(*actor).spent) ++broken;
    }
    for (const CountedLives& before : livesAtCensus_) {
      if (const BaseActor* actor = before.actor.get()) livesLost += std::max(0, before.lives - actor->lives);
    }
  }
  out["damage"] = {
      {"monstersKilled", counted ? std::max(0, monstersAtCensus_ - std::max(0, level->totalMonsters())) : 0},
      {"actorsBroken", broken},
      {"cracks", cracks},
      {"livesLost", livesLost}};
  return out;
}

}  // namespace game
