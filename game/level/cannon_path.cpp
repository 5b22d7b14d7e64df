#include "game/level/cannon_path.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
constexpr float kStepsPerSecond = 60;
}

CannonPath::CannonPath(engine::Vec2 muzzlePos, float gravityY)
    : _stepGravityY(_t * _t * gravityY), _muzzlePos(muzzlePos) {}

float CannonPath::VerticalSpeed(float height) const {
  if (height <= 0) return 0;
  // The per-step speed whose arc tops out `height` above the launch: a v^2 + v / 2 + h = 0 with a = 1 / (2 g).
  const float a = 0.5f / _stepGravityY;
  const float root = std::sqrt(0.25f - 4 * a * height);
  float v = (-0.5f - root) / (2 * a);
  if (v < 0) v = (root - 0.5f) / (2 * a);
  return v * kStepsPerSecond;
}

float CannonPath::StepsToTop(float verticalSpeed) const {
  return -1 - _t * verticalSpeed / _stepGravityY;
}

void CannonPath::GetMouseDownVelocity(engine::Vec2 point, bool isFirstCalculation) {
  const float height = std::max(point.y - _muzzlePos.y, _minSpeedY);
  const float steps = StepsToTop(VerticalSpeed(height));
  if (isFirstCalculation) {
    // Low points (under 2.5 above the launch) are met after the top of the arc, high ones before it.
    const float k = std::max(0.5f, 1.5f - height / 5);
    CalculateNewExtremum(point, k * steps);
    return;
  }
  const float vx = std::max(point.x - _muzzlePos.x, _minSpeedX) / steps * kStepsPerSecond;
  _ballSpeed = {std::clamp(vx, _minSpeedX, _maxSpeedX), std::clamp(VerticalSpeed(height), _minSpeedY, _maxSpeedY)};
}

void CannonPath::CalculateNewExtremum(engine::Vec2 point, float steps) {
  const float g = _stepGravityY;
  const float wy = (point.y - _muzzlePos.y - (steps * steps + steps) / 2 * g) / (_t * steps);
  const float wx = (point.x - _muzzlePos.x) / (_t * steps);
  auto height = [&](float s) { return _muzzlePos.y + wy * _t * s + (s + s * s) / 2 * g; };
  // Walk the arc until it first drops; the sample before the drop is the apex (the launch point when the very
  // first sample is already lower, or when there is nothing to walk).
  float apexStep = 0;
  float previous = _muzzlePos.y;
  for (float s = _aabbStep; _aabbStep > 0 && s < static_cast<float>(checkingDotsNumber); s += _aabbStep) {
    const float h = height(s);
    if (h < previous) break;
    previous = h;
    apexStep = s;
  }
  const engine::Vec2 apex =
      apexStep == 0 ? _muzzlePos : engine::Vec2{_muzzlePos.x + wx * _t * apexStep, height(apexStep)};
  GetMouseDownVelocity(apex, false);
}

engine::Vec2 CannonPath::FirstStep() const {
  return _muzzlePos + _ballSpeed * _t + engine::Vec2{0, _stepGravityY};
}

}  // namespace game
