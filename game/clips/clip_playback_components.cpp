/*
 * Registers the clip player, the clip objects and the two menu clips built on them, with the
 * fields scenes may set. Order matters: Inherit takes the registered entry of the base, so the
 * actor type comes first, then the two clip bases, then the menu clips.
 */
#include "game/clips/clip_playback_components.h"

#include "engine/scene/component_registry.h"
#include "game/actors/actor_components.h"
#include "game/clips/animation_movie_clip_controller.h"
#include "game/clips/movie_clip_base.h"
#include "game/clips/movie_clip_prop.h"
#include "game/clips/static_movie_clip.h"
#include "game/menus/main_menu_fire_movie_clip.h"
#include "game/menus/main_menu_saw_movie_clip.h"
#include "game/shell/statics.h"

namespace game {

void RegisterClipPlaybackComponents(engine::ComponentRegistry& registry) {
  ResetStaticsWhenTheEngineEnds();  // tests register the clip components alone
  // The actor type may already be registered by the caller; it is added here only when absent, so
  // this function works alone and after the actor registration alike.
  const engine::ComponentType* actor = registry.FindFor<BaseActor>();
  if (!actor) actor = &RegisterActorComponents(registry);

  // Only these two settings are offered to scenes; the player's other public members are state
  // filled in by binding and playing.
  registry.Register<AnimationMovieClipController>("AnimationMovieClipController")
      .Field("spriteOrderForAnimation", &AnimationMovieClipController::spriteOrderForAnimation)
      .Field("useAlphaChanging", &AnimationMovieClipController::useAlphaChanging);
  // This reference and the next are used again after further registrations, so the registry must
  // keep its entries in place.
  const engine::ComponentType& movieClipBase = registry.Register<MovieClipBase>("MovieClipBase")
                                                   .Inherit(*actor)
                                                   .Field("delayBetweenFrames", &MovieClipBase::delayBetweenFrames)
                                                   .type();
  const engine::ComponentType& staticMovieClip = registry.Register<StaticMovieClip>("StaticMovieClip")
                                                     .Inherit(*actor)
                                                     .Field("isInvisible", &StaticMovieClip::isInvisible)
                                                     .Field("useAutomaticOrder", &StaticMovieClip::useAutomaticOrder)
                                                     .type();
  registry.Register<MovieClipProp>("MovieClipProp")
      .Field("sortingLayerMovieClip", &MovieClipProp::sortingLayerMovieClip)
      .Field("spritesAtlas", &MovieClipProp::spritesAtlas)
      .Field("animationsFil", &MovieClipProp::animationsFil);
  // Adds no field of its own; it is tied to the MovieClipBase entry made above.
  registry.Register<MainMenuFireMovieClip>("MainMenuFireMovieClip").Inherit(movieClipBase);
  registry.Register<MainMenuSawMovieClip>("MainMenuSawMovieClip")
      .Inherit(staticMovieClip)
      .Field("sawAS", &MainMenuSawMovieClip::sawAS)
      .Field("saw1", &MainMenuSawMovieClip::saw1);
}

}  // namespace game
