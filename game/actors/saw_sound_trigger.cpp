/*
 * Start keeps the blade's body and the source's initial volume; each accepted enter then sets the
 * volume from the blade's speed at that moment and plays the source. Scaling starts from the kept
 * volume, not the current one, so a quiet pass does not weaken the next.
 */
#include "game/actors/saw_sound_trigger.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/level/level_controller.h"
#include "game/shell/game_manager.h"

namespace game {

void SawSoundTrigger::Start() {
  spriteRenderer.With([](engine::SpriteRenderer& marker) { marker.SetEnabled(false); });
  whoNeedToListen.With([this](engine::Collider& blade) { whoNeedToListenRigidBody = blade.attachedRigidbody(); });
  sawSoundTriggerAS.With([this](engine::AudioSource& source) { maxVolume = source.volume(); });
  if (!whoNeedToListen || !sawSoundTriggerAS)
    engine::log::Error("saw sound trigger \"{}\": whoNeedToListen or sawSoundTriggerAS is not set; it stays silent",
                       object().name());
  if (maxSpeed <= 0)
    engine::log::Error("saw sound trigger \"{}\": maxSpeed must be above 0; it stays silent", object().name());
}

void SawSoundTrigger::OnTriggerEnter(engine::Collider& other) {
  const LevelController* level = LevelController::levelController.get();
  if (!level || &other != whoNeedToListen.get() || level->isSunriseStarted) return;
  // Used up only by the awaited blade in a level not yet won, since other enters have returned
  // above.
  if (skipFirstEnter) {
    skipFirstEnter = false;
    return;
  }
  engine::AudioSource* source = sawSoundTriggerAS.get();
  const engine::Rigidbody2D* blade = whoNeedToListenRigidBody.get();
  // maxSpeed 0 would make the volume 0/0; the error was logged at start.
  if (!source || !blade || source->isPlaying() || maxSpeed <= 0) return;
  // With maxSpeed 10 and maxVolume 0.8, a speed of 5 gives 0.4; a speed of 20 is capped at 10 and
  // gives 0.8.
  source->SetVolume(std::min(blade->velocity().length(), maxSpeed) * maxVolume / maxSpeed);
  GameManager::PlaySound(source);
}

}  // namespace game
