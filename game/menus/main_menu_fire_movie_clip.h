#pragma once
// A fire on the main menu: its clip's "onlyOneAnimation" loops for as long as the menu is up, each fire at its own
// slightly different speed and from its own random frame, so that fires side by side never flicker in step. It has
// no end and no callbacks; it goes with the scene.
#include "game/clips/movie_clip_base.h"

namespace game {

class MainMenuFireMovieClip : public MovieClipBase {
 public:
  void Start() override;
};

}  // namespace game
