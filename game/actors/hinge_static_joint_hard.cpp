#include "game/actors/hinge_static_joint_hard.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/physics/shape_colliders.h"
#include "game/actors/joint_builder_support.h"

namespace game {

namespace {

// A collider on main of the same shape as the given one; nullptr for a shape that cannot be copied.
engine::Collider* CopyShape(const engine::Collider& from, engine::SceneObject& main) {
  if (const auto* circle = dynamic_cast<const engine::CircleCollider2D*>(&from)) {
    auto& copy = main.AddComponent<engine::CircleCollider2D>();
    copy.SetRadius(circle->radius());
    return &copy;
  }
  if (const auto* box = dynamic_cast<const engine::BoxCollider2D*>(&from)) {
    auto& copy = main.AddComponent<engine::BoxCollider2D>();
    copy.SetSize(box->size());
    return &copy;
  }
  if (const auto* polygon = dynamic_cast<const engine::PolygonCollider2D*>(&from)) {
    auto& copy = main.AddComponent<engine::PolygonCollider2D>();
    copy.SetPoints(polygon->points());
    return &copy;
  }
  return nullptr;
}

}  // namespace

void HingeStaticJointHard::Start() {
  engine::Engine& engine = engine::Engine::Current();
  if (engine::SceneObject* main = mainBody.get()) {
    BodyForJoint(*main);
    for (const auto& ref : secondBodies) {
      engine::SceneObject* second = ref.get();
      if (!second || second == main) continue;
      engine::Rigidbody2D& body = BodyForJoint(*second);
      engine::Collider* collider = second->GetComponent<engine::Collider>();
      if (collider) {
        const engine::Vec2 at = second->transform().TransformPoint(collider->offset());
        if (engine::Collider* copy = CopyShape(*collider, *main))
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
