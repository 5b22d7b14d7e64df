#pragma once
// The base of every single-sprite clip object (boxes, barrels, walls, glass, planks, decor): an actor whose main
// child carries one sprite renderer. Initialising it puts that sprite on the layer its MovieClipProp names and
// stacks it above every static clip initialised before it in the level, then readies the object's own body as the
// animated base does.
//
// The stacking counter orderStatic is shared by all static clips and only ever counts up; the level controller
// sets it to -30000 when a level starts. InitStaticMovieClip therefore adds to the renderer's order each time it
// runs: call it once per object (Start does, unless a derived kind did it first).
#include "engine/core/handle.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/actors/base_actor.h"

namespace game {

class StaticMovieClip : public BaseActor {
 public:
  static int orderStatic;

  bool isInvisible = false;       // the sprite starts hidden
  bool useAutomaticOrder = true;  // layer from MovieClipProp, order stacked by orderStatic
  engine::Ref<engine::Collider> _collider;
  engine::Ref<engine::Rigidbody2D> _rigidBody;
  bool _isInited = false;

  // The argument is kept for the kinds that pass it; it changes nothing.
  void InitStaticMovieClip(bool withShiftOut = true);
  // The main child's sprite renderer, once initialised; nullptr before, or when the rig has none.
  engine::SpriteRenderer* spriteRenderer() const { return spriteRenderer_.get(); }

  void Start() override;

 private:
  engine::Ref<engine::SpriteRenderer> spriteRenderer_;
};

}  // namespace game
