/*
 * Gathers the child bricks at the start, then drives their blinking from one shared timer and
 * passes a tap on one of them to the whole list.
 */
#include "game/actors/destroying_bricks_pool.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "game/actors/destroying_brick_controller.h"
#include "game/shell/game_manager.h"

namespace game {

void DestroyingBricksPool::Start() {
  for (engine::SceneObject* child : object().children()) {
    if (auto* brick = child->GetComponent<DestroyingBrickController>()) {
      // Links the brick back to this group, so that its HandleTap calls BrickTouched.
      brick->SetBrickAsPartOfPool(this);
      _bricksPool.emplace_back(brick);
    }
  }
  engine::Random& random = engine::Engine::Current().random();
  const float first = random.Range(3.0f, 5.0f);
  CallRepeating("_PlayIdle", first, random.Range(2.0f, 4.0f), [this] { PlayIdle(); });
}

void DestroyingBricksPool::PlayIdle() {
  for (const auto& brick : _bricksPool)
    brick.With([](DestroyingBrickController& b) { b.IdleAnimation(); });
}

void DestroyingBricksPool::BrickTouched() {
  // IdleAnimation does not check for a broken brick, so the timer must stop before the crush clips
  // start.
  CancelCalls("_PlayIdle");
  GameManager::PlaySound(brickAS.get());
  for (const auto& brick : _bricksPool)
    brick.With([](DestroyingBrickController& b) { b.Break(); });
}

}  // namespace game
