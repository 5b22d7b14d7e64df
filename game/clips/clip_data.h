#pragma once
// Clip data: what one movie clip's text resource holds once read. A clip is a set of named sequences; a sequence is
// frames in play order; a frame is the parts it shows in drawing order (index 0 lowest), each part a pose of one part
// object of the clip's rig.
//
// These are plain records, made once by the clip store (animations_storage.h) and never changed afterwards: the
// player reads them every step, so they must never be edited in place or resized after loading. Frames and parts
// are vectors sized exactly from the counts in the text, so playing a clip allocates nothing.
#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace game {

// One part's state in one frame.
struct PartData {
  int16_t _name = 0;  // part number: the integer name of one part object of the rig
  float _x = 0;       // local position, used as is (no axis flip)
  float _y = 0;
  float _scaleX = 0;
  float _scaleY = 0;
  int16_t _rotation = 0;  // whole degrees; the player applies minus this, so a positive value turns clockwise
  float _alpha = 0;       // opacity, 0..1
  // "Keep": the record holds no transform and the part keeps whatever pose it has. The six pose fields above then
  // stay 0 (scale and alpha too) and must not be applied.
  bool _s = false;
  int16_t _order = 0;  // index within its frame; added to the clip's base sorting order
};

struct FrameData {
  std::vector<PartData> _parts;  // drawing order; a frame may be empty and then shows nothing
};

struct SequenceData {
  std::vector<FrameData> _frames;  // play order
};

struct MovieClipData {
  // Names are exact and case-sensitive. Ordered (never hashed) so that walking the sequences is the same every run;
  // std::less<> lets the player look a name up from a string_view without making a string.
  std::map<std::string, SequenceData, std::less<>> _sequences;
};

}  // namespace game
