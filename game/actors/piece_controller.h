#pragma once
// A flying piece of debris, shared by every kind that breaks apart (monsters, boxes, breakables, walls, barrels,
// bosses, the win panel's bones). Its owner prepares it hidden (InitPiece, then deactivates it), and when it throws
// it fills the three pre-baked fields, places and activates it, calls LivePiece and gives rb the impulse
// preBakedVectorOfForce and the angular impulse prebakedTorque. A few seconds after LivePiece the piece fades out
// and removes itself.
//
// It must never create anything or look anything up when thrown: all of that happens in InitPiece, so a death that
// throws a dozen pieces costs no loading. InitPiece takes the next sorting order from the shared counter, so call it
// once per piece.
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/physics/rigidbody_2d.h"
#include "engine/render/sprite_renderer.h"
#include "game/clips/static_movie_clip.h"

namespace game {

class PieceController : public StaticMovieClip {
 public:
  static int order;  // running sorting order of pieces; -30000 when a level starts

  // The range of the wait, in seconds, from LivePiece to the start of the fade.
  static constexpr float _minDelayForDisappear = 3;
  static constexpr float _maxDelayForDisappear = 6;
  // The range of the alpha lost per frame while fading: a fade lasts 20 to 100 frames.
  static constexpr float kMinDeltaForDisappear = 0.01f;
  static constexpr float kMaxDeltaForDisappear = 0.05f;

  engine::Ref<engine::Rigidbody2D> rb;
  engine::Vec2 preBakedVectorOfForce;
  float prebakedTorque = 0;
  engine::Vec3 prebakedDeltaPosition;

  float _delayForDisappear = 0;
  float _deltaForDisappear = 0;
  engine::Ref<engine::SpriteRenderer> _rendererPiece;
  bool _isDisappearing = false;
  engine::Color _colorPiece;

  void InitPiece();
  void LivePiece();

  void Update() override;
};

}  // namespace game
