#pragma once
// A bomb: fired by the cannon or lying in a level, lit by its first solid contact, it burns its fuse and explodes.
#include "engine/physics/rigidbody_2d.h"
#include "game/clips/movie_clip_base.h"

namespace game {

class CannonBallController : public MovieClipBase {
 public:
  static int order;  // sorting order of the next ball's clip; -30000 when a level starts, +50 per ball

  bool redBomb = false;  // explosions ignore it

  bool IsIgnited() const { return _isIgnited; }
  engine::Rigidbody2D* GetBombRigidBody() const { return _rigidBody.get(); }

 protected:
  bool _isIgnited = false;
};

}  // namespace game
