/*
 * Makes the breakable actors known to the component registry under string names, together with the
 * members that can be set by field name. Types built on a clip class take over that class's
 * registration through Inherit and list just their own fields on top. State that Start or a break
 * fills in at run time is left out of the lists.
 */
#include "game/actors/destroyable_components.h"

#include "engine/scene/component_registry.h"
#include "game/actors/brick_wall_pool_controller.h"
#include "game/actors/destroying_brick_controller.h"
#include "game/actors/destroying_brick_wall_controller.h"
#include "game/actors/destroying_bricks_pool.h"
#include "game/actors/destroying_dynamic_object_controller.h"
#include "game/actors/dummy_tiling_static_block.h"
#include "game/clips/movie_clip_base.h"
#include "game/clips/static_movie_clip.h"
#include "game/menus/tutorial_hand_controller.h"

namespace game {

void RegisterDestroyableComponents(engine::ComponentRegistry& registry) {
  // Both lookups are dereferenced at once, so MovieClipBase and StaticMovieClip must be in the
  // registry before this function runs.
  const engine::ComponentType& movieClipBase = *registry.FindFor<MovieClipBase>();
  const engine::ComponentType& staticMovieClip = *registry.FindFor<StaticMovieClip>();
  using Breakable = DestroyingDynamicObjectController;
  registry.Register<Breakable>("DestroyingDynamicObjectController")
      .Inherit(movieClipBase)
      .Field("sensitivity", &Breakable::sensitivity)
      .Field("sensitivity2", &Breakable::sensitivity2)
      .Field("pushPiecesForce", &Breakable::pushPiecesForce)
      .Field("piecesRandomDirection", &Breakable::piecesRandomDirection)
      .Field("canCrackFromHit", &Breakable::canCrackFromHit)
      .Field("breakFromSharp", &Breakable::breakFromSharp)
      .Field("delayBeforeBrokeFromHit", &Breakable::delayBeforeBrokeFromHit)
      .Field("audioSource", &Breakable::audioSource)
      .Field("crackSounds", &Breakable::crackSounds)
      .Field("breakSounds", &Breakable::breakSounds)
      .Field("skipFirstSharpHit", &Breakable::skipFirstSharpHit)
      .Field("canCrackSound", &Breakable::canCrackSound)
      .Field("canBreakSound", &Breakable::canBreakSound);
  using Brick = DestroyingBrickController;
  // _poolController is not a field: the group hands itself to the brick in SetBrickAsPartOfPool,
  // so the data has to set only brickForPool.
  registry.Register<Brick>("DestroyingBrickController")
      .Inherit(movieClipBase)
      .Field("brickForPool", &Brick::brickForPool)
      .Field("_hardCollider", &Brick::_hardCollider)
      .Field("_trigger", &Brick::_trigger)
      .Field("touchArea", &Brick::touchArea)
      .Field("piecesForBrick", &Brick::piecesForBrick)
      .Field("tutorialHand", &Brick::tutorialHand)
      .Field("brickAS", &Brick::brickAS);
  // No Inherit, as the group derives straight from Component. Its brick list is gathered from the
  // children in Start.
  registry.Register<DestroyingBricksPool>("DestroyingBricksPool").Field("brickAS", &DestroyingBricksPool::brickAS);
  using Wall = DestroyingBrickWallController;
  // The registered base has to follow the C++ one, here StaticMovieClip and not MovieClipBase as
  // for the two types above.
  registry.Register<Wall>("DestroyingBrickWallController")
      .Inherit(staticMovieClip)
      .Field("pushPiecesForce", &Wall::pushPiecesForce)
      .Field("piecesRandomDirection", &Wall::piecesRandomDirection)
      .Field("brickWallAS", &Wall::brickWallAS)
      .Field("canSound", &Wall::canSound);
  registry.Register<BrickWallPoolController>("BrickWallPoolController");
  registry.Register<DummyTilingStaticBlock>("DummyTilingStaticBlock");
}

}  // namespace game
