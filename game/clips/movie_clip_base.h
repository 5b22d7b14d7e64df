#pragma once
// The base of every animated clip object (monsters, bombs, explosions, blood, fire, mechanisms, bosses, decor): an
// actor whose main child carries the clip player. Initialising it finds the main child, binds the player at the
// order the kind asks for, and readies the object's own body: the stored body type, and a collider material made
// of the actor's friction and bounciness.
//
// Derived kinds play through _animation, at delayBetweenFrames, and call InitMovieClipBase in their own set-up
// (with their running order and force true where their order changes per object). It runs once unless forced;
// before the first frame it runs by itself with (0, false) if nothing did so earlier. A derived kind that has its
// own Start must call InitMovieClipBase (or MovieClipBase::Start) there, or its player is bound by the player's
// own Start at order 0.
#include "engine/core/handle.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/actors/base_actor.h"
#include "game/clips/animation_movie_clip_controller.h"

namespace game {

class MovieClipBase : public BaseActor {
 public:
  engine::Ref<AnimationMovieClipController> _animation;
  engine::Ref<engine::Collider> _collider;
  engine::Ref<engine::Rigidbody2D> _rigidBody;
  float delayBetweenFrames = 0.03f;
  bool _isBaseInited = false;

  void InitMovieClipBase(int order = 0, bool force = false);
  // The main child's player, or nullptr (not initialised, or the rig has none).
  AnimationMovieClipController* GetAnimationOfMovieClip() const { return _animation.get(); }

  void Start() override;
};

// Readies a clip object's own body: the stored body type on its rigid body and, with usePhysicsData, a material of
// the actor's friction and bounciness on its collider. Shared by the animated and the static clip bases.
void InitClipPhysics(BaseActor& actor, engine::Ref<engine::Collider>& collider,
                     engine::Ref<engine::Rigidbody2D>& rigidBody);

}  // namespace game
