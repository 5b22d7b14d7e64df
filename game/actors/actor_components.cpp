/*
 * Registers the base actor's editor-set fields and its removal method, then hands the resulting
 * type back to the caller.
 */
#include "game/actors/actor_components.h"

#include "engine/scene/component_registry.h"
#include "game/actors/base_actor.h"

namespace game {

const engine::ComponentType& RegisterActorComponents(engine::ComponentRegistry& registry) {
  // Run-time state such as _isDying and noNeedRestoreKinematicOption is left out, so files cannot
  // set it through this registration.
  return registry.Register<BaseActor>("BaseActor")
      .Field("canCountLives", &BaseActor::canCountLives)
      .Field("lives", &BaseActor::lives)
      .Field("friction", &BaseActor::friction)
      .Field("bounciness", &BaseActor::bounciness)
      .Field("usePhysicsData", &BaseActor::usePhysicsData)
      .Field("hardCheckWithExplosion", &BaseActor::hardCheckWithExplosion)
      .Field("storedIsKinematicOption", &BaseActor::storedIsKinematicOption)
      .Field("isHeavy", &BaseActor::isHeavy)
      .Method("DestroyMovieClip", &BaseActor::DestroyMovieClip)
      .type();
}

}  // namespace game
