#pragma once
// A flying piece of debris: prepared hidden by its owner, thrown with the impulse the owner baked into it, faded
// out a few seconds later.
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/clips/static_movie_clip.h"

namespace game {

class PieceController : public StaticMovieClip {
 public:
  static int order;  // running sorting order of pieces; -30000 when a level starts

  engine::Ref<engine::Rigidbody2D> rb;
  engine::Vec2 preBakedVectorOfForce;
  float prebakedTorque = 0;
  engine::Vec3 prebakedDeltaPosition;

  void InitPiece();
  void LivePiece();
};

}  // namespace game
