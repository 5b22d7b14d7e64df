#pragma once
// The level's cannon: the player holds a finger on the scene to turn the barrel, lifts it to fire one bomb along
// the arc solved for the lifted point. A cannon flagged eliminatorCannon fires by itself at a marker instead.
#include "engine/core/component.h"
#include "engine/core/math.h"

namespace game {

class CannonController : public engine::Component {
 public:
  bool eliminatorCannon = false;
  bool canControl = false;  // the player may aim and fire; the level controller locks and unlocks it

  // Aims at and fires towards a world point (input, tutorial hands, the eliminator cannon).
  void ShootToPoint(engine::Vec3 pos);
  // A level button fires an eliminator cannon once.
  void ButtonPressedMessage();
  // The level is won: the cannon never takes input again.
  void LevelPassed();
  // The resets stop the base's and the barrel's clips.
  void StopAnimationOfCannon();
};

}  // namespace game
