#pragma once
// Turns a checked description into the frames the game plays, and those into clip text.
//
// Baking samples every track at every whole frame (the player has no in-betweens: it shows frame k for one step),
// composes the groups, and writes each frame's parts in drawing order, leaving out hidden parts and parts at
// opacity 0. The text is written the one way the game's parser reads it, numbers in the en-US form whatever the
// locale (to_chars, never printf or streams, which follow the locale and would write "0,5"), positions and scales
// to 1/10000, opacity to 1/1000, turns rounded to whole degrees. The same description gives the same bytes.
#include <cstdint>
#include <string>
#include <vector>

#include "tools/clipmaker/description.h"
#include "tools/clipmaker/rig.h"

namespace clipmaker {

struct PartPose {
  int16_t number = 0;
  bool keep = false;  // keep form: the other fields are not written
  double x = 0, y = 0;
  int rotation = 0;  // whole degrees, positive clockwise
  double alpha = 1, scaleX = 1, scaleY = 1;
};

struct BakedSequence {
  std::string name;
  std::vector<std::vector<PartPose>> frames;  // each frame's shown parts, bottom first
};

std::vector<BakedSequence> Bake(const Description& description, const Rig& rig);

std::string ClipText(const std::vector<BakedSequence>& sequences);

// A number as the clip text and the templates write it: at most `decimals` places, no trailing zeros, never "-0".
std::string FormatNumber(double value, int decimals);

}  // namespace clipmaker
