/*
 * Folds several objects into one body by moving each one's collider shape and picture under the
 * main object, then dropping its own physics parts.
 */
#include "game/actors/hinge_static_joint_hard.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/actors/joint_builder_support.h"
#include "game/level/level_controller.h"

namespace game {

void HingeStaticJointHard::Start() {
  engine::Engine& engine = engine::Engine::Current();
  if (engine::SceneObject* main = mainBody.get()) {
    BodyForJoint(*main);
    for (const auto& ref : secondBodies) {
      engine::SceneObject* second = ref.get();
      // An entry naming the main body itself is skipped, or it would be parented to itself and
      // lose its own body.
      if (!second || second == main) continue;
      engine::Rigidbody2D& body = BodyForJoint(*second);
      engine::Collider* collider = second->GetComponent<engine::Collider>();
      if (collider) {
        // The offset passes through world space: with no turn or scaling, a collider centred on an
        // object at (3, 1) lands at offset (2, 0) on a main body at (1, 1).
        const engine::Vec2 at = second->transform().TransformPoint(collider->offset());
        if (engine::Collider* copy = LevelController::CopyComponent(*collider, *main))
          copy->SetOffset(main->transform().InverseTransformPoint(at));
      }
      second->SetParent(main);
      engine.Destroy(&body);
      if (collider) engine.Destroy(collider);
    }
  }
  engine.Destroy(&object());
}

}  // namespace game
