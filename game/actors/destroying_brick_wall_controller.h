#pragma once
// A brick wall: it stands until the first explosion reaches it, then hides, throws the pieces of its "pieces" child
// away from the explosion and goes 4 seconds later. A wall under a BrickWallPoolController shatters with its whole
// group. Nothing shatters outside a level (no level controller), and a wall shatters once.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "game/clips/static_movie_clip.h"

namespace game {

class PieceController;

class DestroyingBrickWallController : public StaticMovieClip {
 public:
  float pushPiecesForce = 3.5f;
  bool piecesRandomDirection = false;  // throw pieces upwards at random instead of away from the explosion
  engine::Ref<engine::AudioSource> brickWallAS;
  bool canSound = true;  // a group leaves it set on its first wall only
  std::vector<engine::Ref<PieceController>> _pieceControllers;
  bool _exploded = false;
  engine::Vec3 _explosionPos;

  void Explode(engine::SceneObject* explosion) override;

  void Start() override;
};

}  // namespace game
