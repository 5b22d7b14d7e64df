#pragma once
// The saw on the main menu: a static clip that, now and then, spins in an elastic burst with its sound. Two
// seconds after its first frame it starts a cycle that looks every 15 seconds (the first time after 10) and spins
// on one look in two, never while a window (options, the quit question, a message) is open over the menu.
//
// Each spin turns to the same local angle, 2360 degrees. The engine keeps an angle as the number it was given, so
// the saw's angle is first brought back within one turn: otherwise a second spin would start at 2360 and not turn.
#include "engine/audio/audio_source.h"
#include "engine/core/handle.h"
#include "engine/scene/field_types.h"
#include "game/clips/static_movie_clip.h"

namespace game {

class MainMenuSawMovieClip : public StaticMovieClip {
 public:
  static constexpr const char* kRotateTweenName = "rotateSawTween";
  static constexpr float kRotateSeconds = 5.7f;
  static constexpr float kRotateAngle = 2360.0f;

  // True while a window is open over the main menu; the menu sets it as it opens and closes its windows.
  static bool uiOverManuPresent;

  engine::Ref<engine::AudioSource> sawAS;
  engine::AssetPath saw1;  // the saw's sound, as authored; the source plays it
  float _timeOfRotating = 0;

  void Start() override;
  void StartCycleSaw();
  void CycleRotateSaw();
  void StartRotateSaw();
};

}  // namespace game
