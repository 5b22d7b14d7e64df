/*
 * Registers the monster family's component classes under text names, tying the name of each
 * setting to the C++ member that holds it and, for a few actions, to a method. The two clip bases
 * are looked up first and handed to the classes that extend them. The five registrations that
 * follow don't use one another's results, so their order among themselves carries no meaning.
 */
#include "game/actors/monster_components.h"

#include "engine/scene/component_registry.h"
#include "game/actors/blood_controller.h"
#include "game/actors/drop_sound_controller.h"
#include "game/actors/monster_box_controller.h"
#include "game/actors/monstr_controller.h"
#include "game/actors/piece_controller.h"
#include "game/clips/movie_clip_base.h"
#include "game/clips/static_movie_clip.h"

namespace game {

void RegisterMonsterComponents(engine::ComponentRegistry& registry) {
  // Both results are dereferenced at once, so MovieClipBase and StaticMovieClip have to be in this
  // registry before the function runs.
  const engine::ComponentType& movieClipBase = *registry.FindFor<MovieClipBase>();
  const engine::ComponentType& staticMovieClip = *registry.FindFor<StaticMovieClip>();
  // Settings and three callable actions are listed here, while state the monster works out for
  // itself, such as _isScare, isRotating or piecesControllers, stays out. A new setting needs an
  // entry in this chain as well as a member in the class.
  registry.Register<MonstrController>("MonstrController")
      .Inherit(movieClipBase)
      .Field("yForDie", &MonstrController::yForDie)
      .Field("freqCheckingBomb", &MonstrController::freqCheckingBomb)
      .Field("radiusBombTrigger", &MonstrController::radiusBombTrigger)
      .Field("delayBeforeSharpKill", &MonstrController::delayBeforeSharpKill)
      .Field("delayBeforeBlood", &MonstrController::delayBeforeBlood)
      .Field("bloodPrefabs", &MonstrController::bloodPrefabs)
      .Field("deathSounds2", &MonstrController::deathSounds2)
      .Field("scareSound", &MonstrController::scareSound)
      .Field("actionClips", &MonstrController::actionClips)
      .Field("actionNames", &MonstrController::actionNames)
      .Field("actionMonsterAS", &MonstrController::actionMonsterAS)
      .Field("onlyThisAnimation", &MonstrController::onlyThisAnimation)
      .Field("timesForThisAnimation", &MonstrController::timesForThisAnimation)
      .Field("testAnim", &MonstrController::testAnim)
      .Field("scaleWhenTestAnim", &MonstrController::scaleWhenTestAnim)
      .Field("canScream", &MonstrController::canScream)
      .Field("canIdleSound", &MonstrController::canIdleSound)
      .Field("canDeathSound", &MonstrController::canDeathSound)
      .Field("canAnimateWhenNotSleeping", &MonstrController::canAnimateWhenNotSleeping)
      .Field("pieces", &MonstrController::pieces)
      .Method("Scare", &MonstrController::Scare)
      .Method("KillWithSharp", &MonstrController::KillWithSharp)
      .Method("MonstrInMechanism", &MonstrController::MonstrInMechanism);
  registry.Register<BloodController>("BloodController").Inherit(movieClipBase);
  // It has no fields to list: the fade ranges are constants in the class, and the throw values are
  // filled in by the owner that prepares the piece.
  registry.Register<PieceController>("PieceController").Inherit(staticMovieClip);
  // Unlike the other four classes, this one is registered without a clip base.
  registry.Register<DropSoundController>("DropSoundController")
      .Field("minimumSoundVelocity", &DropSoundController::minimumSoundVelocity)
      .Field("pauseBetweenSound", &DropSoundController::pauseBetweenSound)
      .Field("maximumSoundVelocity", &DropSoundController::maximumSoundVelocity)
      .Field("preventArrangeSound", &DropSoundController::preventArrangeSound)
      .Field("dropSoundEnabled", &DropSoundController::dropSoundEnabled)
      .Field("dropAS", &DropSoundController::dropAS)
      .Field("dropSounds", &DropSoundController::dropSounds);
  // yForDie, delayBeforeSharpKill and KillWithSharp carry the same names as on MonstrController
  // but point at the box's own members, so changing one class's entry leaves the other's as it is.
  registry.Register<MonsterBoxController>("MonsterBoxController")
      .Inherit(staticMovieClip)
      .Field("pushPiecesForce", &MonsterBoxController::pushPiecesForce)
      .Field("pushMonstersForce", &MonsterBoxController::pushMonstersForce)
      .Field("monstersLives", &MonsterBoxController::monstersLives)
      .Field("crackSound", &MonsterBoxController::crackSound)
      .Field("monsterBoxImage", &MonsterBoxController::monsterBoxImage)
      .Field("yForDie", &MonsterBoxController::yForDie)
      .Field("delayBeforeSharpKill", &MonsterBoxController::delayBeforeSharpKill)
      .Field("monstersPrefabs", &MonsterBoxController::monstersPrefabs)
      .Method("KillWithSharp", &MonsterBoxController::KillWithSharp);
}

}  // namespace game
