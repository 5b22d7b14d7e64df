#pragma once
// The synthesiser: renders a recipe (recipe.h) into samples.
//
// Every voice renders its notes into its own track (oscillator, envelope, pitch sweep, vibrato), then its
// low-pass filter and echo, then it is panned into the mix. The mix is scaled so that its loudest sample is
// the recipe's peak. Rendering is deterministic: noise comes from a generator seeded by the recipe's seed and
// the voice's index, so the same recipe gives the same file, byte for byte, on every build.
#include <vector>

#include "tools/synth/recipe.h"

namespace synth {

// Interleaved samples in [-peak, peak], channels x frames of them.
std::vector<float> Render(const Recipe& recipe);

}  // namespace synth
