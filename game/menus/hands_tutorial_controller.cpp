/*
 * Walks through _hands by index: Start hides them all and shows the current one, and each report
 * of a used hand moves _currentHand on and schedules the next show. After the last hand nothing is
 * scheduled, which ends the sequence.
 */
#include "game/menus/hands_tutorial_controller.h"

#include "engine/core/scene_object.h"
#include "game/level/level_controller.h"
#include "game/menus/tutorial_hand_controller.h"

namespace game {

void HandsTutorialController::Start() {
  for (auto& hand : _hands) {
    if (TutorialHandController* h = hand.get()) h->object().SetActive(false);
  }
  ShowCurrentHand();
}

void HandsTutorialController::CurrentHandExposed(engine::Vec3 pos, engine::Vec3 posVisual) {
  LevelController* level = LevelController::levelController.get();
  // Without a level there is neither a shot nor a step to the next hand.
  if (!level) return;
  level->ShootFromHandTap(pos, posVisual);
  NextHand();
}

void HandsTutorialController::EliminatorHandExposed() {
  NextHand();
}

void HandsTutorialController::NextHand() {
  // The index moves at once, so during the pause _currentHand already names the coming hand.
  ++_currentHand;
  if (_currentHand < static_cast<int>(_hands.size()))
    CallLater("_ShowCurrentHand", delayBetweenHands, [this] { ShowCurrentHand(); });
}

void HandsTutorialController::ShowCurrentHand() {
  if (_currentHand < 0 || _currentHand >= static_cast<int>(_hands.size())) return;
  TutorialHandController* hand = _hands[static_cast<size_t>(_currentHand)].get();
  if (!hand) return;
  hand->object().SetActive(true);
  hand->InitHand(this);
}

}  // namespace game
