/*
 * Runs an endless loop in which each step schedules the next through a delayed call or an
 * animation's end callback: StartWindow, PlayCycle, EndEnd, then StartWindow again. Nothing else
 * drives it, so a step that finds no animation player returns and the window stays still from then
 * on.
 */
#include "game/menus/main_menu_windows.h"

#include "engine/core/engine.h"

namespace game {

namespace {
// Whole numbers, both ends included: the random integer draw excludes its upper end, hence the + 1.
int Draw(int from, int to) {
  return engine::Engine::Current().random().Range(from, to + 1);
}
}  // namespace

void MainMenuWindows::Start() {
  InitMovieClipBase(0, false);
  // The first round loops 2 to 9 times; EndEnd draws 2 to 5 for later ones.
  _randomCycleDuration = Draw(2, 9);
  CallLater("_StartAll", static_cast<float>(Draw(3, 4)), [this] { StartAll(); });
}

void MainMenuWindows::StartAll() {
  // This wait adds to the one in Start: 6 to 14 before the first animation.
  CallLater("_StartWindow", static_cast<float>(Draw(3, 10)), [this] { StartWindow(); });
}

void MainMenuWindows::StartWindow() {
  AnimationMovieClipController* player = GetAnimationOfMovieClip();
  if (!player) return;
  player->PlayAnimation(StartAnimationName, [this] { PlayCycle(); }, false, false, 1, delayBetweenFrames, 0, {});
}

void MainMenuWindows::PlayCycle() {
  AnimationMovieClipController* player = GetAnimationOfMovieClip();
  if (!player) return;
  player->PlayAnimation(CycleAnimationName,
                        [this] {
                          if (AnimationMovieClipController* p = GetAnimationOfMovieClip())
                            p->PlayAnimation(EndAnimationName, [this] { EndEnd(); }, false, false, 1,
                                             delayBetweenFrames, 0, {});
                        },
                        false, false, _randomCycleDuration, delayBetweenFrames, 0, {});
}

void MainMenuWindows::EndEnd() {
  _randomCycleDuration = Draw(2, 5);
  CallLater("_StartWindow", static_cast<float>(Draw(3, 7)), [this] { StartWindow(); });
}

}  // namespace game
