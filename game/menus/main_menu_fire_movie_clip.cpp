#include "game/menus/main_menu_fire_movie_clip.h"

#include "engine/core/engine.h"

namespace game {

namespace {
constexpr const char* kAnimation = "onlyOneAnimation";
constexpr float kDelayJitter = 0.005f;  // seconds either way
constexpr int kStartFrames = 7;         // the start frame is drawn from 0 to 6
}  // namespace

void MainMenuFireMovieClip::Start() {
  InitMovieClipBase(0, false);
  AnimationMovieClipController* player = GetAnimationOfMovieClip();
  if (!player) return;
  engine::Random& random = engine::Engine::Current().random();
  const float delay = delayBetweenFrames + random.Range(-kDelayJitter, kDelayJitter);
  player->PlayAnimation(kAnimation, {}, false, true, 0, delay, 0, {});
  // Before the first step, which runs in this frame's pass of delayed calls: the fire starts on that frame.
  player->SetConcreteFrame(kAnimation, random.Range(0, kStartFrames));
}

}  // namespace game
