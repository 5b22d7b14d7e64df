/*
 * Ties the names used in scene and template files to the physics components and their members, and
 * reads a collider's optional material from JSON. The registering function is a friend of the
 * component classes, which is how it can name their private members directly.
 */
#include "engine/physics/physics_components.h"

#include <optional>

#include "engine/physics/collider.h"
#include "engine/physics/joint_2d.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/shape_colliders.h"
#include "engine/scene/component_registry.h"

namespace engine {

// A material is an object of its two numbers; null (or leaving it out) means the defaults.
template <>
struct FieldCodec<std::optional<PhysicsMaterial2D>> {
  // Null clears the material, so the collider falls back to the defaults of PhysicsMaterial2D.
  // Otherwise reading starts from the material already held, or from the defaults, and v is
  // assigned only once the read has returned.
  static void Read(const Json& j, std::optional<PhysicsMaterial2D>& v, ReadContext& ctx) {
    if (j.is_null()) {
      v.reset();
      return;
    }
    PhysicsMaterial2D m = v.value_or(PhysicsMaterial2D{});
    FieldCodec<PhysicsMaterial2D>::Read(j, m, ctx);
    v = m;
  }
};

void RegisterPhysicsComponents(ComponentRegistry& registry) {
  // This one name stands for the whole set: if Rigidbody2D is already registered, the colliders
  // and joints below are skipped too.
  if (registry.Find("Rigidbody2D")) return;
  registry.Register<Rigidbody2D>("Rigidbody2D")
      .Field("bodyType", &Rigidbody2D::bodyType_)
      .Field("useAutoMass", &Rigidbody2D::useAutoMass_)
      .Field("mass", &Rigidbody2D::mass_)
      .Field("gravityScale", &Rigidbody2D::gravityScale_)
      .Field("linearDrag", &Rigidbody2D::linearDrag_)
      .Field("angularDrag", &Rigidbody2D::angularDrag_)
      .Field("fixedRotation", &Rigidbody2D::fixedRotation_)
      .Field("sleepingAllowed", &Rigidbody2D::sleepingAllowed_)
      .Field("startAwake", &Rigidbody2D::startAwake_)
      .Field("collisionDetection", &Rigidbody2D::collisionDetection_);

  // The three members shared through Collider are listed again for each collider type, so a new
  // shared field has to be added to all three lists.
  registry.Register<CircleCollider2D>("CircleCollider2D")
      .Field("isTrigger", &Collider::isTrigger_)
      .Field("offset", &Collider::offset_)
      .Field("material", &Collider::material_)
      .Field("radius", &CircleCollider2D::radius_);
  registry.Register<BoxCollider2D>("BoxCollider2D")
      .Field("isTrigger", &Collider::isTrigger_)
      .Field("offset", &Collider::offset_)
      .Field("material", &Collider::material_)
      .Field("size", &BoxCollider2D::size_);
  registry.Register<PolygonCollider2D>("PolygonCollider2D")
      .Field("isTrigger", &Collider::isTrigger_)
      .Field("offset", &Collider::offset_)
      .Field("material", &Collider::material_)
      .Field("points", &PolygonCollider2D::points_);

  // Fields are bound to members and not to setters, so no Rebuild runs from here; TryCreate and
  // Make read the values when the joint is made.
  registry.Register<HingeJoint2D>("HingeJoint2D")
      .Field("connectedBody", &Joint2D::connectedBody_)
      .Field("anchor", &Joint2D::anchor_)
      .Field("connectedAnchor", &Joint2D::connectedAnchor_)
      .Field("autoConfigureConnectedAnchor", &Joint2D::autoConfigureConnectedAnchor_)
      .Field("enableCollision", &Joint2D::enableCollision_)
      .Field("useMotor", &HingeJoint2D::useMotor_)
      .Field("motorSpeed", &HingeJoint2D::motorSpeed_)
      .Field("maxMotorTorque", &HingeJoint2D::maxMotorTorque_);
  // Repeats the Joint2D fields of the hinge and adds none, as a weld has no settings of its own.
  registry.Register<FixedJoint2D>("FixedJoint2D")
      .Field("connectedBody", &Joint2D::connectedBody_)
      .Field("anchor", &Joint2D::anchor_)
      .Field("connectedAnchor", &Joint2D::connectedAnchor_)
      .Field("autoConfigureConnectedAnchor", &Joint2D::autoConfigureConnectedAnchor_)
      .Field("enableCollision", &Joint2D::enableCollision_);
}

}  // namespace engine
