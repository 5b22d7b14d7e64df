/*
 * Chains timers to a tween: Start schedules the cycle, the cycle makes a random draw at each look,
 * and a draw of 1 starts the spin and its sound.
 */
#include "game/menus/main_menu_saw_movie_clip.h"

#include <cmath>

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/tween/tween.h"

namespace game {

bool MainMenuSawMovieClip::uiOverManuPresent = false;

void MainMenuSawMovieClip::Start() {
  StaticMovieClip::Start();
  CallLater("_StartCycleSaw", 2.0f, [this] { StartCycleSaw(); });
}

void MainMenuSawMovieClip::StartCycleSaw() {
  CallRepeating("_CycleRotateSaw", 10.0f, 15.0f, [this] { CycleRotateSaw(); });
}

void MainMenuSawMovieClip::CycleRotateSaw() {
  if (engine::Engine::Current().random().Range(0, 2) == 1) StartRotateSaw();
}

void MainMenuSawMovieClip::StartRotateSaw() {
  if (uiOverManuPresent) return;
  _timeOfRotating = kRotateSeconds;
  engine::Transform& t = transform();
  // 2360 is six full turns plus 200 degrees, so the next spin starts at 200 and covers 2160. fmod
  // keeps the sign, so -30 has to be lifted to 330.
  float start = std::fmod(t.localRotation(), 360.0f);
  if (start < 0) start += 360.0f;
  t.SetLocalRotation(start);
  engine::Tween::RotateTo(&object(), kRotateAngle, kRotateSeconds)
      .Name(kRotateTweenName)
      .Ease("easeInOutElastic")
      .Local();
  if (engine::AudioSource* source = sawAS.get()) source->Play();
}

}  // namespace game
