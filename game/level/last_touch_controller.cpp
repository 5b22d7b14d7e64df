#include "game/level/last_touch_controller.h"

#include <cmath>

#include "engine/core/transform.h"

namespace game {

namespace {
constexpr const char* kPulseRoutine = "_Pulse";
}

void LastTouchController::Init() {
  const float templateScale = transform().localScale().x;
  actualScale = minScale * templateScale;
  actualMaxScale = maxScale * templateScale;
  speedScale *= templateScale;
  activeTouch = true;
  StartPulse();
}

void LastTouchController::ChangePosition(float x, float y) {
  transform().SetPosition({x, y, 0});
  StartPulse();
}

void LastTouchController::StartPulse() {
  if (!activeTouch) return;
  StopRoutine(kPulseRoutine);
  StartRoutine(PulseRoutine(), kPulseRoutine);
}

engine::Routine LastTouchController::PulseRoutine() {
  // Summing speedScale twenty times lands a hair under 1.5 in floats; without the slack a pulse takes an extra
  // step at full size.
  const float reached = actualMaxScale - 1e-4f * std::abs(actualMaxScale);
  do {
    if (engine::SpriteRenderer* renderer = sr.get()) {
      engine::Color c = renderer->color();
      c.a = maxAlpha;
      renderer->SetColor(c);
    }
    transform().SetLocalScale({actualScale, actualScale, actualScale});
    bool grew = false;
    while (transform().localScale().x < reached) {
      grew = true;
      if (engine::SpriteRenderer* renderer = sr.get()) {
        engine::Color c = renderer->color();
        c.a -= speedAlpha;
        renderer->SetColor(c);
      }
      const engine::Vec3 s = transform().localScale();
      transform().SetLocalScale({s.x + speedScale, s.y + speedScale, s.z});
      co_await engine::WaitSeconds{kPulseStepSeconds};
    }
    // A marker authored with nothing to grow restarts once a step, not in a loop that never yields.
    if (!grew) co_await engine::WaitSeconds{kPulseStepSeconds};
  } while (activeTouch);
}

}  // namespace game
