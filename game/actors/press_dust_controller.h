#pragma once
// A puff of dust raised where a press ram or a falling weight strikes: hidden until Dust, then one play of its clip's
// "onlyOneAnimation", hidden again at the end. A Dust while a puff is showing starts it over. It has no body and
// never touches anything.
#include "game/clips/movie_clip_base.h"

namespace game {

class PressDustController : public MovieClipBase {
 public:
  static constexpr const char* kPuffSequence = "onlyOneAnimation";

  void Dust();
  // The end of a puff: the picture goes until the next one.
  void EndAnimation();

  void Start() override;
};

}  // namespace game
