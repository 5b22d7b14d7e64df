#pragma once
// A group of brick walls, on their parent: the first wall to shatter shatters the rest with the same explosion,
// and only the group's first wall sounds, so a group makes one sound. Walls are taken from the children once,
// before the first frame, in child order.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace engine {
class SceneObject;
}

namespace game {

class DestroyingBrickWallController;

class BrickWallPoolController : public engine::Component {
 public:
  std::vector<engine::Ref<DestroyingBrickWallController>> _walls;
  bool _exposed = false;    // the group has shattered
  bool wasSounded = false;  // the group's one sounding wall is chosen

  // The first call only: every wall of the group that still exists shatters from the same explosion.
  void OneWallWasDestroyed(engine::SceneObject* explosion);

  void Start() override;
};

}  // namespace game
