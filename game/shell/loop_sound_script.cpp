/*
 * Plays and stops one audio source on request, and also stops it whenever the level-completed
 * notification arrives between Start and OnDestroy.
 */
#include "game/shell/loop_sound_script.h"

#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/shell/constants.h"
#include "game/shell/notification_center.h"

namespace game {

void LoopSoundScript::Start() {
  engine::log::Info("{}", object().name());
  NotificationCenter::getI().addCallback(Constants::LEVEL_COMPLETED_NOTIFY,
                                         NotificationCenter::Callback::Bind(this, &LoopSoundScript::StopByNotify));
}

void LoopSoundScript::OnDestroy() {
  // Binding the same method of the same object gives an equal callback, which is how the entry
  // added in Start is found.
  NotificationCenter::getI().removeCallback(Constants::LEVEL_COMPLETED_NOTIFY,
                                            NotificationCenter::Callback::Bind(this, &LoopSoundScript::StopByNotify));
}

void LoopSoundScript::StartLoop() {
  engine::AudioSource* source = audioSourceLoop.get();
  if (source && source->clip()) source->Play();
}

void LoopSoundScript::StopLoop() {
  engine::AudioSource* source = audioSourceLoop.get();
  if (source && source->clip()) source->Stop();
}

// The sender is ignored; the parameter is there because Bind accepts only this signature.
void LoopSoundScript::StopByNotify(engine::SceneObject*) {
  StopLoop();
}

}  // namespace game
