/*
 * Tells the component registry about the hazard types, giving each its name, the parent type it
 * inherits from where it has one, and the members that can be reached by name. It runs as one
 * straight pass, in which a parent has to be registered before a child can refer to it. The two
 * clip types at the root come from an earlier registration, while the damaging type is registered
 * here and then used as a parent itself.
 */
#include "game/actors/hazard_components.h"

#include "engine/scene/component_registry.h"
#include "game/actors/barrel_controller.h"
#include "game/actors/damaging_and_killing_object.h"
#include "game/actors/damaging_and_killing_with_trigger_object.h"
#include "game/actors/damaging_object.h"
#include "game/actors/fire_controller.h"
#include "game/actors/heavy_body.h"
#include "game/actors/killing_spike_controller.h"
#include "game/actors/press_controller.h"
#include "game/actors/press_dust_controller.h"
#include "game/actors/press_kill_trigger.h"
#include "game/actors/saw_sound_trigger.h"
#include "game/clips/movie_clip_base.h"
#include "game/clips/static_movie_clip.h"

namespace game {

// Each string is the name a member is known by outside the code, and the pointer beside it is what
// the compiler checks. When a C++ member is renamed, only the pointer should change: a changed
// string no longer matches data that uses the old name.
void RegisterHazardComponents(engine::ComponentRegistry& registry) {
  // Both lookups are dereferenced at once, so MovieClipBase and StaticMovieClip must already be in
  // the registry when this function is called.
  const engine::ComponentType& movieClipBase = *registry.FindFor<MovieClipBase>();
  const engine::ComponentType& staticMovieClip = *registry.FindFor<StaticMovieClip>();

  // The type is kept in a reference because the two kinds below inherit from it. It registers no
  // field of its own, which is why isNotDamaging is listed separately for each of them.
  const engine::ComponentType& damaging =
      registry.Register<DamagingObject>("DamagingObject").Inherit(movieClipBase).type();
  using Blade = DamagingAndKillingObject;
  registry.Register<Blade>("DamagingAndKillingObject")
      .Inherit(damaging)
      .Field("isNotDamaging", &Blade::isNotDamaging)
      .Field("canBreakGlass", &Blade::canBreakGlass);
  using Weight = DamagingAndKillingWithTriggerObject;
  registry.Register<Weight>("DamagingAndKillingWithTriggerObject")
      .Inherit(damaging)
      .Field("isNotDamaging", &Weight::isNotDamaging)
      .Field("canExplodeBombs", &Weight::canExplodeBombs)
      .Field("ignoreMonsterDeadDelay", &Weight::ignoreMonsterDeadDelay)
      .Field("movieClip", &Weight::movieClip)
      .Field("minForceToShakeBackground", &Weight::minForceToShakeBackground)
      .Field("shakeBackground", &Weight::shakeBackground)
      .Field("shakeSky", &Weight::shakeSky)
      .Field("dustArray", &Weight::dustArray)
      .Field("audioSourceO", &Weight::audioSourceO);
  registry.Register<KillingSpikeController>("KillingSpikeController")
      .Field("objectToMessage", &KillingSpikeController::objectToMessage);

  // Only the tuning values are registered. The actor list, the static mask and the _inited flag
  // are working state that the fire fills in itself.
  registry.Register<FireController>("FireController")
      .Inherit(movieClipBase)
      .Field("powerOfFire", &FireController::powerOfFire)
      .Field("freqOfCheckingWhoIsInFire", &FireController::freqOfCheckingWhoIsInFire)
      .Field("firstTriggerRadius", &FireController::firstTriggerRadius);
  // Three of these names also appear on FireController, but they are bound to the barrel's
  // members: a value given to a barrel is not by itself a value of its fire.
  registry.Register<BarrelController>("BarrelController")
      .Inherit(staticMovieClip)
      .Field("radiusExplosion", &BarrelController::radiusExplosion)
      .Field("pushPower", &BarrelController::pushPower)
      .Field("powerOfFire", &BarrelController::powerOfFire)
      .Field("freqOfCheckingWhoIsInFire", &BarrelController::freqOfCheckingWhoIsInFire)
      .Field("firePrefab", &BarrelController::firePrefab)
      .Field("explosionPrefab", &BarrelController::explosionPrefab)
      .Field("explosionSound", &BarrelController::explosionSound)
      .Field("pieces", &BarrelController::pieces)
      .Field("firstTriggerRadius", &BarrelController::firstTriggerRadius);

  using Press = PressController;
  // A press inherits from no clip type. ButtonPressedMessage is the one method registered in this
  // function; the other entries are fields, so its name has to stay as the senders of the message
  // spell it.
  registry.Register<Press>("PressController")
      .Field("cycled", &Press::cycled)
      .Field("mountObject", &Press::mountObject)
      .Field("pressObject", &Press::pressObject)
      .Field("distance", &Press::distance)
      .Field("timeDown", &Press::timeDown)
      .Field("pauseWhenDown", &Press::pauseWhenDown)
      .Field("timeUp", &Press::timeUp)
      .Field("delayBeforeFirstDrop", &Press::delayBeforeFirstDrop)
      .Field("delayBeforeSoundPunch", &Press::delayBeforeSoundPunch)
      .Field("delayBeforeDrop", &Press::delayBeforeDrop)
      .Field("shakeBackground", &Press::shakeBackground)
      .Field("shakeSky", &Press::shakeSky)
      .Field("pressMovingAudioSource", &Press::pressMovingAudioSource)
      .Field("pressPunchAudioSource", &Press::pressPunchAudioSource)
      .Field("pressDownSound", &Press::pressDownSound)
      .Field("pressUpSound", &Press::pressUpSound)
      .Field("pressPunchSound", &Press::pressPunchSound)
      .Field("dustArray", &Press::dustArray)
      .Method("ButtonPressedMessage", &Press::ButtonPressedMessage);
  // No fields are added here, so what can be set on press dust is what the movie clip base offers.
  registry.Register<PressDustController>("PressDustController").Inherit(movieClipBase);
  registry.Register<PressKillTrigger>("PressKillTrigger");

  using Saw = SawSoundTrigger;
  registry.Register<Saw>("SawSoundTrigger")
      .Field("maxSpeed", &Saw::maxSpeed)
      .Field("whoNeedToListen", &Saw::whoNeedToListen)
      .Field("skipFirstEnter", &Saw::skipFirstEnter)
      .Field("spriteRenderer", &Saw::spriteRenderer)
      .Field("sawSoundTriggerAS", &Saw::sawSoundTriggerAS);
  registry.Register<HeavyBody>("HeavyBody").Inherit(staticMovieClip).Field("instantBreak", &HeavyBody::instantBreak);
}

}  // namespace game
