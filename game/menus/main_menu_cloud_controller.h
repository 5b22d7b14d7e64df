#pragma once
// One cloud of the main menu's sky: it drifts right at a speed drawn afresh for every crossing and, at the end of
// its path, jumps back to the left edge and drifts again, for as long as the menu lives.
//
// It moves in world space along its own height and depth only; it never touches another object.
#include "engine/core/component.h"

namespace game {

class MainMenuCloudController : public engine::Component {
 public:
  float minX = -15;  // world x where a crossing starts
  float maxX = 15;   // world x where it ends
  float _speed = 5;  // the speed of the current crossing, drawn from [_minSpeed, _maxSpeed]
  float _minSpeed = 0.3f;
  float _maxSpeed = 1.2f;

  static constexpr const char* kMoveTweenName = "cloudMovingTween";

  void Start() override;
  void EndPath();

 private:
  void Drift();
};

}  // namespace game
