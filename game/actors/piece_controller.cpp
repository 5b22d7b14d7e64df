#include "game/actors/piece_controller.h"

namespace game {

int PieceController::order = 0;

void PieceController::InitPiece() {}
void PieceController::LivePiece() {}

}  // namespace game
