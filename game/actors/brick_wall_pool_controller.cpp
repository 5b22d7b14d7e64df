/*
 * Links the brick walls among its children: Start picks the one that may sound, and
 * OneWallWasDestroyed passes the first explosion on to the group.
 */
#include "game/actors/brick_wall_pool_controller.h"

#include "engine/core/scene_object.h"
#include "game/actors/destroying_brick_wall_controller.h"

namespace game {

void BrickWallPoolController::Start() {
  for (engine::SceneObject* child : object().children()) {
    auto* wall = child->GetComponent<DestroyingBrickWallController>();
    if (!wall) continue;
    wall->canSound = !wasSounded;
    wasSounded = true;
    _walls.emplace_back(wall);
  }
}

void BrickWallPoolController::OneWallWasDestroyed(engine::SceneObject* explosion) {
  if (_exposed) return;
  // Set before the loop, so a wall that reports back from inside Explode returns at once instead
  // of starting the loop again.
  _exposed = true;
  // Walls that shattered already (the one calling included) ignore it.
  for (const auto& wall : _walls)
    wall.With([explosion](DestroyingBrickWallController& w) { w.Explode(explosion); });
}

}  // namespace game
