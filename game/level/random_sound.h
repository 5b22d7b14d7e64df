#pragma once
// One sound picked at random from a list, played on a source at a slightly random pitch: the cannon's shots and
// the explosions, so that no two sound alike. A missing source or an empty list plays nothing.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/scene/field_types.h"

namespace game {

// Pitch 1 plus a random value in [-pitchSpread, pitchSpread].
void PlayRandomSound(engine::AudioSource* source, const std::vector<engine::AssetPath>& sounds,
                     float pitchSpread = 0.15f);

}  // namespace game
