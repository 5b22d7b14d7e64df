#include "game/actors/destroying_brick_wall_controller.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/scene_object.h"
#include "game/actors/brick_wall_pool_controller.h"
#include "game/actors/piece_controller.h"
#include "game/actors/thrown_pieces.h"
#include "game/level/level_controller.h"
#include "game/shell/game_manager.h"

namespace game {

namespace {

constexpr float kSecondsBeforeRemoval = 4;

}  // namespace

void DestroyingBrickWallController::Start() {
  if (!_isInited) InitStaticMovieClip();
  // Without a "pieces" child the wall simply vanishes when it shatters (the bare rig, as the clip gallery shows it).
  engine::SceneObject* pieces = object().FindChild("pieces");
  if (!pieces) return;
  // All in the first frame, unlike a breakable's: a wall's pieces are few and it is hit only by explosions.
  for (engine::SceneObject* child : pieces->children()) {
    if (auto* piece = child->GetComponent<PieceController>()) {
      piece->InitPiece();
      child->SetActive(false);
      _pieceControllers.emplace_back(piece);
    } else {
      engine::log::Error("brick wall \"{}\": piece \"{}\" has no PieceController", object().name(), child->name());
    }
  }
}

void DestroyingBrickWallController::Explode(engine::SceneObject* explosion) {
  if (!LevelController::levelController || _exploded) return;
  _exploded = true;
  if (engine::Collider* collider = _collider.get()) collider->SetEnabled(false);
  if (engine::SpriteRenderer* renderer = spriteRenderer()) renderer->SetEnabled(false);
  // Explosions always pass themselves; without one the pieces fly from the wall's own centre.
  _explosionPos = explosion ? explosion->transform().position() : transform().position();

  ReleasePieces(*this, _pieceControllers, _explosionPos, piecesRandomDirection, pushPiecesForce);

  if (engine::SceneObject* parent = object().parent()) {
    if (auto* pool = parent->GetComponent<BrickWallPoolController>()) pool->OneWallWasDestroyed(explosion);
  }
  if (canSound) GameManager::PlaySound(brickWallAS.get());
  DestroyJointsReferences();
  CallLater("DestroyMovieClip", kSecondsBeforeRemoval, [this] { DestroyMovieClip(); });
}

}  // namespace game
