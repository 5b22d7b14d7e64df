/*
 * Makes the character types known to the component registry under fixed names, with the fields and
 * methods that can be reached by name. The two types built on the movie clip base inherit its
 * registration; the others stand alone. A member pointer is checked by the compiler but its string
 * is not, so a string has to be kept in step by hand with whatever uses it.
 */
#include "game/actors/character_components.h"

#include "engine/scene/component_registry.h"
#include "game/actors/blob.h"
#include "game/actors/flying_thing.h"
#include "game/actors/kolya.h"
#include "game/actors/kolya_trigger.h"
#include "game/actors/scream_trigger.h"
#include "game/actors/stuck_level_trigger.h"
#include "game/clips/movie_clip_base.h"

namespace game {

void RegisterCharacterComponents(engine::ComponentRegistry& registry) {
  // MovieClipBase must already be registered when this runs, since the result of the lookup is
  // dereferenced at once.
  const engine::ComponentType& movieClipBase = *registry.FindFor<MovieClipBase>();
  // "_PlayIdle" and "_Push" carry an underscore that the C++ methods lack; the first is also the
  // name BlobController gives its repeating call. _blobed and _idleAnimations are not listed here,
  // so they start from the values in the class.
  registry.Register<BlobController>("BlobController")
      .Inherit(movieClipBase)
      .Field("radiusBlow", &BlobController::radiusBlow)
      .Field("powerOfPush", &BlobController::powerOfPush)
      .Field("touchArea", &BlobController::touchArea)
      .Field("tutorialHand", &BlobController::tutorialHand)
      .Field("_hardCollider", &BlobController::_hardCollider)
      .Field("_trigger", &BlobController::_trigger)
      .Field("explodeClip", &BlobController::explodeClip)
      .Field("blobAS", &BlobController::blobAS)
      .Method("_PlayIdle", &BlobController::PlayIdle)
      .Method("FullDestroyBlob", &BlobController::FullDestroyBlob)
      .Method("_Push", &BlobController::Push);
  registry.Register<FlyingThingController>("FlyingThingController")
      .Inherit(movieClipBase)
      .Field("delay", &FlyingThingController::delay)
      .Field("speed", &FlyingThingController::speed)
      .Field("endPoint", &FlyingThingController::endPoint)
      .Field("minYInterval", &FlyingThingController::minYInterval)
      .Field("maxYInterval", &FlyingThingController::maxYInterval)
      .Field("flyBehindbackground", &FlyingThingController::flyBehindbackground)
      .Field("flyingThingAS", &FlyingThingController::flyingThingAS)
      .Method("_Fly", &FlyingThingController::Fly);
  // "ButtonPressedMessage" is the name ButtonLevelController sends to its wired objects. Changing
  // the string on one side only would still compile, but the button would no longer reach this
  // type.
  registry.Register<KolyaController>("KolyaController")
      .Field("kolya", &KolyaController::kolya)
      .Field("srKolya", &KolyaController::srKolya)
      .Field("minY", &KolyaController::minY)
      .Field("maxY", &KolyaController::maxY)
      .Field("fastHidding", &KolyaController::fastHidding)
      .Field("ignoreMonsterDeadDelay", &KolyaController::ignoreMonsterDeadDelay)
      .Field("delayBeforeDown", &KolyaController::delayBeforeDown)
      .Field("audioSourceKolyaUp", &KolyaController::audioSourceKolyaUp)
      .Field("audioSourceKolyaDown", &KolyaController::audioSourceKolyaDown)
      .Method("ButtonPressedMessage", &KolyaController::ButtonPressedMessage)
      .Method("_DownAfterPause", &KolyaController::DownAfterPause);
  registry.Register<KolyaTriggerController>("KolyaTriggerController")
      .Field("forMessage", &KolyaTriggerController::forMessage);
  // Registered by name alone, with no field or method listed.
  registry.Register<ScreamTriggerController>("ScreamTriggerController");
  registry.Register<ScreamTrigger2Controller>("ScreamTrigger2Controller")
      .Field("whoToWait", &ScreamTrigger2Controller::whoToWait)
      .Field("monsters", &ScreamTrigger2Controller::monsters);
  registry.Register<StuckLevelTrigger>("StuckLevelTrigger")
      .Field("waitForCollider", &StuckLevelTrigger::waitForCollider)
      .Field("actionByEnteringEvent", &StuckLevelTrigger::actionByEnteringEvent);
}

}  // namespace game
