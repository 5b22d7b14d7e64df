/*
 * Runs the storm as a chain of single delayed calls: each strike picks a bolt and a thunder clip
 * and then schedules the next. Start collects the bolts and sets off the first wait, with no look
 * at the level until that wait is over.
 */
#include "game/environment/lightning_thunder_controller.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/environment/lightning_controller.h"
#include "game/level/level_controller.h"
#include "game/shell/game_manager.h"

namespace game {

void LightningThunderController::Start() {
  _lightningsArray.clear();
  for (engine::SceneObject* child : object().children()) {
    if (LightningController* bolt = child->GetComponent<LightningController>()) _lightningsArray.emplace_back(bolt);
  }
  if (_lightningsArray.empty())
    engine::log::Error("lightning \"{}\": no child carries a lightning bolt, so the sky never flashes",
                       object().name());
  ScheduleNext();
}

void LightningThunderController::ScheduleNext() {
  // Whole seconds, the upper end excluded.
  const int seconds = engine::Engine::Current().random().Range(frequencyMin, frequencyMax);
  CallLater(kShowCall, static_cast<float>(seconds), [this] { ShowLightning(); });
}

void LightningThunderController::ShowLightning() {
  const LevelController* level = LevelController::levelController.get();
  // Leaving before ScheduleNext breaks the chain, and nothing here starts it again.
  if (!level || level->IsLevelPassed()) return;
  engine::Random& random = engine::Engine::Current().random();
  if (!_lightningsArray.empty()) {
    const int bolt = random.Range(0, static_cast<int>(_lightningsArray.size()));
    // The bolt may have gone since Start collected it; the thunder then still plays, without a
    // flash.
    if (LightningController* lightning = _lightningsArray[static_cast<size_t>(bolt)].get())
      lightning->StartLightning();
  }
  engine::AudioSource* source = lightningAS.get();
  if (source && !audioClips.empty()) {
    const int clip = random.Range(0, static_cast<int>(audioClips.size()));
    // The clip has to be on the source before PlaySound, which is given only the source.
    source->SetClip(std::string_view(audioClips[static_cast<size_t>(clip)].path));
    GameManager::PlaySound(source);
  }
  ScheduleNext();
}

}  // namespace game
