#pragma once
// An aiming trampoline: besides bouncing, it throws a bomb that hits it moving right and up (faster than 2.1 upward)
// toward aimPoint, at 1.9 times its distance from it per second. Anything else keeps its bounce.
#include "engine/core/handle.h"
#include "game/actors/batut_controller.h"

namespace game {

class BatutSpecialController : public BatutController {
 public:
  engine::Ref<engine::SceneObject> aimPoint;

  void OnCollisionEnter(const engine::Collision& collision) override;
};

}  // namespace game
