#pragma once
// One animated hand of a tutorial level: it fades in over a spot and taps it until the player taps there too.
#include "game/clips/movie_clip_base.h"

namespace game {

class TutorialHandController : public MovieClipBase {
 public:
  // A brick or blob linked to an eliminator hand broke: the hand goes.
  void BrickOfEliminatorHandExposed();
};

}  // namespace game
