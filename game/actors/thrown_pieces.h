#pragma once
// Lets the debris of a broken object go: each prepared piece leaves its owner for the owner's parent, shows and
// starts its life, and is thrown away from what broke the owner, one piece per frame, so that a break spreads its
// physics work over frames instead of waking every piece in one step. Shared by the breakable objects and the brick
// walls, which break alike.
//
// The throw runs as a routine of the owner: the owner's object must stay active until it is done (hide its rig,
// not the object). It holds Refs, so a piece removed meanwhile is skipped, never reached.
#include <vector>

#include "engine/core/handle.h"
#include "engine/core/math.h"

namespace engine {
class Component;
}

namespace game {

class PieceController;

// Each piece's body gets the impulse (its position - from) x force, or, with randomDirection, (random in [-6, 6],
// random in [6, 7]) x force: farther pieces fly harder, as the direction is not normalised. The angular impulse is
// random in [-0.2, 0.2]. The first piece is pushed at once, the next one a frame later, and so on. Missing entries
// (pieces never prepared) are passed over.
void ReleasePieces(engine::Component& owner, const std::vector<engine::Ref<PieceController>>& pieces,
                   engine::Vec3 from, bool randomDirection, float force);

}  // namespace game
