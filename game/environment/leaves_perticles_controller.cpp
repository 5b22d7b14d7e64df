/*
 * Waits for the sunrise notification and then winds the particle system down in two steps: its
 * settings are changed for leaves still to be emitted, and the remaining time of those already in
 * the air is rewritten one by one. Without a system only the isDisappearing mark is set.
 */
#include "game/environment/leaves_perticles_controller.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/shell/constants.h"
#include "game/shell/notification_center.h"

namespace game {

namespace {
NotificationCenter::Callback DisappearCallback(LeavesPerticlesController* leaves) {
  return NotificationCenter::Callback::Bind(leaves, &LeavesPerticlesController::Disappear);
}
}  // namespace

void LeavesPerticlesController::Start() {
  if (!particleSystemController)
    engine::log::Error("leaf particles \"{}\": no particle system to thin out at the sunrise", object().name());
  NotificationCenter::getI().addCallback(Constants::FADE_LEAVES_NOTIFY, DisappearCallback(this));
  listening_ = true;
}

// The flag covers an object destroyed before its Start, which has nothing to remove.
void LeavesPerticlesController::OnDestroy() {
  if (listening_) NotificationCenter::getI().removeCallback(Constants::FADE_LEAVES_NOTIFY, DisappearCallback(this));
}

void LeavesPerticlesController::Disappear(engine::SceneObject*) {
  isDisappearing = true;
  engine::ParticleSystem* system = particleSystemController.get();
  if (!system) return;
  system->loop = false;
  system->gravityModifier = 0;
  system->startLifetime = kNewbornLifetime;
  engine::Random& random = engine::Engine::Current().random();
  // Taken by reference, so the new time reaches the system's own particle; each leaf gets its own
  // draw.
  for (engine::Particle& leaf : system->particles())
    leaf.remainingLifetime = random.Range(kLastLifetimeMin, kLastLifetimeMax);
}

}  // namespace game
