#include "game/actors/monstr_controller.h"

namespace game {

int MonstrController::order = 0;

void MonstrController::Init() {}
void MonstrController::MakeLive() {}
void MonstrController::Scare() {}
void MonstrController::KillWithSharp() {}
void MonstrController::MonstrInMechanism() {}

}  // namespace game
