/*
 * Adds aiming to the ordinary bounce: the base handler runs first, then a tagged bomb that is
 * rising to the right has its velocity replaced by one toward aimPoint.
 */
#include "game/actors/batut_special_controller.h"

#include "engine/core/scene_object.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody_2d.h"

namespace game {

namespace {
constexpr float kMinUpSpeed = 2.1f;
constexpr float kThrow = 1.9f;
}  // namespace

void BatutSpecialController::OnCollisionEnter(const engine::Collision& collision) {
  BatutController::OnCollisionEnter(collision);
  engine::SceneObject* other = collision.otherObject();
  engine::Rigidbody2D* bomb = collision.rigidbody.get();
  engine::SceneObject* aim = aimPoint.get();
  if (!other || !bomb || !aim || !other->CompareTag("CannonBall")) return;
  const engine::Vec2 v = bomb->velocity();
  if (v.x <= 0 || v.y <= kMinUpSpeed) return;
  const engine::Vec3 target = aim->transform().position();
  const engine::Vec3 from = bomb->transform().position();
  // With the aim 3 to the right and 2 above the bomb, the new velocity is (5.7, 3.8).
  bomb->SetVelocity(engine::Vec2{target.x - from.x, target.y - from.y} * kThrow);
}

}  // namespace game
