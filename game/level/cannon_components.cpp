/*
 * Registers the cannon, its balls, their explosions, the last-touch marker and the bonus kinds,
 * with the fields and methods content can reach by name. The ball and the explosion build on
 * MovieClipBase, whose registered type is looked up first and passed to Inherit. The other kinds
 * are registered on their own.
 */
#include "game/level/cannon_components.h"

#include "engine/scene/component_registry.h"
#include "game/clips/movie_clip_base.h"
#include "game/level/bonus_controller.h"
#include "game/level/cannon_ball_controller.h"
#include "game/level/cannon_controller.h"
#include "game/level/explosion_controller.h"
#include "game/level/last_touch_controller.h"

namespace game {

// Depends on the clip kinds being registered already, so it cannot be moved ahead of them in
// RegisterComponents.
void RegisterCannonComponents(engine::ComponentRegistry& registry) {
  // FindFor's result is dereferenced without a test, so MovieClipBase must be in the registry by
  // now. The reference is used again after further kinds are added and has to stay valid until the
  // last Inherit.
  const engine::ComponentType& movieClipBase = *registry.FindFor<MovieClipBase>();
  // cannonBallMass, radiusExplosion, pushPower, koeffForAnimation and explosionByContact appear
  // under the ball's kind as well. They are separate members with the same keys, so a change to
  // one entry does not carry over to the other.
  registry.Register<CannonController>("CannonController")
      .Field("eliminatorCannon", &CannonController::eliminatorCannon)
      .Field("shotFrequency", &CannonController::shotFrequency)
      .Field("aimObject", &CannonController::aimObject)
      .Field("canControl", &CannonController::canControl)
      .Field("noBombs", &CannonController::noBombs)
      .Field("power", &CannonController::power)
      .Field("cannonBallPrefab", &CannonController::cannonBallPrefab)
      .Field("cannonBallBossPrefab", &CannonController::cannonBallBossPrefab)
      .Field("cannonBallMass", &CannonController::cannonBallMass)
      .Field("radiusExplosion", &CannonController::radiusExplosion)
      .Field("pushPower", &CannonController::pushPower)
      .Field("koeffForAnimation", &CannonController::koeffForAnimation)
      .Field("frictionBomb", &CannonController::frictionBomb)
      .Field("bouncinessBomb", &CannonController::bouncinessBomb)
      .Field("delayBetweenShoot", &CannonController::delayBetweenShoot)
      .Field("explosionByContact", &CannonController::explosionByContact)
      .Field("emptyCannonAS", &CannonController::emptyCannonAS)
      .Field("shootingSounds", &CannonController::shootingSounds)
      .Method("ButtonPressedMessage", &CannonController::ButtonPressedMessage)
      .Method("LevelPassed", &CannonController::LevelPassed)
      .Method("StopAnimationOfCannon", &CannonController::StopAnimationOfCannon);
  // _isInited, _canBeIgnited and _explosionController are left out on purpose of their role: the
  // ball sets them while it runs, and a preset _isInited would make Start return before any
  // set-up.
  registry.Register<CannonBallController>("CannonBallController")
      .Inherit(movieClipBase)
      .Field("radiusExplosion", &CannonBallController::radiusExplosion)
      .Field("pushPower", &CannonBallController::pushPower)
      .Field("koeffForAnimation", &CannonBallController::koeffForAnimation)
      .Field("sleepWhenStart", &CannonBallController::sleepWhenStart)
      .Field("cannonBallMass", &CannonBallController::cannonBallMass)
      .Field("explosionByContact", &CannonBallController::explosionByContact)
      .Field("redBomb", &CannonBallController::redBomb)
      .Field("explosionPrefab", &CannonBallController::explosionPrefab)
      .Field("bombAS", &CannonBallController::bombAS);
  // The key is explosionRadius here but radiusExplosion on the ball. InitBomb overwrites this
  // radius and pushPower with the ball's own, so for a ball's blast the values to tune are those
  // on the ball, not those in the explosion template.
  registry.Register<ExplosionController>("ExplosionController")
      .Inherit(movieClipBase)
      .Field("explosionRadius", &ExplosionController::explosionRadius)
      .Field("pushPower", &ExplosionController::pushPower)
      .Field("explosionSounds", &ExplosionController::explosionSounds)
      .Field("audioSource", &ExplosionController::audioSource);
  // Has no Inherit, so the seven fields listed are its complete set of keys; a new tunable member
  // needs its own entry.
  registry.Register<LastTouchController>("LastTouchController")
      .Field("sr", &LastTouchController::sr)
      .Field("maxAlpha", &LastTouchController::maxAlpha)
      .Field("minScale", &LastTouchController::minScale)
      .Field("maxScale", &LastTouchController::maxScale)
      .Field("speedScale", &LastTouchController::speedScale)
      .Field("speedAlpha", &LastTouchController::speedAlpha)
      .Field("activeTouch", &LastTouchController::activeTouch);
  // The three bonus kinds have no fields, so their names are all that content can use.
  registry.Register<BonusController>("BonusController");
  registry.Register<BombsLabelAfterBonusCollectScript>("BombsLabelAfterBonusCollectScript");
  registry.Register<CollectedBombDisappearingEffect>("CollectedBombDisappearingEffect");
}

}  // namespace game
