#pragma once
// The cannon's arc solver: for a point the player released on, the launch velocity (units per second) of a ball
// that leaves the barrel's pivot and flies through the point under the world's gravity. There is no drawn preview;
// the barrel turns towards the arc's first step and the ball is given _ballSpeed.
//
// The solver thinks in simulation steps of _t seconds (velocities per step, multiplied by 60 to give units per
// second) and reads the world's gravity once, when it is made: a level that changes gravity later keeps the old
// arcs. Each call overwrites _ballSpeed; the cannon fires whatever the last call left, so a shot must follow the
// aim it belongs to. The clamps bound every arc: a point beyond their reach gets the clamped arc and falls short.
// It never touches the physics world: it is plain arithmetic on a launch point.
#include "engine/core/math.h"

namespace game {

class CannonPath {
 public:
  CannonPath(engine::Vec2 muzzlePos, float gravityY);

  float _t = 0.0166f;
  float _stepGravityY;
  engine::Vec2 _muzzlePos;
  engine::Vec2 _ballSpeed{257, 503};
  float _minSpeedX = 0.1f;
  float _maxSpeedX = 30;
  float _minSpeedY = 0.01f;
  float _maxSpeedY = 17;
  float _aabbStep = 0.5f;
  int checkingDotsNumber = 180;

  // Solves _ballSpeed for the point. The first calculation goes through the apex search; without it the point is
  // taken as the apex itself.
  void GetMouseDownVelocity(engine::Vec2 point, bool isFirstCalculation);
  // Where the ball is after one step of the last solved arc: what the barrel turns towards.
  engine::Vec2 FirstStep() const;

 private:
  float VerticalSpeed(float height) const;
  float StepsToTop(float verticalSpeed) const;
  // The top of the arc that reaches the point at the given step; then the second pass for it.
  void CalculateNewExtremum(engine::Vec2 point, float steps);
};

}  // namespace game
