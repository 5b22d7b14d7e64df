/*
 * Draws a clip and a pitch from the current engine's random generator, sets both on the source,
 * then lets GameManager play it.
 */
#include "game/level/random_sound.h"

#include "engine/core/engine.h"
#include "game/shell/game_manager.h"

namespace game {

void PlayRandomSound(engine::AudioSource* source, const std::vector<engine::AssetPath>& sounds, float pitchSpread) {
  if (!source || sounds.empty()) return;
  engine::Random& random = engine::Engine::Current().random();
  source->SetClip(sounds[static_cast<size_t>(random.Range(0, static_cast<int>(sounds.size())))].path);
  source->SetPitch(1 + random.Range(-pitchSpread, pitchSpread));
  GameManager::PlaySound(source);
}

}  // namespace game
