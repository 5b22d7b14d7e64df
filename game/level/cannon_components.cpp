#include "game/level/cannon_components.h"

#include "engine/scene/component_registry.h"
#include "game/clips/movie_clip_base.h"
#include "game/level/cannon_ball_controller.h"
#include "game/level/cannon_controller.h"

namespace game {

void RegisterCannonComponents(engine::ComponentRegistry& registry) {
  const engine::ComponentType& movieClipBase = *registry.FindFor<MovieClipBase>();
  registry.Register<CannonController>("CannonController").Field("eliminatorCannon", &CannonController::eliminatorCannon);
  registry.Register<CannonBallController>("CannonBallController")
      .Inherit(movieClipBase)
      .Field("redBomb", &CannonBallController::redBomb);
}

}  // namespace game
