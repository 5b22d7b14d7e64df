/*
 * Start prepares the clip and notes where gore will appear. Each reported monster then restarts
 * the chewing clip, schedules a burst and is told that it was swallowed. The burst makes the gore
 * object, starts it and plays the sounds, and a failure to make the gore doesn't silence them.
 */
#include "game/actors/mechanism_controller.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/actors/mechanism_bulk_controller.h"
#include "game/actors/monstr_controller.h"
#include "game/level/level_controller.h"
#include "game/shell/game_manager.h"

namespace game {

namespace {
constexpr float kBulkDelay = 0.05f;
}

void MechanismController::Start() {
  InitMovieClipBase(0, false);
  engine::SceneObject* point = object().FindChild("bulkPoint");
  // Read once, so a mechanism that moves later still spits its gore at the starting place. Without
  // the child, its own position serves.
  _bulkPosition = point ? point->transform().position() : transform().position();
}

void MechanismController::MonstrInMeahcnism(MonstrController* monstr) {
  if (!LevelController::levelController || !monstr) return;
  if (AnimationMovieClipController* clip = _animation.get()) {
    clip->StopAnimation();
    // The flag stays up until the clip's end callback lowers it.
    _killAnimationIsPlaying = true;
    clip->PlayAnimation("onlyOneAnimation", [this] { _killAnimationIsPlaying = false; }, true, false, 1,
                        delayBetweenFrames, 0, {});
  }
  // Every swallow schedules its own burst: two monsters in a row get two.
  CallLater("_Bulk", kBulkDelay, [this] { Bulk(); });
  monstr->MonstrInMechanism();
}

void MechanismController::Bulk() {
  engine::Engine& engine = engine::Engine::Current();
  if (!bulkPrefab.empty()) {
    engine::SceneObject* gore = engine.Instantiate(bulkPrefab, _bulkPosition);
    MechanismBulkController* bulk = gore ? gore->GetComponent<MechanismBulkController>() : nullptr;
    if (bulk) {
      bulk->Init();
    } else {
      engine::log::Error("mechanism '{}': gore template '{}' {}", object().name(), bulkPrefab.name,
                         gore ? "has no MechanismBulkController" : "could not be made");
      // A gore object without its controller would have nothing to start or remove it, so it is
      // destroyed at once.
      if (gore) engine.Destroy(gore);
    }
  }
  if (engine::AudioSource* source = bulkAS.get(); source && !bulkAudioClips.empty()) {
    // The pick is used directly as an index, so the upper bound has to be exclusive: three clips
    // give 0, 1 or 2.
    const int pick = engine.random().Range(0, static_cast<int>(bulkAudioClips.size()));
    source->SetClip(bulkAudioClips[static_cast<size_t>(pick)].path);
    GameManager::PlaySound(source);
  }
  GameManager::PlaySound(sawAS.get());
  GameManager::PlaySound(exitBonesAS.get());
}

}  // namespace game
