#include "game/actors/monster_components.h"

#include "engine/scene/component_registry.h"
#include "game/actors/monstr_controller.h"
#include "game/actors/piece_controller.h"
#include "game/clips/movie_clip_base.h"
#include "game/clips/static_movie_clip.h"

namespace game {

void RegisterMonsterComponents(engine::ComponentRegistry& registry) {
  const engine::ComponentType& movieClipBase = *registry.FindFor<MovieClipBase>();
  const engine::ComponentType& staticMovieClip = *registry.FindFor<StaticMovieClip>();
  registry.Register<MonstrController>("MonstrController")
      .Inherit(movieClipBase)
      .Field("delayBeforeSharpKill", &MonstrController::delayBeforeSharpKill);
  registry.Register<PieceController>("PieceController").Inherit(staticMovieClip);
}

}  // namespace game
