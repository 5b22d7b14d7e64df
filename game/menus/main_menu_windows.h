#pragma once
// One lit window of the main menu's houses: after a random wait its clip plays a start sequence, loops a cycle a
// random number of times and plays an end sequence, then rests a random while and starts again.
//
// Every wait is a delayed call of the clip object itself, so the windows stop with the scene and never with
// another window.
#include <string>

#include "game/clips/movie_clip_base.h"

namespace game {

class MainMenuWindows : public MovieClipBase {
 public:
  std::string StartAnimationName;
  std::string CycleAnimationName;
  std::string EndAnimationName;
  int _randomCycleDuration = 0;

  void Start() override;
  void StartAll();
  void StartWindow();
  void EndEnd();

 private:
  void PlayCycle();
};

}  // namespace game
