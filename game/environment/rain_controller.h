#pragma once
// The rain of a level: the root object tagged "Rain", whose first child holds the drops (each drop an object with
// one sprite renderer). When the level's ambience is rain the level controller activates it and calls InitRain
// before the level's first frame; when the day comes in the win sequence calls DisappearRain, and the rain fades and
// destroys itself.
//
// The drops are not simulated. InitRain draws maxFrames frames of random world positions once, and every 0.044 s
// the drops jump to the next frame, round and round: no random number is drawn while it rains, and every device
// rains alike. The trap: a drop's position in the scene file means nothing once it rains, and the frames span the
// world around the origin (as wide as the screen's shape needs), not the camera. Outside a level nothing happens.
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/render/sprite_renderer.h"

namespace game {

class RainController : public engine::Component {
 public:
  static constexpr float kStepSeconds = 0.044f;
  static constexpr int kLowDeviceFrames = 30;
  static constexpr float kHalfHeight = 6;
  static constexpr float kFadePerFrame = 0.05f;

  engine::Ref<engine::SpriteRenderer> _firstAnimationChild;  // the first drop's renderer
  std::vector<engine::Ref<engine::SceneObject>> parts;       // the drops
  std::vector<std::vector<engine::Vec2>> rainData;           // the frames: one world position per drop
  int pointData = 0;                                         // the next frame to show
  int maxFrames = 100;

  // The half-width of the rain for a screen's width-to-height ratio: 8 up to 16:9 (and at exactly 1.78 and 2),
  // 10 between them, 11 beyond 2.
  static float HorizontalRange(float aspect);

  // Registers the rain with the level, collects the drops and precomputes the frames, then starts the steps.
  void InitRain();
  // Fades every drop by kFadePerFrame each rendered frame; the rain object goes when the first drop is clear.
  void DisappearRain();
  // One step: every drop to its place in frame pointData, then on to the next frame.
  void UpdateRain();

 private:
  engine::Routine FadeAway();
  std::vector<engine::Ref<engine::SpriteRenderer>> dropRenderers_;
};

}  // namespace game
