#pragma once
// A blood splash: made by its monster when the monster is prepared, parked out of view and inactive, then moved to
// the monster and played once when the monster dies; it removes itself when the splash ends.
//
// It must never be played before InitBlood has bound its clip, and never be created at the moment of a death: a death
// creates no objects, so the splash is made in advance.
#include "game/clips/movie_clip_base.h"

namespace game {

class BloodController : public MovieClipBase {
 public:
  // Where the splash's picture sits below the monster's centre, so it spreads from the monster's feet.
  static constexpr engine::Vec3 kSplashOffset{0, -0.4f, 0};
  // The splash's frame delay differs a little from monster to monster, so two deaths side by side do not splash in
  // step.
  static constexpr float kFrameDelayJitter = 0.009f;

  void InitBlood();
  // Plays "onlyOneAnimation" once, then removes the splash.
  void Splash();
};

}  // namespace game
