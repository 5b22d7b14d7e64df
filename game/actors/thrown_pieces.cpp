/*
 * Works in two passes: ReleasePieces detaches, shows and starts all present pieces in one call,
 * then ThrowPiecesAway pushes them one by one over the following frames.
 */
#include "game/actors/thrown_pieces.h"

#include "engine/core/engine.h"
#include "engine/core/scene_object.h"
#include "engine/physics/rigidbody_2d.h"
#include "game/actors/piece_controller.h"

namespace game {

namespace {

// The list is taken by value because the routine outlives the caller's local vector; a reference
// would dangle after the first wait.
engine::Routine ThrowPiecesAway(std::vector<engine::Ref<PieceController>> pieces, engine::Vec3 from,
                                bool randomDirection, float force) {
  engine::Random& random = engine::Engine::Current().random();
  for (const engine::Ref<PieceController>& ref : pieces) {
    PieceController* piece = ref.get();
    // A missing piece costs no frame, while one without a body still reaches the wait below.
    if (!piece) continue;
    // The piece's own body: its rb field is filled by InitPiece, but the body is the same component either way.
    if (auto* body = piece->object().GetComponent<engine::Rigidbody2D>()) {
      engine::Vec2 direction;
      if (randomDirection) {
        const float x = random.Range(-6.0f, 6.0f);
        direction = {x, random.Range(6.0f, 7.0f)};
      } else {
        // Measured at the piece's own turn, so earlier movement counts: at (3, 4) with from (1, 1)
        // and force 2, the impulse is (4, 6).
        direction = (piece->transform().position() - from).xy();
      }
      body->AddImpulse(direction * force);
      body->AddAngularImpulse(random.Range(-0.2f, 0.2f));
    }
    co_await engine::NextFrame{};
  }
}

}  // namespace

void ReleasePieces(engine::Component& owner, const std::vector<engine::Ref<PieceController>>& pieces,
                   engine::Vec3 from, bool randomDirection, float force) {
  std::vector<engine::Ref<PieceController>> released;
  for (const engine::Ref<PieceController>& ref : pieces) {
    PieceController* piece = ref.get();
    if (!piece) continue;
    piece->object().SetParent(owner.object().parent());
    piece->object().SetActive(true);
    piece->LivePiece();
    released.push_back(ref);
  }
  owner.StartRoutine(ThrowPiecesAway(std::move(released), from, randomDirection, force), "ThrowPieces");
}

}  // namespace game
