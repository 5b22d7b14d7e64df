#pragma once
// One lightning bolt: a clip whose "first" sequence shows nothing and whose "onlyOneAnimation" is one strike (the
// bolt with the sky lit up behind it). Its LightningThunderController, on the parent, decides when it strikes and
// plays the thunder; the bolt itself makes no sound and never strikes by itself.
#include "game/clips/movie_clip_base.h"

namespace game {

class LightningController : public MovieClipBase {
 public:
  static constexpr const char* kStrikeSequence = "onlyOneAnimation";

  // Plays one strike, then returns to the empty first frame.
  void StartLightning();

  void Start() override;
};

}  // namespace game
