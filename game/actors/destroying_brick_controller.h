#pragma once
// A brick the player breaks by tapping it (the eliminator levels). It blinks now and then, ignores taps for its
// first 0.7 s, and when tapped plays "crush" and throws the pieces it prepared at the start. A brick of a group
// (DestroyingBricksPool) blinks with its group and a tap on it breaks the whole group.
//
// Taps are read once per frame from the shared pointer state, so every brick sees the same first touch; each brick
// tests the tap only against its own colliders. Nothing breaks outside a level (no level controller), and a brick
// breaks once: a second Break, as a double tap on a group gives, does nothing.
#include <vector>

#include "engine/audio/audio_source.h"
#include "engine/core/handle.h"
#include "engine/core/math.h"
#include "engine/physics/collider.h"
#include "engine/scene/field_types.h"
#include "game/actors/jk_anim.h"
#include "game/clips/movie_clip_base.h"

namespace game {

class DestroyingBricksPool;
class PieceController;
class TutorialHandController;

class DestroyingBrickController : public MovieClipBase {
 public:
  bool brickForPool = false;                        // belongs to a brick group
  engine::Ref<engine::Collider> _hardCollider;      // the solid collider, disabled when the brick breaks
  engine::Ref<engine::Collider> _trigger;           // set by the level data; nothing uses it
  float touchArea = 0.7f;                           // radius around the tapped point within which the brick is tapped
  std::vector<engine::TemplateRef> piecesForBrick;  // debris templates, at least 3
  engine::Ref<TutorialHandController> tutorialHand;  // told when this brick breaks
  engine::Ref<engine::AudioSource> brickAS;          // the sound of breaking
  std::vector<JKAnim> _idleAnimations{{"signal", 1}};
  engine::Ref<DestroyingBricksPool> _poolController;
  bool _isPartOfAllBricksDestroyingPool = false;
  bool _breaked = false;
  bool _canBeTouched = false;  // taps count, from 0.7 s after the start
  std::vector<engine::Ref<PieceController>> _pieceControllers;

  // Called by the group before its first frame; only a brick marked brickForPool joins.
  void SetBrickAsPartOfPool(DestroyingBricksPool* poolScript);
  void Break();
  // Plays a random idle blink and returns to "first" at its end.
  void IdleAnimation();
  // The delayed calls "_PlayIdle" and "_CanBeTOuched", and the clip callbacks of "crush".
  void PlayIdle();
  void CanBeTOuched();
  void Pieces();
  void PauseBeforeFullDestroy();
  // A tap at a screen point (z 0): what each frame's fresh press is handed to.
  void HandleTap(engine::Vec2 screenPoint);

  void Start() override;
  void Update() override;

 private:
  void PreparePieces();
  engine::Routine ThrowPieces();
};

}  // namespace game
