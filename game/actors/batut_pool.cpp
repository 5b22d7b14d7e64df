/*
 * Gathers the trampolines among its children and gives them one shared sound: BatutJump closes a
 * flag when it sounds, and the delayed CanSound reopens it.
 */
#include "game/actors/batut_pool.h"

#include "engine/core/scene_object.h"
#include "game/actors/batut_controller.h"
#include "game/shell/game_manager.h"

namespace game {

void BatutPool::Start() {
  for (engine::SceneObject* child : object().children()) {
    BatutController* batut = child->GetComponent<BatutController>();
    if (!batut) continue;
    batut->isPartOfPool = true;
    batut->batutPoolController = this;
    _batuts.emplace_back(batut);
    if (!batutAS) batutAS = batut->batutSound;
  }
}

void BatutPool::BatutJump() {
  // With the default 0.1 s pause, hits at 0 and 0.06 s sound once; the second is dropped, not
  // postponed.
  if (!canSound) return;
  GameManager::PlaySound(batutAS.get());
  canSound = false;
  CallLater("CanSound", pausebetweenSounds, [this] { CanSound(); });
}

}  // namespace game
